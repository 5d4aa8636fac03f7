// Feature marks to list text: the two passes over a renderer's output.
//
// The passes are written once each: the first (replaceMarks) onto any text that takes code
// points, and the second as a stream (ListTextWriter) that takes the first pass's text as it is
// produced and writes UTF-8 bytes. getListBoxText runs the first pass straight into the second,
// so an entry is walked once, with no text in between and no separate encoding step; the
// QWListText functions that run one pass alone (for tests and tools) use the same two pieces.
#include "qwlisttext.h"

#include "qwtermrenderer.h"
#include "qwtolvernrenderer.h"

#include <cstring>

namespace {

// A table text as the second pass reads it when it starts outside a command: which of its
// ordinary characters are spaces and commas (the only ones the pass looks at), so that the
// writer can copy the bytes whole and replay only those.
struct PreparedText {
    // One step of the replay: a space or comma at a byte offset, or (character 0) a run of other
    // ordinary characters.
    struct Event {
        unsigned char mOffset;
        char mCharacter;
    };
    static int const kMaxEvents = 8;

    char const* mBytes = nullptr;
    int mSize = 0;
    // False when the text must be fed character by character: it ends inside a command, is
    // longer than 255 bytes, has more events than fit, or is not UTF-8 that encodes back to
    // itself.
    bool mPrepared = false;
    int mEventCount = 0;
    Event mEvents[kMaxEvents];
    unsigned long mLast = 0;  // its last character
};

// The second pass as a stream: code points in, the final text's UTF-8 bytes out. Fed the whole
// of a text it gives exactly what tidySpacesAndCommas gives for it, encoded.
//
// Commands are read by the second pass's rule: after a backslash, A and D take no argument and
// every other character, command letter or not, takes one. A backslash that ends the text is an
// ordinary character (neither space nor comma, so nothing is left to decide for it).
class ListTextWriter {
public:
    ListTextWriter() = default;
    ListTextWriter(ListTextWriter const&) = delete;
    ListTextWriter& operator=(ListTextWriter const&) = delete;
    ~ListTextWriter()
    {
        delete[] mBytes;
        delete[] mStack;
    }

    void clear()
    {
        mSize = 0;
        mState = kText;
        mStackSize = 0;
        mTopIsOther = false;
        mLastFed = 0;
        mFed = false;
        mRemoved = false;
        mHasZero = false;
    }

    // What the first pass needs of its own text so far: whether it is empty, its last character.
    bool empty() const { return !mFed; }
    unsigned long last() const { return mLastFed; }

