// Fuzzes QWNumberTranslator::numberToText with texts of digits, zeros, separators and letters in
// every language. Besides crashes and sanitizer findings it checks what must hold for any input:
// a text with a digit gives words in a written language, one without gives nothing, and leading
// zeros change nothing.
#include "qwnumbertranslator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string wordsFor(std::string const& text, QWLanguage language)
{
    qwstring out;
    QWNumberTranslator::numberToText(qwstring(text.c_str()), out, language);
    if (out.getEncoding() != kQWSUTF8) std::abort();
    return std::string(out.c_str(), static_cast<std::size_t>(out.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the language; every further byte one character of the text. Zeros
    // are frequent on purpose: runs of them are where the scales wrap.
    QWLanguage const language = static_cast<QWLanguage>(data[0] % 14);
    static char const kAlphabet[] = "0000000123456789 .,-x";
    std::string text;
    bool hasDigit = false;
    for (std::size_t i = 1; i < size; ++i) {
        char const c = kAlphabet[data[i] % (sizeof kAlphabet - 1)];
        hasDigit = hasDigit || (c >= '0' && c <= '9');
        text += c;
    }

    std::string const words = wordsFor(text, language);
    if (language == kQWNorwegian || language == kQWEsperanto) {
        if (words != "not yet implemented") std::abort();
        return 0;
    }
    if (words.empty() == hasDigit) std::abort();
    if (hasDigit && wordsFor("000" + text, language) != words) std::abort();
    return 0;
}
