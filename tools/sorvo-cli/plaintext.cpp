#include "plaintext.h"

#include "qwcharacters.h"
#include "qwtaggedtext.h"

namespace {

// Commands between two such characters stand for a blank: a word, or what closes or ends a phrase,
// then a word or what opens one.
bool endsWord(unsigned long c)
{
    return c != ' ' && c != '\n' && c != '(' && c != '[' && c != '<' && c != '/' && c != '-';
}

bool startsWord(unsigned long c) { return qw_iswordchar(c) || c == '(' || c == '[' || c == '<'; }

bool isBlank(unsigned long c) { return c == ' ' || c == '\n'; }

// The text as it is built: characters, and what the commands since the last one ask for.
class PlainWriter {
public:
    explicit PlainWriter(bool oneLine) : mOneLine(oneLine) {}

    void reserve(std::size_t n) { mOut.reserve(n); }

    void character(unsigned long c)
    {
        // Most characters: nothing pending, no blank or punctuation to weigh, only to be added.
        if (!mLineBreak && !mSeparator && !mSpace && !mCommandsBetween && c > ' ' && c != ',' && c != ';') {
            mLast = c;
            mOut.push_back(c);
            return;
        }
        if (c == '\n' || c == '\r') {
            lineBreak();
            return;
        }
        if (c == ' ' && mOut.empty()) return;
        if (!mOut.empty()) {
            if (mLineBreak) {
                trimEnd();
                append(mOneLine ? " | " : "\n");
            } else if (mSeparator) {
                trimEnd();
                if (!mOut.empty() && mOut.back() != ',' && mOut.back() != ';') append(mSeparator);
                append(" ");
            } else if (mSpace || (mCommandsBetween && endsWord(mLast) && startsWord(c))) {
                append(" ");
            }
        }
        mLineBreak = false;
        mSeparator = nullptr;
        mSpace = false;
        mCommandsBetween = false;
        mLast = c;
        if (c == ' ' && !mOut.empty() && isBlank(mOut.back())) return;
        if ((c == ',' || c == ';') && !mOut.empty() && mOut.back() == ' ') mOut.pop_back();
        mOut.push_back(c);
    }
    // Commands between two characters; glued (sub- and superscript) ones never part words.
    void command(bool glued)
    {
        if (!glued) mCommandsBetween = true;
    }
    void lineBreak() { mLineBreak = !mOut.empty(); }
    void space() { mSpace = true; }
    void definitionSeparator(char const* separator) { mSeparator = separator; }
    void text(char const* s)
    {
        for (; *s; ++s) character(static_cast<unsigned char>(*s));
    }

    std::string result()
    {
        trimEnd();
        std::string text;
        text.reserve(mOut.size());
        char bytes[6];
        for (unsigned long c : mOut) {
            if (c < 0x80)
                text += static_cast<char>(c);
            else
                text.append(bytes, static_cast<std::size_t>(qwstring::encodeCharacter(bytes, c, kQWSUTF8, kQWSBigEndian)));
        }
        return text;
    }

private:
    void append(char const* s)
    {
        for (; *s; ++s) mOut.push_back(static_cast<unsigned char>(*s));
    }
    void trimEnd()
    {
        while (!mOut.empty() && isBlank(mOut.back())) mOut.pop_back();
    }

    bool mOneLine;
    std::u32string mOut;
    unsigned long mLast = 0;
    bool mLineBreak = false;
    bool mSpace = false;
    bool mCommandsBetween = false;
    char const* mSeparator = nullptr;  // a literal, or none
};

}  // namespace

std::string plainListText(qwstring const& listText, bool oneLine)
{
    QWTaggedTextBuffer source(listText);
    QWTaggedTextReader reader(source, QWTaggedTextReader::kUnknownWithArgument);
    PlainWriter out(oneLine);
    out.reserve(static_cast<std::size_t>(listText.length()));
    int sense = 0;
    bool hidden = false;
    bool firstLine = true;
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (!token.isCommand()) {
            if (!hidden) out.character(token.mCharacter);
            continue;
        }
        if (token.mKind != QWTaggedToken::kCommand) {
            out.command(false);
            continue;
        }
        unsigned long const argument = token.mHasArgument ? token.mArgument : 0;
        switch (token.mCharacter) {
        case 'S':
        case 's':
            if (argument == 'N') hidden = token.mCharacter == 'S';
            out.command(argument == '^' || argument == '_');
            break;
        case 'T':
            if (argument == 'M' || argument == 'E') sense = 0;
            if (argument == 'C') {
                out.space();
            } else if (argument == 'M' || argument == 'E' || argument == 'P' || argument == 'B') {
                if (!firstLine) out.lineBreak();
            }
            firstLine = false;
            out.command(false);
            break;
        case 'P':
            if (argument == 'B' || argument == 'D' || argument == 'P' || argument == 'R' || argument == 'X')
                out.lineBreak();
            out.command(false);
            break;
        case 'F': {
            // A definition after the first: see whether a sense number opens it.
            if (argument > '1') {
                bool numbered = false;
                QWTaggedTextReader ahead = reader;
                while (!ahead.atEnd()) {
                    QWTaggedToken const next = ahead.next();
                    if (!next.isCommand()) break;
                    if (next.isCommand('D')) {
                        numbered = true;
                        break;
                    }
                }
                out.definitionSeparator(numbered ? ";" : ",");
            }
            out.command(false);
            break;
        }
        case 'D': {
            ++sense;
            std::string const number = std::to_string(sense) + ".";
            out.text(number.c_str());
            out.space();
            break;
        }
        default:  // the speaker icon, feature marks, line and block ends
            out.command(false);
            break;
        }
    }
    return out.result();
}