    void append(unsigned long c)
    {
        mFed = true;
        mLastFed = c;
        if (mSize + kMaxSequence > mCapacity) grow(kMaxSequence);
        // Most characters are ordinary ASCII letters outside a command.
        if (mState == kText && c - 1 < 0x7F && c != '\\' && c != ' ' && c != ',') {
            pushOther();
            mBytes[mSize++] = static_cast<char>(c);
            return;
        }
        appendSlowly(c);
    }
    void append(char const* utf8)
    {
        unsigned char const* p = reinterpret_cast<unsigned char const*>(utf8);
        while (*p != 0) append(QWTaggedText::decodeUtf8(p));
    }
    // Takes the ordinary characters from begin on up to the first backslash or brace (the
    // characters the first pass does something with) and returns how many it took; none unless
    // the writer stands outside a command.
    int appendRun(unsigned long const* begin, unsigned long const* end)
    {
        if (mState != kText) return 0;
        unsigned long const* p = begin;
        bool stopped = false;
        while (p < end && !stopped) {
            // Room for a chunk at the widest encoding, then the chunk with the write position in
            // a local: stores through a char pointer would otherwise make the compiler reload
            // every member after each byte.
            int const chunk = end - p < 256 ? static_cast<int>(end - p) : 256;
            if (mSize + chunk * kMaxSequence > mCapacity) grow(chunk * kMaxSequence);
            unsigned long const* const chunkEnd = p + chunk;
            char* out = mBytes + mSize;
            bool topIsOther = mTopIsOther;
            for (; p < chunkEnd; ++p) {
                unsigned long const c = *p;
                if (c - 1 < 0x7F && c != ' ' && c != ',') {
                    if (c == '\\' || c == '{' || c == '}') {
                        stopped = true;
                        break;
                    }
                    if (!topIsOther) {
                        push(kOther);
                        topIsOther = true;
                    }
                    *out++ = static_cast<char>(c);
                    continue;
                }
                mSize = static_cast<int>(out - mBytes);
                mTopIsOther = topIsOther;
                if (c == ' ' || c == ',') {
                    spaceOrComma(static_cast<char>(c), mSize);
                    ++mSize;
                } else {
                    pushOther();
                    write(c);
                }
                out = mBytes + mSize;
                topIsOther = mTopIsOther;
            }
            mSize = static_cast<int>(out - mBytes);
            mTopIsOther = topIsOther;
        }
        if (p != begin) {
            mFed = true;
            mLastFed = p[-1];
        }
        return static_cast<int>(p - begin);
    }
    void append(PreparedText const& text)
    {
        if (!text.mPrepared || mState != kText) {
            append(text.mBytes);
            return;
        }
        if (text.mSize == 0) return;
        mFed = true;
        mLastFed = text.mLast;
        if (mSize + text.mSize > mCapacity) grow(text.mSize);
        int const base = mSize;
        std::memcpy(mBytes + mSize, text.mBytes, static_cast<std::size_t>(text.mSize));
        mSize += text.mSize;
        for (int i = 0; i < text.mEventCount; ++i) {
            PreparedText::Event const e = text.mEvents[i];
            if (e.mCharacter == 0) {
                pushOther();
            } else {
                spaceOrComma(e.mCharacter, base + e.mOffset);
            }
        }
    }
    void append(QWTaggedToken const& token)
    {
        // A complete command leaves the writer outside a command, as it found it: copied whole.
        if (mState == kText && token.mKind == QWTaggedToken::kCommand &&
            (token.mHasArgument || !QWTaggedText::takesArgument(token.mCharacter)) &&
            token.mCharacter < 0x80 && (!token.mHasArgument || token.mArgument - 1 < 0x7F)) {
            mFed = true;
            mLastFed = token.mHasArgument ? token.mArgument : token.mCharacter;
            if (mSize + 3 > mCapacity) grow(3);
            mBytes[mSize++] = '\\';
            mBytes[mSize++] = static_cast<char>(token.mCharacter);
            if (token.mHasArgument) mBytes[mSize++] = static_cast<char>(token.mArgument);
            return;
        }
        if (token.isCommand()) append(static_cast<unsigned long>('\\'));
        append(token.mCharacter);
        if (token.mHasArgument) append(token.mArgument);
    }

    // The final text into out as UTF-8.
    void toString(qwstring& out)
    {
        compact();
        if (mSize + 1 > mCapacity) grow(1);
        mBytes[mSize] = 0;
        if (!mHasZero) {
            if (out.getEncoding() == kQWSUTF8) {
                out.clear();
                out += mBytes;
            } else {
                out = qwstring(mBytes);
            }
            return;
        }
        // Code point 0 is a character of the text: the runs between zeros are appended whole
        // and each zero as a character of its own.
        qwstring result;
        int start = 0;
        for (int i = 0; i <= mSize; ++i) {
            if (i < mSize && mBytes[i] != 0) continue;
            if (i > start) result += mBytes + start;  // the run up to the zero
            if (i < mSize) result += 0ul;
            start = i + 1;
        }
        out = result;
    }
    // The final text as code points.
    void toBuffer(QWTaggedTextBuffer& out)
    {
        compact();
        out.clear();
        out.append(mBytes, mSize);
    }

private:
    enum State { kText, kLetter, kArgument };
    // Removed characters (always a single-byte space or comma) are overwritten with this byte,
    // which no UTF-8 text holds, and dropped at the end.
    static char const kRemovedByte = static_cast<char>(0xFF);
    static int const kMaxSequence = 6;
    // The stack entry that stands for a run of ordinary characters other than space and comma:
    // those are never removed, so their positions are not kept.
    static int const kOther = -1;

    void appendSlowly(unsigned long c)
    {
        switch (mState) {
        case kText:
            if (c == '\\') {
                mState = kLetter;
                mBytes[mSize++] = '\\';
            } else if (c == ' ' || c == ',') {
                spaceOrComma(static_cast<char>(c), mSize);
                ++mSize;
            } else {
                pushOther();
                write(c);
            }
            return;
        case kLetter:
            mState = c == 'A' || c == 'D' ? kText : kArgument;
            write(c);
            return;
        case kArgument:
            mState = kText;
            write(c);
            return;
        }
    }

