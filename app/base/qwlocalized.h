// Localized texts and the small helpers the whole shell shares.
//
// Every text the user sees comes from the string table. A translatable text is a block of six
// strings whose ids differ only in the last digit (0 English, 1 French, 2 Spanish, 3 German,
// 4 Italian, 5 Portuguese); only ids 11000 to 19990 are localized this way, every other id
// (8001 the product name, 10001-10064 the settings' value names) is language-independent.
// The strings are kept in app/res, one file per interface language.
//
// Texts are written with the maker's name "Kestrivanta"; LoadLocalizedString puts the product
// name (string 8001) in its place.
//
// Language codes are the engine's QWLanguage values; kQWNoLanguage (0) as the language of a
// text means the interface language (theApp.InterfaceLanguage()).
//
// Also here: display names of languages and dictionary modules, conversion to and from the
// engine's qwstring, the message functions (every message goes through the layer's message
// sink and then the program's own box), version texts, the per-user data folder, and file and
// folder helpers.
#pragma once

#include "qwlanguage.h"

#include <windows.h>

#include <string>

class qwstring;

// Ids of the localized texts the shell's common code uses (English ids; see above).
enum QWStringId : UINT {
    kQWStrProductName = 8001,        // "Sorvo"
    kQWStrDefaultFont = 8002,        // "Verdana"
    kQWStrYes = 12010,
    kQWStrNo = 12020,
    kQWStrCancel = 12030,
    kQWStrFirstLanguageName = 12100,  // 12100 + 10 x (code - 1) for codes 1 to 13
    kQWStrNewVersion = 13550,         // "<VERSION>" stands for the version
    kQWStrOK = 13590,
    kQWStrClinical = 16080,
    kQWStrLanguageThesaurus = 16090,    // "<LANGUAGE>" stands for the language's name
    kQWStrOtherModules = 16100,
    kQWStrLanguageDefinitions = 16110,  // "<LANGUAGE>" stands for the language's name
    kQWStrThesaurus = 16440,
    kQWStrDefinitions = 16450,
    kQWStrAbout = 16530,
    kQWStrEnglishDictionary = 16580,
    kQWStrQuindelDictionary = 16590,
    kQWStrTolvernDictionary = 16600,
    kQWStrTolvernDictionary2 = 16610,
    kQWStrQuindelAdvanced = 16620,
    kQWStrTooManyCharacters = 19000,  // "<MAX>" stands for the limit
};

// ---- Localized strings ----

// The id to load for text `id` in `language` (0: the interface language). The class library's
// own command prompts (61184 size ... 59392 toolbar) are first redirected to the program's
// texts. Ids outside 11000..19990 and languages above 6 give the id unchanged; an interface
// language of 0 gives 0.
UINT LocalizedStringId(UINT id, QWLanguage language = kQWNoLanguage);
// The text of `id` in `language` (0: the interface language), empty when absent, with every
// "Kestrivanta" replaced by the product name.
std::wstring LoadLocalizedString(UINT id, QWLanguage language = kQWNoLanguage);

// ---- Display names ----

// The name of language `code` in `language` (0: the interface language): codes 1 to 13 have
// names of their own (12100 + 10 x (code - 1)), 255 is 16440 "Thesaurus", 0 the empty string;
// any other code is named as English.
std::wstring LanguageDisplayName(QWLanguage code, QWLanguage language = kQWNoLanguage);
// The code of a language name in `language` (0: the interface language): "Synonyms" and
// "Thesaurus" (exactly these English words) give 255; the empty string and the name of English
// give 1; the names of codes 2 to 13 those codes; anything else 0. Settings keep languages by
// their English names and read them back with language 1.
QWLanguage LanguageFromDisplayName(std::wstring const& name, QWLanguage language = kQWNoLanguage);
// The names of a pair, the smaller code first: with 255 the second is "Thesaurus", with two
// equal codes "Definitions".
void LanguagePairNames(QWLanguage a, QWLanguage b, std::wstring& first, std::wstring& second);
// The name of a dictionary module of two languages (in either order) and a product code:
// "English-French", "English Definitions", "English Thesaurus", a product's own name, with
// "Compact " or " Clinical" where the product asks for it.
std::wstring ModuleDisplayName(QWLanguage lang1, QWLanguage lang2, unsigned long product);
// The name of one search direction of a module: "English->French" and the like; empty for a
// pair that names nothing (no search language with the thesaurus).
std::wstring ModuleDirectionName(QWLanguage search, QWLanguage translation, unsigned long product);

// ---- Engine strings ----

// Puts a 16-bit text into `q`, keeping q's storage encoding and byte order.
void ToQWString(std::wstring const& text, qwstring& q);
// The text of `q` as a 16-bit text.
std::wstring FromQWString(qwstring const& q);

// ---- Messages ----

// Shows `text` in the program's message box with one "OK" button and the product name as
// title, owned by the main window; optionally centred at the mouse pointer and kept on top.
// Goes through the class library's message sink (style MB_OK) first.
void ShowMessageText(std::wstring const& text, bool atCursor = false, bool topmost = false);
// The same with the localized text of `id` (the sink sees `id` as the message's string id).
void ShowMessage(UINT id, bool atCursor = false, bool topmost = false);

// ---- Program, versions, folders and files ----

std::wstring GetProductName();     // string 8001
std::wstring GetProgramVersion();  // "1.0.5"
// The per-user data folder: the local application-data folder (created when missing) followed
// by "/Kestrivanta"; the program's folder when the system cannot name it.
std::wstring GetAppDataFolder();

struct QWVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    int build = 0;  // 0: a release
};
// Reads "1.0.5b2" (1, 0, 5, 2) or "Version 1.0.5" (1, 0, 5, 0): the text after its last white
// space, four runs of digits with anything between them. Missing runs are 0; a run too long
// for an int stays at INT_MAX (the text comes from a server).
QWVersion ParseVersion(std::wstring const& text);
// -1 when version b is newer than a, 1 when it differs otherwise, 0 when they are equal. A
// release is newer than any build of the same patch.
int CompareVersions(std::wstring const& a, std::wstring const& b);

bool IsWindows2000OrLater();

// Deletes a file or folder (with its content) through the shell, without any box: permanently,
// or into the recycle bin. A missing path gives false and the shell is not asked.
bool DeleteFileOrRecycle(std::wstring const& path, bool permanently);
// Creates every folder of `relative` (separators "/" or "\", either kind) under the existing
// folder `base`; folders that exist already are fine. Refuses (false, nothing created) a path
// with a ".." component or a drive ("C:" or any ":"), so a name read from a file can never
// reach outside `base`.
bool CreateFolderPath(std::wstring const& base, std::wstring const& relative);

// Shows the vertical scroll bar of a multi-line edit control exactly when its lines do not fit.
void ShowVScrollIfNeeded(HWND edit);
