// QWDoc: the single document of the main window. It keeps no data of its own: opening it hands
// every dictionary and conjugation module found on disk to the engine's data manager.
//
// Two base folders are scanned, the program folder first, then the per-user data folder; in
// each, "dictionaries/*.qwd" are dictionary modules and "dictionaries/*.qwc" conjugation
// modules. Only plain files whose extension is exactly one of those count: the platform's finder
// also returns folders, and through short 8.3 names files such as "x.qwdx". A file the engine
// refuses is noted and the scan goes on; one message names the refused files afterwards. A per-user file equal in name and
// size to a module already taken from the program folder is the same module installed twice and
// is skipped (the engine would merge their entries and show each definition twice); a per-user
// folder that is the program folder itself is scanned once.
//
// An empty base folder (the program's folder could not be read) is never scanned: its patterns
// would name the root of the current drive.
#pragma once

#include "classlib/docview.h"

#include <functional>
#include <string>
#include <vector>

class QWDataManager;

// Message 16010, "<FILE>": the file could not be opened as a module.
constexpr unsigned kQWStrModuleRefused = 16010;
// Message 16020, "<COUNT>" and "<FILES>": several files could not be opened; 16030, "<COUNT>":
// the line after the names shown when more were refused.
constexpr unsigned kQWStrModulesRefused = 16020;
constexpr unsigned kQWStrMoreModulesRefused = 16030;
// How many refused files the message names one by one.
constexpr size_t kQWRefusedNamesShown = 20;
// Module file patterns relative to a base folder (language-independent strings).
constexpr unsigned kQWStrDictionaryPattern = 8007;  // "dictionaries/*.qwd"
constexpr unsigned kQWStrStemmingPattern = 8008;    // "dictionaries/*.qwc"
constexpr unsigned kQWStrSpeechFolder = 8011;       // "tts"

// Whether `name` ends in `extension` (".qwd"), compared without regard to case, and is more than
// the extension alone.
bool HasModuleExtension(std::wstring const& name, std::wstring const& extension);

// One module file a scan took.
struct QWScannedModule {
    std::wstring name;       // the file's name, without folder
    unsigned long long size; // its size in bytes
};

// Registers the modules of `base` (see above) with `data`. Files that the engine accepted are
// added to `taken`; with `skip`, a file whose name (any case) and size equal an entry there is
// left out. The names of refused files are added to `refused`.
void ScanModuleFolder(QWDataManager& data, std::wstring const& base, std::vector<QWScannedModule>& taken,
                      std::vector<std::wstring>& refused, std::vector<QWScannedModule> const* skip = nullptr);

// The one message for the refused files of a scan: empty for none, 16010 naming the file for
// one, else 16020 with the first kQWRefusedNamesShown names one a line and 16030 for the rest.
std::wstring RefusedModulesText(std::vector<std::wstring> const& refused);

class QWDoc : public classlib::Document {
public:
    // Deletes the spoken-word cache folder "tts" of the program folder for good (not when the
    // program folder is empty).
    QWDoc();
    ~QWDoc() override;

    // The open document, or null.
    static QWDoc* Current();

    // A new, empty document is never made.
    bool OnNewDocument() { return false; }
    // Ignores the path, scans the modules afresh and shows what was refused; true.
    bool OnOpenDocument(std::wstring const& path) override;

    // Empties the engine, sets its platform and scans the program folder, then the per-user
    // folder. Also run after modules were downloaded. Does nothing without a data manager. Shows
    // nothing: the files it refused wait for ShowRefusedModules, which the caller runs once every
    // window shows the new modules (a modal box pumps messages, and a list painting then must
    // not find modules that were just deleted).
    void ResetAndScanModules();
    // One message for the files the last scan refused (none: nothing), then forgets them.
    void ShowRefusedModules();
    std::vector<std::wstring> const& RefusedModules() const { return refused_; }

private:
    std::vector<std::wstring> refused_;
};