    void write(unsigned long c)
    {
        if (c - 1 < 0x7F) {
            mBytes[mSize++] = static_cast<char>(c);
            return;
        }
        if (c == 0) {
            mHasZero = true;
            mBytes[mSize++] = 0;
            return;
        }
        mSize += qwstring::encodeCharacter(mBytes + mSize, c & 0x7FFFFFFFul, kQWSUTF8, kQWSBigEndian);
    }

    // A space or comma at byte position at (written there by this call), compared with the
    // ordinary character last kept: " ," loses the space (and a comma before that space), "  "
    // its first space, ",," its first comma.
    void spaceOrComma(char c, int at)
    {
        if (mStackSize > 0 && !mTopIsOther) {
            int const top = mStack[mStackSize - 1];
            char const previous = mBytes[top];
            if (previous == ' ' || (previous == ',' && c == ',')) {
                mBytes[top] = kRemovedByte;
                mRemoved = true;
                --mStackSize;
                if (previous == ' ' && c == ',' && mStackSize > 0) {
                    int const before = mStack[mStackSize - 1];
                    if (before != kOther && mBytes[before] == ',') {
                        mBytes[before] = kRemovedByte;
                        --mStackSize;
                    }
                }
            }
        }
        push(at);
        mTopIsOther = false;
        mBytes[at] = c;
    }

    void pushOther()
    {
        if (mTopIsOther) return;
        push(kOther);
        mTopIsOther = true;
    }

    void push(int entry)
    {
        if (mStackSize == mStackCapacity) {
            int const capacity = mStackCapacity == 0 ? 64 : mStackCapacity * 2;
            int* stack = new int[static_cast<std::size_t>(capacity)];
            for (int k = 0; k < mStackSize; ++k) stack[k] = mStack[k];
            delete[] mStack;
            mStack = stack;
            mStackCapacity = capacity;
        }
        mStack[mStackSize++] = entry;
    }

    void compact()
    {
        if (!mRemoved) return;
        // The kept runs between removed bytes move down whole.
        char* const end = mBytes + mSize;
        char* kept = static_cast<char*>(std::memchr(mBytes, kRemovedByte, static_cast<std::size_t>(mSize)));
        char* from = kept;
        while (from != nullptr && from < end) {
            ++from;  // past the removed byte
            char* next = static_cast<char*>(std::memchr(from, kRemovedByte, static_cast<std::size_t>(end - from)));
            char* const runEnd = next != nullptr ? next : end;
            std::memmove(kept, from, static_cast<std::size_t>(runEnd - from));
            kept += runEnd - from;
            from = next;
        }
        if (kept != nullptr) mSize = static_cast<int>(kept - mBytes);
        mRemoved = false;
    }

    // Room for n more bytes; capacity at least doubles.
    void grow(int n)
    {
        int capacity = mCapacity < 256 ? 512 : mCapacity * 2;
        if (capacity < mSize + n) capacity = mSize + n;
        char* bytes = new char[static_cast<std::size_t>(capacity)];
        if (mSize > 0) std::memcpy(bytes, mBytes, static_cast<std::size_t>(mSize));
        delete[] mBytes;
        mBytes = bytes;
        mCapacity = capacity;
    }

