#include "freedictentry.h"

#include <cstring>

namespace {

// ---- text helpers ---------------------------------------------------------------------------

std::string trim(std::string const& s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && s[begin] == ' ') ++begin;
    while (end > begin && s[end - 1] == ' ') --end;
    return s.substr(begin, end - begin);
}

bool startsWith(std::string const& s, char const* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

void appendJoined(std::string& to, std::string const& part, char const* separator)
{
    if (part.empty()) return;
    if (!to.empty()) to += separator;
    to += part;
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(std::string const& s, size_t i)
{
    unsigned char const c = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned long minimum = 0;
    unsigned long value = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) { length = 2; minimum = 0x80; value = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { length = 3; minimum = 0x800; value = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { length = 4; minimum = 0x10000; value = c & 0x07; }
    else return 0;
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        unsigned char const next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

// ---- markers --------------------------------------------------------------------------------

struct Marks {
    std::string partOfSpeech;
    std::string form;
    std::string domain;
    bool gender = false;
};

struct PartOfSpeechName {
    char const* source;     // lower-case spelling in the dictionaries
    char const* name;       // the name stored in the module
};

PartOfSpeechName const kPartOfSpeechNames[] = {
    {"n", "n"}, {"noun", "n"}, {"n comp", "n"}, {"pn", "pn"}, {"proper noun", "pn"},
    {"v", "v"}, {"verb", "v"}, {"vt", "vt"}, {"vi", "vi"}, {"vi)", "vi"}, {"vr", "vr"},
    {"adj", "adj"}, {"adjective", "adj"}, {"adjt", "adj"}, {"participleadjective", "adj"},
    {"possessiveadjective", "adj"},
    {"adv", "adv"}, {"adverb", "adv"}, {"pronominaladverb", "adv"},
    {"pron", "pron"}, {"pronoun", "pron"}, {"indefinitepronoun", "pron"}, {"demonstrativepronoun", "pron"},
    {"personalpronoun", "pron"}, {"interrogativepronoun", "pron"},
    {"prep", "prep"}, {"preposition", "prep"}, {"postposition", "prep"},
    {"conj", "conj"}, {"conjunction", "conj"},
    {"int", "interj"}, {"interj", "interj"}, {"inter", "interj"}, {"interjection", "interj"},
    {"num", "num"}, {"numeral", "num"}, {"cardinalnumeral", "num"}, {"indefinitecardinalnumeral", "num"},
    {"numeralfraction", "num"},
    {"art", "art"}, {"article", "art"}, {"det", "det"}, {"determiner", "det"},
};

char const* const kGenders[] = {"masc", "fem", "neut", "m", "f", "mf", "f(m)"};
// Grammatical marks that qualify a word without being its part of speech.
char const* const kGrammarMarks[] = {"sg", "pl", "sg only", "pl only", "collective", "trans", "intr",
                                     "refl", "rel", "pers", "modal", "v refl", "v mod", "v phras"};

bool listed(std::string const& token, char const* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (token == list[i]) return true;
    return false;
}

// Sorts the comma-separated tokens of one "<...>" group into part of speech and form.
void addMarkerGroup(std::string const& group, Marks& marks)
{
    size_t start = 0;
    for (;;) {
        size_t const comma = group.find(',', start);
        std::string const token = trim(group.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::string const folded = lower(token);
        if (!token.empty()) {
            bool const gender = listed(folded, kGenders, sizeof kGenders / sizeof *kGenders);
            if (gender || listed(folded, kGrammarMarks, sizeof kGrammarMarks / sizeof *kGrammarMarks) ||
                !marks.partOfSpeech.empty()) {
                // "v refl" and the like are verbs with a mark: the verb part is the part of speech.
                if (!gender && marks.partOfSpeech.empty() && folded.size() > 2 && startsWith(folded, "v ")) {
                    marks.partOfSpeech = "v";
                    appendJoined(marks.form, folded.substr(2), ", ");
                } else {
                    appendJoined(marks.form, token, ", ");
                }
                marks.gender = marks.gender || gender;
            } else {
                marks.partOfSpeech = folded;
                for (PartOfSpeechName const& known : kPartOfSpeechNames) {
                    if (folded == known.source) {
                        marks.partOfSpeech = known.name;
                        break;
                    }
                }
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// The position of the bracket closing the one at open, on the same line and without another
// opening bracket of the same kind in between; npos when there is none.
size_t closingOf(std::string const& s, size_t open, char openChar, char closeChar)
{
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == closeChar) return i;
        if (s[i] == openChar) return std::string::npos;
    }
    return std::string::npos;
}

// Takes "<...>" groups (and, with domains, "[...]" labels) out of a text; what is left is the
// text with its blanks tidied.
std::string extractMarks(std::string const& s, Marks& marks, bool domains)
{
    std::string text;
    for (size_t i = 0; i < s.size(); ++i) {
        char const c = s[i];
        if (c == '<' || (domains && c == '[')) {
            char const close = c == '<' ? '>' : ']';
            size_t const end = closingOf(s, i, c, close);
            if (end != std::string::npos) {
                std::string const inner = trim(s.substr(i + 1, end - i - 1));
                if (!inner.empty()) {
                    if (c == '<') addMarkerGroup(inner, marks);
                    else appendJoined(marks.domain, inner, ", ");
                    text += ' ';
                    i = end;
                    continue;
                }
            }
        }
        text += c;
    }
    // Tidy the blanks the marks leave.
    std::string tidy;
    for (char c : text) {
        if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
        tidy += c;
    }
    return trim(tidy);
}

// Splits a translation line into items at the commas that follow a mark ("Haus <neut>, Heim
// <neut>", "foyer [archit.], maison") outside brackets and quotes. A comma after a plain word
// stays inside its item: "ein kleines, aber feines Haus" is one translation, and so is a list
// of bare alternatives ("slow, sluggish"), which the source gives as one sense.
std::vector<std::string> splitItems(std::string const& s)
{
    std::vector<std::string> items;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char const c = s[i];
        if (c == '"') quoted = !quoted;
        else if (c == '(' || c == '[' || c == '<') ++depth;
        else if ((c == ')' || c == ']' || c == '>') && depth > 0) --depth;
        else if (c == ',' && depth == 0 && !quoted && i + 1 < s.size() && s[i + 1] == ' ') {
            size_t before = i;
            while (before > start && s[before - 1] == ' ') --before;
            if (before > start && (s[before - 1] == '>' || s[before - 1] == ']')) {
                items.push_back(trim(s.substr(start, i - start)));
                start = i + 1;
            }
        }
    }
    items.push_back(trim(s.substr(start)));
    return items;
}

// "1. ", "12. ", "IV. " at the start of a line: the length of the number with its dot and
// blanks, or 0.
size_t senseNumberLength(std::string const& s)
{
    auto roman = [](char c) { return c == 'I' || c == 'V' || c == 'X' || c == 'L'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    bool const digits = !s.empty() && digit(s[0]);
    while (i < s.size() && (digits ? digit(s[i]) : roman(s[i]))) ++i;
    if (i == 0 || i > 4 || i >= s.size() || s[i] != '.') return 0;
    ++i;
    if (i < s.size() && s[i] != ' ') return 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

bool isRomanNumber(std::string const& s)
{
    return !s.empty() && std::strchr("IVXL", s[0]) != nullptr;
}

// Strips "{" and "}" from a list of references ("{a}, {b}" gives "a, b").
std::string references(std::string const& s)
{
    std::string out;
    for (char c : s)
        if (c != '{' && c != '}') out += c;
    return trim(out);
}

// ---- the article walk -----------------------------------------------------------------------

class ArticleParser {
public:
    explicit ArticleParser(FreedictEntry& entry) : mEntry(entry) {}

    void headwordLine(std::string const& line, std::string const& fallback);
    void line(std::string const& raw);
    void finish();

private:
    void startSense()
    {
        mSenseHasTranslation = false;
        mSenseHasGloss = false;
        mSenseTranslation = -1;
    }
    void translationLine(std::string text);
    void gloss(std::string const& text);
    void plain(std::string const& text)
    {
        FreedictDefinition definition;
        definition.text = text;
        mEntry.definitions.push_back(definition);
        ++mEntry.plainLines;
    }
    bool example(std::string const& s);

    FreedictEntry& mEntry;
    bool mSenseHasTranslation = false;
    bool mSenseHasGloss = false;
    long mSenseTranslation = -1;  // the last translation of the current sense
    std::string mGroupPartOfSpeech;  // set by a "I. <adj>" group line
};

void ArticleParser::headwordLine(std::string const& line, std::string const& fallback)
{
    // "word /pron/ /pron2/ extra <marks>": the headword ends where the first pronunciation
    // starts (a blank, then slashes, then text, then slashes followed by a blank or the end).
    std::string head = line;
    std::string rest;
    size_t search = 0;
    while ((search = line.find(" /", search)) != std::string::npos) {
        size_t open = search + 1;
        while (open < line.size() && line[open] == '/') ++open;
        size_t const close = line.find('/', open);
        if (close != std::string::npos && close > open) {
            head = line.substr(0, search);
            rest = line.substr(search);
            break;
        }
        search = open;
    }
    // Pronunciations, then the rest of the line.
    std::string leftover;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == '/') {
            size_t open = i;
            while (open < rest.size() && rest[open] == '/') ++open;
            size_t const close = rest.find('/', open);
            if (close != std::string::npos) {
                appendJoined(mEntry.pronunciation, trim(rest.substr(open, close - open)), ";");
                i = close;
                while (i < rest.size() && rest[i] == '/') ++i;
                continue;
            }
        }
        leftover += rest[i++];
    }
    Marks marks;
    std::string const headword = extractMarks(head, marks, false);
    std::string const extra = extractMarks(leftover, marks, false);
    mEntry.headword = headword.empty() ? cleanFreedictText(fallback) : headword;
    mEntry.text = mEntry.headword;
    if (!extra.empty()) mEntry.text += " " + extra;
    mEntry.partOfSpeech = marks.partOfSpeech;
    mEntry.form = marks.form;
}

bool ArticleParser::example(std::string const& s)
{
    // "source phrase"  - translation
    if (s.size() < 2 || s[0] != '"') return false;
    for (size_t q = s.find('"', 1); q != std::string::npos; q = s.find('"', q + 1)) {
        size_t dash = q + 1;
        while (dash < s.size() && s[dash] == ' ') ++dash;
        if (dash >= s.size() || s[dash] != '-' || (dash + 1 < s.size() && s[dash + 1] != ' ')) continue;
        FreedictDefinition definition;
        Marks marks;
        definition.text = extractMarks(trim(s.substr(dash + 1)), marks, true);
        definition.partOfSpeech = marks.partOfSpeech;
        definition.form = marks.form;
        definition.domain = marks.domain;
        definition.context = trim(s.substr(1, q - 1));
        definition.example = true;
        mEntry.definitions.push_back(definition);
        return true;
    }
    return false;
}

void ArticleParser::translationLine(std::string text)
{
    mSenseHasTranslation = true;
    // A sense number left dangling at the end ("Aron 2.") opens the next sense after this one.
    bool danglingNumber = false;
    size_t const lastBlank = text.rfind(' ');
    if (lastBlank != std::string::npos && senseNumberLength(text.substr(lastBlank + 1)) == text.size() - lastBlank - 1 &&
        !isRomanNumber(text.substr(lastBlank + 1))) {
        text = trim(text.substr(0, lastBlank));
        danglingNumber = true;
    }

    // Marks in front of every item belong to the whole line.
    Marks lineMarks;
    size_t start = 0;
    while (start < text.size() && (text[start] == '<' || text[start] == '[')) {
        size_t const end = closingOf(text, start, text[start], text[start] == '<' ? '>' : ']');
        if (end == std::string::npos) break;
        extractMarks(text.substr(start, end - start + 1), lineMarks, true);
        start = end + 1;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    size_t const numbered = senseNumberLength(text.substr(start));  // "<Adj> 1. naturalny"
    start += numbered;

    size_t const first = mEntry.definitions.size();
    for (std::string const& item : splitItems(text.substr(start))) {
        Marks marks;
        std::string const itemText = extractMarks(item, marks, true);
        if (itemText.empty()) {
            // Marks with no word: they qualify the item before them, or the whole line.
            FreedictDefinition* previous = mEntry.definitions.size() > first ? &mEntry.definitions.back() : nullptr;
            if (previous) {
                if (previous->partOfSpeech.empty()) previous->partOfSpeech = marks.partOfSpeech;
                else if (!marks.partOfSpeech.empty()) appendJoined(previous->form, marks.partOfSpeech, ", ");
                appendJoined(previous->form, marks.form, ", ");
                appendJoined(previous->domain, marks.domain, ", ");
                previous->gender = previous->gender || marks.gender;
            } else {
                if (lineMarks.partOfSpeech.empty()) lineMarks.partOfSpeech = marks.partOfSpeech;
                appendJoined(lineMarks.form, marks.form, ", ");
                appendJoined(lineMarks.domain, marks.domain, ", ");
                lineMarks.gender = lineMarks.gender || marks.gender;
            }
            continue;
        }
        FreedictDefinition definition;
        definition.text = itemText;
        definition.partOfSpeech = !marks.partOfSpeech.empty()       ? marks.partOfSpeech
                                  : !lineMarks.partOfSpeech.empty() ? lineMarks.partOfSpeech
                                                                    : mGroupPartOfSpeech;
        definition.form = lineMarks.form;
        appendJoined(definition.form, marks.form, ", ");
        definition.domain = lineMarks.domain;
        appendJoined(definition.domain, marks.domain, ", ");
        definition.gender = marks.gender || lineMarks.gender;
        mEntry.definitions.push_back(definition);
    }
    if (mEntry.definitions.size() == first) {
        if (!text.empty()) plain(text);  // marks alone: keep the line as it stands
        mSenseTranslation = -1;
    } else {
        mSenseTranslation = static_cast<long>(mEntry.definitions.size()) - 1;
    }
    if (danglingNumber) {
        startSense();
        mSenseHasTranslation = true;  // its translation is missing: the next line is its gloss
    }
}

void ArticleParser::gloss(std::string const& text)
{
    mSenseHasGloss = true;
    if (mSenseTranslation < 0) {
        FreedictDefinition definition;
        definition.context = text;
        mEntry.definitions.push_back(definition);
        mSenseTranslation = static_cast<long>(mEntry.definitions.size()) - 1;
        return;
    }
    appendJoined(mEntry.definitions[static_cast<size_t>(mSenseTranslation)].context, text, "; ");
}

void ArticleParser::line(std::string const& raw)
{
    // Braces mark the references of "see:" and "Synonym:" lines; everywhere else they are text.
    std::string const linked = trim(cleanFreedictText(raw, true));
    if (startsWith(linked, "see:") || startsWith(linked, "See also:")) {
        bool const also = linked[0] == 'S';
        appendJoined(mEntry.usage, (also ? "see also: " : "see: ") + references(linked.substr(also ? 9 : 4)), "; ");
        return;
    }
    bool const synonyms = startsWith(linked, "Synonym:") || startsWith(linked, "Synonyms:");
    if (synonyms && mSenseTranslation >= 0) {
        std::string const list = references(linked.substr(linked.find(':') + 1));
        appendJoined(mEntry.definitions[static_cast<size_t>(mSenseTranslation)].synonyms, list, ", ");
        return;
    }
    std::string const s = trim(cleanFreedictText(raw));
    if (s.empty()) return;
    if (synonyms) {
        plain(s);  // synonyms of no translation
        return;
    }
    if (example(s)) return;
    if (startsWith(s, "Note:")) {
        appendJoined(mEntry.usage, trim(s.substr(5)), "; ");
        return;
    }
    if (size_t const number = senseNumberLength(s)) {
        startSense();
        std::string rest = s.substr(number);
        if (isRomanNumber(s)) {
            // "I.  <N>  ..." opens a group whose part of speech holds for its numbered lines.
            Marks group;
            size_t start = 0;
            while (start < rest.size() && rest[start] == '<') {
                size_t const end = closingOf(rest, start, '<', '>');
                if (end == std::string::npos) break;
                extractMarks(rest.substr(start, end - start + 1), group, false);
                start = end + 1;
                while (start < rest.size() && rest[start] == ' ') ++start;
            }
            mGroupPartOfSpeech = group.partOfSpeech;
            rest = rest.substr(start);
        }
        if (rest.empty()) {
            // A bare roman number opens a group whose translation follows on the next line; a
            // bare sense number stands for a missing translation (the next line is its gloss).
            mSenseHasTranslation = !isRomanNumber(s);
            return;
        }
        translationLine(rest);
        return;
    }
    if (!mSenseHasTranslation) {
        translationLine(s);
        return;
    }
    if (!mSenseHasGloss) {
        gloss(s);
        return;
    }
    plain(s);
}

void ArticleParser::finish()
{
    // A translation with a gender is a noun.
    for (FreedictDefinition& d : mEntry.definitions)
        if (d.gender && d.partOfSpeech.empty()) d.partOfSpeech = "n";
    if (!mEntry.partOfSpeech.empty()) return;
    // No part of speech on the headword line: take the one all translations agree on (a gender
    // makes a noun).
    std::string agreed;
    for (FreedictDefinition const& d : mEntry.definitions) {
        if (d.example) continue;
        if (d.partOfSpeech.empty()) continue;
        if (!agreed.empty() && agreed != d.partOfSpeech) return;
        agreed = d.partOfSpeech;
    }
    mEntry.partOfSpeech = agreed;
}

}  // namespace

std::string cleanFreedictText(std::string const& text, bool keepBraces)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t const length = utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid character
            ++i;
            continue;
        }
        unsigned char const c = static_cast<unsigned char>(text[i]);
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            if (out.empty() || out.back() != ' ') out += ' ';
        } else if (c == '\\') {
            out += "\xE2\xA7\xB5";  // U+29F5: a backslash would start a display command
        } else if (c == '{' && !keepBraces) {
            out += '(';  // braces are italic marks in the display text
        } else if (c == '}' && !keepBraces) {
            out += ')';
        } else if (c == ' ' && !out.empty() && out.back() == ' ') {
            // one blank for a run of blanks
        } else if (length == 2 && c == 0xC4 && (text[i + 1] == '\xB2' || text[i + 1] == '\xB3')) {
            out += text[i + 1] == '\xB2' ? "IJ" : "ij";  // the Dutch ligature U+0132/U+0133, as people type it
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

void parseFreedictEntry(std::string const& article, std::string const& fallbackHeadword, FreedictEntry& entry)
{
    entry = FreedictEntry();
    ArticleParser parser(entry);
    size_t pos = 0;
    bool first = true;
    while (pos <= article.size()) {
        size_t end = article.find('\n', pos);
        if (end == std::string::npos) end = article.size();
        std::string const raw = article.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            std::string const line = trim(cleanFreedictText(raw));
            if (line.empty()) continue;  // blank lines before the headword
            parser.headwordLine(line, fallbackHeadword);
            first = false;
        } else {
            parser.line(raw);
        }
    }
    if (first) parser.headwordLine(std::string(), fallbackHeadword);
    parser.finish();
}

unsigned long freedictPartOfSpeechNumber(std::string const& name)
{
    struct Number {
        char const* name;
        unsigned long number;
    };
    static Number const kNumbers[] = {{"n", 2},    {"pn", 2},      {"adj", 3},   {"adv", 4},  {"pron", 5},
                                      {"v", 6},    {"vt", 6},      {"vi", 6},    {"vr", 6},   {"prep", 7},
                                      {"conj", 9}, {"interj", 10}, {"num", 11},  {"art", 12}, {"det", 12}};
    if (name.empty()) return 1;
    for (Number const& n : kNumbers)
        if (name == n.name) return n.number;
    return 13;
}
