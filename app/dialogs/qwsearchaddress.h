// The address of an internet example search: the address template (string 9007) with the
// interface language's code, the search language's code and the two texts of the search filled
// in. Plain functions over plain text, built and tested natively as well.
//
// Texts are sent as UTF-8, percent-encoded: every byte outside the unreserved characters
// A-Z a-z 0-9 "-" "." "_" "~" becomes "%" and two upper-case hexadecimal digits, except the
// blank, which becomes "+". So "&", "#", "+" and "%" can never end the value, start a parameter
// or cut the address, and a text beyond Latin-1 reaches the search engine whole. (The template
// declares ie=UTF-8.)
#pragma once

#include <string>

// The two-letter code of a language (a QWLanguage value) for "hl=" and "lr=lang_": English,
// French, Spanish, German, Italian, Portuguese, Norwegian, Russian and Dutch have their own;
// every other language (Latin, Esperanto, Polish and Chinese among them, which the list names
// by their English names or which the search engine has no pages for) searches in English.
char const* SearchLanguageCode(int language);

// The text percent-encoded as described above. UTF-16 input; an unpaired surrogate is sent as
// U+FFFD.
std::u16string EncodeSearchText(std::u16string const& text);

// The template with every "<ILANG>", "<SLANG>", "<SEARCHSTRING>" and "<CONTEXT>" replaced.
std::u16string BuildSearchAddress(std::u16string const& addressTemplate, int interfaceLanguage,
                                  int searchLanguage, std::u16string const& expression,
                                  std::u16string const& context);
