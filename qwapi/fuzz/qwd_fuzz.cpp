// Opens a dictionary module made of the fuzzer's bytes and walks it: every step over the headword
// and term segments must stay inside them and end, whatever the file claims.
#include "qwcompressor.h"
#include "qwd.h"
#include "qwditerator.h"
#include "qwfile.h"
#include "qwtokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

void ignoreReport(char const*, char const*, int) {}

// A bounded walk in both directions; a well-formed module of the corpus never needs more steps.
void walk(QWD& module, QWLanguage language)
{
    QWDIterator it;
    module.begin(language, it);
    for (int i = 0; i < 4000 && !it.isAtEnd(); ++i) {
        it.isLastTermOfHeadword();
        ++it;
    }
    module.end(language, it);
    for (int i = 0; i < 4000 && !it.isAtBeginning(); ++i) --it;
    it.setPosition(1, 3);
    it.nextHeadword();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static QWCompressor* compressor = QWCompressor::create();
    static QWTokenizer* tokenizer = QWTokenizer::create();
    static std::string const path = "/tmp/qwd_fuzz_" + std::to_string(getpid()) + ".qwd";
    qwSetAssertionHandler(ignoreReport);

    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    QWD module(compressor, tokenizer);
    if (!module.setFile(qwstring(path.c_str())) || !module.open(QWFile::kQWReadOnly)) return 0;
    walk(module, module.getRedLanguage());
    walk(module, module.getGreenLanguage());
    for (char const* text : {"house", "a", "zzzz", "H\xC3\xB6us"}) {
        QWDIterator it;
        module.find(qwstring(text), module.getRedLanguage(), it);
        module.find(qwstring(text), module.getGreenLanguage(), it);
        QWList<qwstring> matches;
        module.getApproximateMatches(qwstring(text), module.getRedLanguage(), 0, matches);
    }
    QWPartOfSpeechList parts;
    module.getPartsOfSpeech(parts, module.getRedLanguage());
    return 0;
}