    char* mBytes = nullptr;
    int mSize = 0;
    int mCapacity = 0;
    State mState = kText;
    // The ordinary characters still standing, last kept on top: the byte positions of spaces and
    // commas, and one kOther entry for each run of other characters between them.
    int* mStack = nullptr;
    int mStackSize = 0;
    int mStackCapacity = 0;
    bool mTopIsOther = false;  // the top entry is kOther
    unsigned long mLastFed = 0;
    bool mFed = false;
    bool mRemoved = false;
    bool mHasZero = false;
};

// Prepares a table text: walks it as the writer would from outside a command.
PreparedText prepare(char const* text)
{
    PreparedText prepared;
    prepared.mBytes = text;
    prepared.mSize = static_cast<int>(std::strlen(text));
    if (prepared.mSize > 255) return prepared;
    enum { kText, kLetter, kArgument } state = kText;
    bool inOtherRun = false;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(text);
    unsigned char const* const begin = p;
    while (*p != 0) {
        int const offset = static_cast<int>(p - begin);
        unsigned char const* const start = p;
        unsigned long const c = QWTaggedText::decodeUtf8(p);
        char encoded[8];
        int const n = qwstring::encodeCharacter(encoded, c, kQWSUTF8, kQWSBigEndian);
        if (n != p - start || std::memcmp(encoded, start, static_cast<std::size_t>(n)) != 0) return prepared;
        prepared.mLast = c;
        if (state == kLetter) {
            state = c == 'A' || c == 'D' ? kText : kArgument;
            continue;
        }
        if (state == kArgument) {
            state = kText;
            continue;
        }
        if (c == '\\') {
            state = kLetter;
            continue;
        }
        bool const spaceOrComma = c == ' ' || c == ',';
        if (!spaceOrComma && inOtherRun) continue;
        if (prepared.mEventCount == PreparedText::kMaxEvents) return prepared;
        PreparedText::Event& e = prepared.mEvents[prepared.mEventCount++];
        e.mOffset = static_cast<unsigned char>(offset);
        e.mCharacter = spaceOrComma ? static_cast<char>(c) : 0;
        inOtherRun = !spaceOrComma;
    }
    prepared.mPrepared = state == kText;
    return prepared;
}

// The list table's texts prepared for the writer, in the table's order: own, Tolvern low (32
// entries each) and Tolvern (133), opening and closing. Prepared again whenever a call brings
// other tables than the last one (the module sets all bind the same constant data).
class PreparedTables {
public:
    // The opening or closing of a feature below 165, or null when the table is not bound.
    PreparedText const* text(QWFeatureCodeTable const& table, unsigned long feature, bool tolvern, bool open)
    {
        if (table.mOwn != mOwn || table.mTolvernLow != mTolvernLow || table.mTolvern != mTolvern) {
            if (!table.isBound()) return nullptr;
            rebuild(table);
        }
        int index;
        if (feature >= kQWNKestrivantaFeatureTypes) {
            index = 2 * kQWNKestrivantaFeatureTypes + static_cast<int>(feature - kQWNKestrivantaFeatureTypes);
        } else {
            index = (tolvern ? kQWNKestrivantaFeatureTypes : 0) + static_cast<int>(feature);
        }
        return &mTexts[index][open ? 0 : 1];
    }

private:
    void rebuild(QWFeatureCodeTable const& table)
    {
        mOwn = table.mOwn;
        mTolvernLow = table.mTolvernLow;
        mTolvern = table.mTolvern;
        for (int f = 0; f < kQWNKestrivantaFeatureTypes; ++f) {
            set(f, mOwn[f]);
            set(kQWNKestrivantaFeatureTypes + f, mTolvernLow[f]);
        }
        for (int f = 0; f < kQWNTolvernFeatureTypes; ++f) set(2 * kQWNKestrivantaFeatureTypes + f, mTolvern[f]);
    }
    void set(int index, QWFeatureMarkup const& markup)
    {
        mTexts[index][0] = prepare(markup.mOpen);
        mTexts[index][1] = prepare(markup.mClose);
    }

