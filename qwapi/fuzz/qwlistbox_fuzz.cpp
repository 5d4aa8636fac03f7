// Fuzzes the result list with tagged text built from the input bytes: any list width and height,
// line limit and product, laid out alone (setString) or as a term of a real result list (the
// text becomes the no-match and suggestion captions of a stemming search), then drawn, hit-tested,
// pressed, dragged, navigated and scrolled. Everything must end, and every cell must stand on a
// line (its top a multiple of the line height, its height one line). Broken text may be reported
// (the layout says so and goes on); it must never crash or read freed cells.
#include "listbox_double.h"
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwdatamanager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void ignoreReport(char const*, char const*, int) {}

class ByteReader {
public:
    ByteReader(uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    unsigned byte() { return mAt < mSize ? mData[mAt++] : 0; }
    bool atEnd() const { return mAt >= mSize; }

    // The rest of the input as tagged text, mostly from the characters the layout treats apart.
    qwstring text()
    {
        static unsigned long const kAlphabet[] = {
            '\\', '\\', '\\', 'S', 's', 'T', 't', 'P', 'p', 'F', 'D', 'A', 'M', 'E', 'C', 'B', 'I', 'N', 'n',
            'W', 'X', 'x', '#', '^', '_', '+', '-', '<', 'U', 'l', ' ', ' ', ' ', '-', 'a', 'b', '1', '2',
            13, 10, 0, 0x2060, 0xA0, 0xFDD0, 0x8000, 0xE9};
        qwstring out;
        while (!atEnd()) {
            unsigned const b = byte();
            out += b < 230 ? kAlphabet[b % (sizeof kAlphabet / sizeof *kAlphabet)] : static_cast<unsigned long>(b);
        }
        return out;
    }

private:
    uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

// One data manager for the whole run, over two small modules (an own product and product 11).
QWDataManager* manager()
{
    static std::unique_ptr<QWDataManager> dm;
    if (dm) return dm.get();
    dm.reset(QWDataManager::create());
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    for (unsigned long product : {0UL, 11UL}) {
        ModuleSource source;
        source.red = kQWEnglish;
        source.green = kQWFrench;
        source.product = product;
        source.definitionRank = 1;
        for (char const* word : {"alpha", "beta", "gamma"}) {
            QWTerm entry;
            entry.mSearchLanguage = kQWEnglish;
            entry.mText = word;
            QWDefinition definition;
            definition.mText = "mot";
            entry.mDefinitions.push_back(definition);
            source.entries.push_back(entry);
        }
        std::string const path = "/tmp/sorvo-qwlistbox-fuzz-" + std::to_string(product) + ".qwd";
        std::string error;
        if (buildModule(source, qwstring(path.c_str()), compressor.get(), error))
            dm->addDictionaryModule(qwstring(path.c_str()));
    }
    return dm.get();
}

void checkCells(QWListBox const& list)
{
    for (QWListConstIterator<QWLCharInfo> it = list.getScreenBuffer().begin(); !it.isAtEnd(); ++it) {
        if (it->mRect.top % list.getLineHeight() != 0 || it->mRect.height != list.getLineHeight()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    qwSetAssertionHandler(ignoreReport);
    ByteReader in(data, size);
    long const width = 1 + static_cast<long>(in.byte()) * 2;
    long const height = 16 + static_cast<long>(in.byte());
    unsigned long const maxLines = in.byte() % 4;
    unsigned long const product = in.byte() % 2 ? 11 : 0;
    unsigned const mode = in.byte();
    unsigned const px = in.byte(), py = in.byte(), qx = in.byte(), qy = in.byte();
    qwstring const text = in.text();

    NullListBox list(manager(), QWLRectangle(0, 0, width, height));
    list.setLanguages(kQWEnglish, kQWFrench, product, false);
    list.setMaxLinesPerTerm(maxLines);
    if (mode % 2 == 0) {
        list.setString(text);
    } else {
        // The text becomes a term of a stemming list: "zzz" matches nothing.
        list.setCaption(kQWLNoExactMatchCaption, text);
        list.setCaption(kQWLSuggestionCaption, text);
        list.setSearchType(kQWStemmedSearch);
        list.find(qwstring(mode % 4 == 1 ? "zzz" : "alphx"), kQWEnglish);
    }
    checkCells(list);
    list.refresh();
    list.onPenDown(px % (width + 2), py % (height + 2));
    list.onPenMove(qx % (width + 2), qy % (height + 2));
    list.onPenUp(qx % (width + 2), qy % (height + 2));
    qwstring selected;
    list.getSelectedString(selected);
    list.goDown();
    list.goRight();
    list.goUp();
    list.goLeft();
    for (QWLEvent e : {kQWLLineDown, kQWLPageDown, kQWLLineUp, kQWLPageUp}) list.handleScrollEvent(e, 0);
    list.draw(true);
    checkCells(list);
    return 0;
}
