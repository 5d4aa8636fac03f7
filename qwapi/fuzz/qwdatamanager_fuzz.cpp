// Fuzzes the facade's user entries and XHTML answers: the input becomes one entry (its texts,
// part of speech, term and definition features, product) written with addTerms into a fresh
// additions module, then looked up as XHTML under several option sets. Every answer must parse
// as XML inside an XHTML wrapper, and nothing may crash or report an assertion.
#include "qwdatamanager.h"

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

void abortOnReport(char const*, char const*, int) { std::abort(); }

void ignoreErrors(void*, char const*, ...) {}

class ByteReader {
public:
    ByteReader(uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    bool atEnd() const { return mAt >= mSize; }
    unsigned byte() { return mAt < mSize ? mData[mAt++] : 0; }

    // A text of up to 23 characters, most of them from those the writers treat apart, the
    // others any code point the byte pair names (forbidden XML characters included).
    qwstring text()
    {
        static unsigned long const kAlphabet[] = {
            '\\', '\\', 'S', 's', 'M', 'm', 'B', 'I', 'N', 'n', 'A', '{', '}', '[', ']', '&', ';',
            '<', '>', '"', '\'', ' ', ',', '-', 'a', 'e', '1', 0xE9, 0x2192, 0x25C6, 1, 0xB, 0xFFFE};
        qwstring out;
        unsigned const n = byte() % 24;
        for (unsigned i = 0; i < n; ++i) {
            unsigned const b = byte();
            if (b < 224) {
                out += kAlphabet[b % (sizeof kAlphabet / sizeof *kAlphabet)];
            } else {
                unsigned long const c = ((b & 0x1F) << 8) | byte();
                if (c != 0) out += c;
            }
        }
        return out;
    }

private:
    uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

bool wellFormed(qwstring const& fragment)
{
    qwstring copy(fragment);
    copy.setEncoding(kQWSUTF8);
    std::string const document = "<!DOCTYPE div [ <!ENTITY nbsp \"&#160;\"> ]>\n"
                                 "<div xmlns=\"http://www.w3.org/1999/xhtml\">" +
                                 std::string(copy.c_str(), static_cast<std::size_t>(copy.size())) + "</div>";
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "fuzz.xhtml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

// Aborts on a fragment that does not parse, after writing it to standard error.
void requireWellFormed(qwstring const& fragment)
{
    if (wellFormed(fragment)) return;
    qwstring copy(fragment);
    copy.setEncoding(kQWSUTF8);
    std::fprintf(stderr, "not well-formed:\n%s\n", copy.c_str());
    std::abort();
}

std::filesystem::path const& folder()
{
    static std::filesystem::path const path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("sorvo-fuzz-additions-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

void features(ByteReader& in, QWFeatureList& out)
{
    unsigned const n = in.byte() % 5;
    for (unsigned i = 0; i < n; ++i) {
        unsigned long const code = 4 + in.byte() % 252;  // the codes a module can store
        out.push_back(QWFeature(in.text(), code));
    }
}

// The one data manager, made before the first input: its set-up takes a good part of the
// per-input time limit, which is meant for what an input costs.
std::unique_ptr<QWDataManager>& theManager()
{
    static std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    return manager;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Set up before the manager is made, so a report while making it fails the run too.
    qwSetAssertionHandler(abortOnReport);
    xmlSetGenericErrorFunc(nullptr, ignoreErrors);
    if (!theManager()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    qwSetAssertionHandler(abortOnReport);
    xmlSetGenericErrorFunc(nullptr, ignoreErrors);
    std::unique_ptr<QWDataManager>& manager = theManager();
    if (!manager) std::abort();

    ByteReader in(data, size);
    unsigned long const product = in.byte() % 17;
    QWTerm term;
    term.mSearchLanguage = kQWEnglish;
    term.mTranslationLanguage = kQWFrench;
    term.mProduct = product;
    term.mHeadword = "fuzz";
    term.mText = qwstring("fuzz ") + in.text();
    term.mPartOfSpeech = in.text();
    term.mPartOfSpeechNumber = 1 + in.byte() % 8;
    features(in, term.mFeatures);
    unsigned const definitions = 1 + in.byte() % 3;
    for (unsigned d = 0; d < definitions; ++d) {
        QWDefinition definition;
        definition.mText = in.text();
        definition.mPartOfSpeech = in.text();
        definition.mRank = in.byte() % 2 ? 100 : 10;
        features(in, definition.mFeatures);
        term.mDefinitions.push_back(definition);
    }
    QWList<QWTerm> terms;
    terms.push_back(term);
    qwstring const folderText(folder().u8string().c_str());
    if (manager->addTerms(terms, product, folderText)) {
        manager->clearRendererStrings();
        manager->setRendererString(1, in.text());
        for (unsigned variant = 0; variant < 4; ++variant) {
            QWRendererOptions options;
            options.setLinkWords(variant & 1);
            options.setShowTermIDs(variant & 2);
            options.setWholeHeadword(true);
            options.setAnchorMarker(variant == 3);
            options.setMatchMode(variant % 3);
            if (variant & 1) {
                options.setWordAction(in.text());
                options.setEditAction(qwstring("edit(\"x\")"));
                options.setDeleteAction(in.text());
            }
            qwstring xhtml;
            QWList<QWDMIterator> written;
            long matchIndex = -1;
            manager->getDictionaryXHTML(qwstring("fuzz"), kQWEnglish, kQWFrench, product, options, xhtml, written,
                                        matchIndex);
            requireWellFormed(xhtml);
            for (QWList<QWDMIterator>::const_iterator it = written.begin(); !it.isAtEnd(); ++it) {
                requireWellFormed(it->toXHTML(manager->getStringPool(), options));
                requireWellFormed(it->toTolvernXHTML(manager->getStringPool(), options));
            }
        }
    }
    // A fresh module for the next input.
    manager->clear();
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator(folder(), ignored))
        std::filesystem::remove(entry.path(), ignored);
    return 0;
}