    QWFeatureMarkup const* mOwn = nullptr;
    QWFeatureMarkup const* mTolvernLow = nullptr;
    QWFeatureMarkup const* mTolvern = nullptr;
    PreparedText mTexts[2 * kQWNKestrivantaFeatureTypes + kQWNTolvernFeatureTypes][2];
};

// Ordinary characters in bulk: none onto a code-point text (the token walk copies them), a run
// onto the writer.
int appendRun(QWTaggedTextBuffer&, QWTaggedTextReader const&) { return 0; }

int appendRun(ListTextWriter& out, QWTaggedTextReader const& reader) { return out.appendRun(reader.rest(), reader.end()); }

// A table text onto a code-point text, or onto the writer (which takes it prepared).
void appendTableText(QWTaggedTextBuffer& out, QWFeatureCodeTable const&, QWFeatureMarkup const& markup,
                     unsigned long, bool, bool open)
{
    out.append(open ? markup.mOpen : markup.mClose);
}

void appendTableText(ListTextWriter& out, QWFeatureCodeTable const& table, QWFeatureMarkup const& markup,
                     unsigned long feature, bool tolvern, bool open)
{
    static PreparedTables prepared;
    PreparedText const* text = prepared.text(table, feature, tolvern, open);
    if (text != nullptr) {
        out.append(*text);
    } else {
        out.append(open ? markup.mOpen : markup.mClose);
    }
}

// The first pass onto any text that takes code points, UTF-8 literals and tokens and tells its
// emptiness and last character: a QWTaggedTextBuffer, or the second pass's writer.
template <class Out>
void replaceMarks(QWTaggedTextBuffer const& marked, QWFeatureCodeTable const& table, bool tolvern, Out& out)
{
    QWTaggedTextReader reader(marked);
    while (!reader.atEnd()) {
        if (int const n = appendRun(out, reader)) {
            reader.skip(n);
            continue;
        }
        QWTaggedToken const token = reader.next();
        if (!token.isCommand()) {
            // Braces are italic brackets; as the argument of a command they never reach here.
            if (token.mCharacter == '{') {
                out.append("\\SI");
            } else if (token.mCharacter == '}') {
                out.append("\\sI");
            } else {
                out.append(token.mCharacter);
            }
            continue;
        }
        if (token.isFeatureMark() && token.mArgument < kQWNFeatureTypes) {
            QWFeatureMarkup const* markup = QWFeatureTables::listMarkup(table, token.mArgument, tolvern);
            if (markup == nullptr) continue;
            bool const open = token.mCharacter == 'M';
            // A trademark label of Tolvern content follows its word after one space.
            if (open && tolvern && token.mArgument == 59 && !out.empty() && out.last() != ' ')
                out.append(static_cast<unsigned long>(' '));
            appendTableText(out, table, *markup, token.mArgument, tolvern, open);
            continue;
        }
        // Every other command, a mark of an unknown feature included, goes through whole.
        out.append(token);
    }
}

// One writer serves every call: the list asks for the text of every entry it lays out, scrolls
// or pages, and the engine runs on one thread.
ListTextWriter& sharedWriter()
{
    static ListTextWriter writer;
    writer.clear();
    return writer;
}

void renderTerm(QWRenderView const& view, QWFeatureCodeTable const& table, QWTaggedTextBuffer& out,
                unsigned long options)
{
    if (view.isTolvern()) {
        QWTolvernRenderer::toTolvernTaggedText(view, table, out, options);
    } else {
        QWTermRenderer::toKestrivantaTaggedText(view, out, options);
    }
}

}  // namespace

void QWListText::replaceFeatureMarks(QWTaggedTextBuffer const& marked,
                                     QWFeatureCodeTable const& table, bool tolvern,
                                     QWTaggedTextBuffer& out)
{
    out.clear();
    out.reserveMore(marked.length() * 3);
    replaceMarks(marked, table, tolvern, out);
}

void QWListText::tidySpacesAndCommas(QWTaggedTextBuffer const& text, QWTaggedTextBuffer& out)
{
    ListTextWriter& writer = sharedWriter();
    for (int i = 0; i < text.length(); ++i) writer.append(text[i]);
    writer.toBuffer(out);
}

void QWListText::markedTextToListText(qwstring const& marked, QWFeatureCodeTable const& table,
                                      bool tolvern, qwstring& out)
{
    QWTaggedTextBuffer const source(marked);
    ListTextWriter& writer = sharedWriter();
    replaceMarks(source, table, tolvern, writer);
    writer.toString(out);
}

void QWListText::toTaggedText(QWRenderView const& view, QWFeatureCodeTable const& table,
                              qwstring& out, unsigned long options)
{
    QWTaggedTextBuffer marked;
    renderTerm(view, table, marked, options);
    marked.toString(out);
}

void QWListText::getListBoxText(QWRenderView const& view, QWFeatureCodeTable const& table,
                                qwstring& out, unsigned long options)
{
    // The feature-marked text is kept from call to call like the writer (one thread), so that long
    // entries do not cost a fresh large block each time.
    static QWTaggedTextBuffer marked;
    renderTerm(view, table, marked, options);
    ListTextWriter& writer = sharedWriter();
    replaceMarks(marked, table, view.isTolvern(), writer);
    writer.toString(out);
}
