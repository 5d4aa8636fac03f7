#include "skindescription.h"

#include "image/dibimage.h"
#include "skinrecords.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

char const kSkinDescriptionHelp[] = R"(Skin description format (one statement a line; '#' starts a comment line):

  skin "author text"                 the header's author text (optional)
  image "name" "file.bmp"            an image from a BMP or TGA file (format from the extension)
  end
  voice "name"
  end
  object <Type> "name"               a record: <Type> is a type name (FrameWnd, Button, Static,
    <Field> <value...>               ScrollBar, SysColorTable, ...) or a number (45, 100)
    object <Type> "child name"       children nest inside their parent's block
    end
    menubar "name"                   a FrameWnd's menu bar sub-record
    end
    property <kind> "name" "text" hex:<data> hex:<text bytes>    type-100 entries, in order
  end

Field values: numbers (12, -3, 0x1F); colours #RRGGBB (or a number, 0x00BBGGRR); text "in quotes"
with \" \\ \xNN escapes; bytes hex:0a0b...; rectangles "left top right bottom"; image references
"image" left top right bottom mode; framed references add margins left top right bottom.
Grouped fields have dotted names (Font.Height, Normal.Image, Caption.Color). Every field not
named keeps the record's default; `skinbuild --dump` lists each record's field names.

Refused: a type that cannot be read at its place (a child of type 22, a top-level CaptionButton),
names over 50 bytes or not ASCII, two objects of one name at one level, texts longer than their
field, missing or undecodable images, source rectangles outside their image, and margins wider or
taller than their source.
)";

namespace {

// ---- tokens

bool Tokenize(std::string const& line, std::vector<std::string>& tokens, std::vector<bool>& quoted, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        char const c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char const d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    char const e = line[i++];
                    if (e == 'x' && i + 1 < line.size() + 1 && i + 2 <= line.size()) {
                        s += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                        i += 2;
                    } else {
                        s += e;
                    }
                } else {
                    s += d;
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            tokens.push_back(s);
            quoted.push_back(true);
            continue;
        }
        std::size_t const start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        tokens.push_back(line.substr(start, i - start));
        quoted.push_back(false);
    }
    return true;
}

std::string Quote(char const* text, std::size_t max)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < max && text[i]; ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Hex(std::uint8_t const* data, std::size_t size)
{
    std::string out = "hex:";
    char buf[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", data[i]);
        out += buf;
    }
    return out;
}

bool ParseHex(std::string const& token, std::vector<std::uint8_t>& out)
{
    if (token.compare(0, 4, "hex:") != 0 || (token.size() - 4) % 2) return false;
    out.clear();
    for (std::size_t i = 4; i < token.size(); i += 2) {
        char* end = nullptr;
        std::string const pair = token.substr(i, 2);
        long const v = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

bool ParseNumber(std::string const& token, std::int64_t& value)
{
    if (token.empty()) return false;
    char* end = nullptr;
    if (token[0] == '#') {
        if (token.size() != 7) return false;
        long const rgb = std::strtol(token.c_str() + 1, &end, 16);
        if (*end) return false;
        value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);  // to 0x00BBGGRR
        return true;
    }
    long long const v = std::strtoll(token.c_str(), &end, 0);
    if (*end) return false;
    value = v;
    return true;
}

std::string ColorText(SkinColor c)
{
    char buf[16];
    if (c >> 24) std::snprintf(buf, sizeof buf, "0x%08X", c);
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X", SkinRed(c), SkinGreen(c), SkinBlue(c));
    return buf;
}

std::string RectText(SkinRect const& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom);
}

// Field names with their group prefixes.
class NamedVisitor : public SkinFieldVisitor {
public:
    void Enter(char const* group) override { mPrefix.push_back(group); }
    void Leave() override { mPrefix.pop_back(); }

protected:
    std::string Full(char const* name) const
    {
        std::string full;
        for (std::string const& p : mPrefix) full += p + ".";
        return full + name;
    }

private:
    std::vector<std::string> mPrefix;
};

// ---- writing fields as text

class TextWriter : public NamedVisitor {
public:
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::pair<char const*, SkinObject*>> subRecords;
    std::vector<SkinProperty>* properties = nullptr;

    void U8(char const* n, std::uint8_t& v, int) override { Add(n, std::to_string(v)); }
    void U32(char const* n, std::uint32_t& v, int) override { Add(n, std::to_string(v)); }
    void I32(char const* n, std::int32_t& v, int) override { Add(n, std::to_string(v)); }
    void Color(char const* n, SkinColor& v, int) override { Add(n, ColorText(v)); }
    void Rgb(char const* n, std::uint8_t (&v)[3], int) override { Add(n, ColorText(SkinRgb(v[0], v[1], v[2]))); }
    void Rect(char const* n, SkinRect& v, int) override { Add(n, RectText(v)); }
    void Text(char const* n, char* t, std::size_t size, int) override { Add(n, Quote(t, size)); }
    void Bytes(char const* n, std::uint8_t* d, std::size_t size, int) override { Add(n, Hex(d, size)); }
    void ImageRef(char const* n, SkinImageRef& r, int) override { Add(n, RefText(r)); }
    void FramedRef(char const* n, SkinFramedImageRef& r, int) override { Add(n, RefText(r.image) + " " + RectText(r.margins)); }
    void LongText(char const* n, std::string& t, int) override { Add(n, Quote(t.c_str(), t.size())); }
    void Properties(std::vector<SkinProperty>& p) override { properties = &p; }
    void SubRecord(char const* n, std::uint32_t, SkinObject& r) override { subRecords.emplace_back(n, &r); }
    void ImageData(std::uint32_t&, std::vector<std::uint8_t>&) override {}

private:
    void Add(char const* n, std::string value) { fields.emplace_back(Full(n), std::move(value)); }
    static std::string RefText(SkinImageRef const& r)
    {
        return Quote(r.name, sizeof r.name) + " " + RectText(r.source) + " " + std::to_string(r.mode);
    }
};

// ---- reading fields from text

struct FieldLine {
    std::vector<std::string> values;
    std::vector<bool> quoted;
    int line = 0;
    bool used = false;
};

class TextReader : public NamedVisitor {
public:
    explicit TextReader(std::map<std::string, FieldLine>& lines) : mLines(lines) {}
    std::string error;

    void U8(char const* n, std::uint8_t& v, int) override { Int(n, v, 0, 255); }
    void U32(char const* n, std::uint32_t& v, int) override { Int(n, v, 0, 0xFFFFFFFFll); }
    void I32(char const* n, std::int32_t& v, int) override { Int(n, v, INT32_MIN, INT32_MAX); }
    void Color(char const* n, SkinColor& v, int) override { Int(n, v, 0, 0xFFFFFFFFll); }
    void Rgb(char const* n, std::uint8_t (&v)[3], int) override
    {
        std::uint32_t c = SkinRgb(v[0], v[1], v[2]);
        if (Int(n, c, 0, 0xFFFFFF)) v[0] = SkinRed(c), v[1] = SkinGreen(c), v[2] = SkinBlue(c);
    }
    void Rect(char const* n, SkinRect& r, int) override
    {
        FieldLine* f = Take(n, 4);
        if (f) ParseRect(*f, 0, r);
    }
    void Text(char const* n, char* t, std::size_t size, int) override
    {
        FieldLine* f = Take(n, 1);
        if (f) SetText(*f, 0, t, size);
    }
    void Bytes(char const* n, std::uint8_t* d, std::size_t size, int) override
    {
        FieldLine* f = Take(n, 1);
        std::vector<std::uint8_t> bytes;
        if (!f) return;
        if (!ParseHex(f->values[0], bytes) || bytes.size() != size) Fail(*f, "expected hex: with " + std::to_string(size) + " bytes");
        else std::memcpy(d, bytes.data(), size);
    }
    void ImageRef(char const* n, SkinImageRef& r, int) override
    {
        FieldLine* f = Take(n, 6);
        if (f) ParseRef(*f, r);
    }
    void FramedRef(char const* n, SkinFramedImageRef& r, int) override
    {
        FieldLine* f = Take(n, 10);
        if (f && ParseRef(*f, r.image)) ParseRect(*f, 6, r.margins);
    }
    void LongText(char const* n, std::string& t, int) override
    {
        FieldLine* f = Take(n, 1);
        if (f) t = f->values[0];
    }
    void Properties(std::vector<SkinProperty>&) override {}
    void SubRecord(char const*, std::uint32_t, SkinObject&) override {}
    void ImageData(std::uint32_t&, std::vector<std::uint8_t>&) override {}

private:
    FieldLine* Take(char const* n, std::size_t count)
    {
        auto it = mLines.find(Full(n));
        if (it == mLines.end()) return nullptr;
        it->second.used = true;
        if (it->second.values.size() != count) {
            Fail(it->second, Full(n) + " takes " + std::to_string(count) + " values");
            return nullptr;
        }
        return &it->second;
    }
    template <class T>
    bool Int(char const* n, T& v, std::int64_t lo, std::int64_t hi)
    {
        FieldLine* f = Take(n, 1);
        if (!f) return false;
        std::int64_t x = 0;
        if (!ParseNumber(f->values[0], x) || x < lo || x > hi) {
            Fail(*f, Full(n) + ": bad number " + f->values[0]);
            return false;
        }
        v = static_cast<T>(x);
        return true;
    }
    bool ParseRect(FieldLine& f, std::size_t at, SkinRect& r)
    {
        std::int64_t v[4];
        for (int i = 0; i < 4; ++i) {
            if (!ParseNumber(f.values[at + i], v[i]) || v[i] < INT32_MIN || v[i] > INT32_MAX) {
                Fail(f, "bad rectangle");
                return false;
            }
        }
        r = SkinRect{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]), static_cast<std::int32_t>(v[2]),
                     static_cast<std::int32_t>(v[3])};
        return true;
    }
    bool ParseRef(FieldLine& f, SkinImageRef& r)
    {
        if (!SetText(f, 0, r.name, sizeof r.name) || !ParseRect(f, 1, r.source)) return false;
        std::int64_t mode = 0;
        if (!ParseNumber(f.values[5], mode) || mode < 0 || mode > 0xFFFFFFFFll) {
            Fail(f, "bad draw mode");
            return false;
        }
        r.mode = static_cast<std::uint32_t>(mode);
        return true;
    }
    bool SetText(FieldLine& f, std::size_t at, char* t, std::size_t size)
    {
        std::string const& s = f.values[at];
        if (s.size() >= size) {
            Fail(f, "text longer than its field of " + std::to_string(size) + " bytes");
            return false;
        }
        SkinCopyText(t, size, s.c_str());
        return true;
    }
    void Fail(FieldLine const& f, std::string const& what)
    {
        if (error.empty()) error = "line " + std::to_string(f.line) + ": " + what;
    }
    std::map<std::string, FieldLine>& mLines;
};

// ---- the description reader

std::uint32_t TypeFromName(std::string const& name)
{
    for (std::uint32_t t = 1; t < 45; ++t)
        if (name == SkinTypeName(t)) return t;
    std::int64_t n = 0;
    if (ParseNumber(name, n) && n > 0 && n <= 100) return static_cast<std::uint32_t>(n);
    return 0;
}

bool ValidName(std::string const& name)
{
    if (name.size() > 50) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

struct Parser {
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::string folder;
    std::string error;

    bool Fail(std::size_t line, std::string const& what)
    {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // Reads field lines and nested blocks up to "end" into `record`.
    bool ReadBody(SkinObject& record, std::size_t openLine)
    {
        std::map<std::string, FieldLine> fields;
        std::set<std::string> childNames;
        SkinType100Object* t100 = record.TypeId() == 100 ? static_cast<SkinType100Object*>(&record) : nullptr;
        while (next < lines.size()) {
            std::size_t const lineNo = ++next;
            std::vector<std::string> tok;
            std::vector<bool> quoted;
            std::string const& raw = lines[lineNo - 1];
            std::size_t const first = raw.find_first_not_of(" \t\r");
            if (first == std::string::npos || raw[first] == '#') continue;
            std::string terr;
            if (!Tokenize(raw, tok, quoted, terr)) return Fail(lineNo, terr);
            std::string const& kw = tok[0];
            if (kw == "end" && tok.size() == 1) {
                TextReader reader(fields);
                record.VisitCommon(reader);
                record.VisitFields(reader);
                if (!reader.error.empty()) return Fail(lineNo, reader.error);
                for (auto const& f : fields)
                    if (!f.second.used) return Fail(static_cast<std::size_t>(f.second.line), "unknown field " + f.first);
                return true;
            }
            if (kw == "object") {
                if (tok.size() != 3 || !quoted[2]) return Fail(lineNo, "expected: object <Type> \"name\"");
                std::uint32_t const type = TypeFromName(tok[1]);
                if (!SkinIsChildType(type)) return Fail(lineNo, "type " + tok[1] + " cannot be read as a child");
                auto child = SkinCreateRecord(type);
                if (!ValidName(tok[2])) return Fail(lineNo, "name over 50 bytes or not ASCII: " + tok[2]);
                if (!childNames.insert(tok[2]).second) return Fail(lineNo, "two children named " + tok[2]);
                child->SetName(tok[2].c_str());
                if (!ReadBody(*child, lineNo)) return false;
                record.AddChild(std::move(child));
                continue;
            }
            if (kw == "menubar") {
                if (record.TypeId() != 1 || tok.size() != 2 || !quoted[1]) return Fail(lineNo, "menubar \"name\" belongs in a FrameWnd");
                auto& bar = static_cast<SkinFrameWndObject&>(record).mMenuBar;
                if (!ValidName(tok[1])) return Fail(lineNo, "name over 50 bytes or not ASCII: " + tok[1]);
                bar.SetName(tok[1].c_str());
                if (!ReadBody(bar, lineNo)) return false;
                continue;
            }
            if (kw == "property") {
                if (!t100) return Fail(lineNo, "properties belong in a type-100 object");
                SkinProperty p;
                std::int64_t kind = 0;
                if (tok.size() != 6 || !ParseNumber(tok[1], kind) || kind < 0 || kind > 0xFFFFFFFFll || !quoted[2] || !quoted[3] ||
                    !ParseHex(tok[4], p.data) || !ParseHex(tok[5], p.longText))
                    return Fail(lineNo, "expected: property <kind> \"name\" \"text\" hex:<data> hex:<text>");
                if (tok[2].size() >= sizeof p.name || tok[3].size() >= sizeof p.text) return Fail(lineNo, "property name or text too long");
                if (!p.longText.empty() && p.longText.back() != 0) p.longText.push_back(0);  // as a reader keeps it
                p.kind = static_cast<std::uint32_t>(kind);
                SkinCopyText(p.name, sizeof p.name, tok[2].c_str());
                SkinCopyText(p.text, sizeof p.text, tok[3].c_str());
                t100->mProperties.push_back(std::move(p));
                continue;
            }
            if (fields.count(kw)) return Fail(lineNo, "field " + kw + " given twice");
            FieldLine f;
            f.values.assign(tok.begin() + 1, tok.end());
            f.quoted.assign(quoted.begin() + 1, quoted.end());
            f.line = static_cast<int>(lineNo);
            fields[kw] = std::move(f);
        }
        return Fail(openLine, "block without end");
    }

    bool Read(SkinDataManager& skin)
    {
        std::set<std::string> objects, images, voices;
        while (next < lines.size()) {
            std::size_t const lineNo = ++next;
            std::string const& raw = lines[lineNo - 1];
            std::size_t const first = raw.find_first_not_of(" \t\r");
            if (first == std::string::npos || raw[first] == '#') continue;
            std::vector<std::string> tok;
            std::vector<bool> quoted;
            std::string terr;
            if (!Tokenize(raw, tok, quoted, terr)) return Fail(lineNo, terr);
            std::string const& kw = tok[0];
            if (kw == "skin") {
                if (tok.size() != 2 || !quoted[1] || tok[1].size() >= 154) return Fail(lineNo, "expected: skin \"author\"");
                skin.SetAuthor(tok[1].c_str());
            } else if (kw == "object") {
                if (tok.size() != 3 || !quoted[2]) return Fail(lineNo, "expected: object <Type> \"name\"");
                std::uint32_t const type = TypeFromName(tok[1]);
                if (!SkinIsTopLevelType(type)) return Fail(lineNo, "type " + tok[1] + " cannot be read at the top level");
                if (!ValidName(tok[2])) return Fail(lineNo, "name over 50 bytes or not ASCII: " + tok[2]);
                if (!objects.insert(tok[2]).second) return Fail(lineNo, "two objects named " + tok[2]);
                auto record = SkinCreateRecord(type);
                record->SetName(tok[2].c_str());
                if (!ReadBody(*record, lineNo)) return false;
                skin.AddObject(std::move(record));
            } else if (kw == "image") {
                if (tok.size() != 3 || !quoted[1] || !quoted[2]) return Fail(lineNo, "expected: image \"name\" \"file\"");
                if (!ValidName(tok[1])) return Fail(lineNo, "name over 50 bytes or not ASCII: " + tok[1]);
                if (!images.insert(tok[1]).second) return Fail(lineNo, "two images named " + tok[1]);
                auto image = std::make_unique<SkinImageObject>();
                image->SetName(tok[1].c_str());
                std::string const path = folder.empty() ? tok[2] : folder + "/" + tok[2];
                std::ifstream in(path, std::ios::binary);
                if (!in) return Fail(lineNo, "image file not found: " + path);
                image->mData.assign(std::istreambuf_iterator<char>(in), {});
                std::string const ext = tok[2].size() >= 4 ? tok[2].substr(tok[2].size() - 4) : "";
                image->mFormat = (ext == ".tga" || ext == ".TGA") ? 2 : 1;
                if (!ReadBody(*image, lineNo)) return false;
                if (!image->Decode()) return Fail(lineNo, "image does not decode: " + path);
                skin.AddImage(std::move(image));
            } else if (kw == "voice") {
                if (tok.size() != 2 || !quoted[1]) return Fail(lineNo, "expected: voice \"name\"");
                if (!ValidName(tok[1])) return Fail(lineNo, "name over 50 bytes or not ASCII: " + tok[1]);
                if (!voices.insert(tok[1]).second) return Fail(lineNo, "two voices named " + tok[1]);
                auto voice = std::make_unique<SkinVoiceObject>();
                voice->SetName(tok[1].c_str());
                if (!ReadBody(*voice, lineNo)) return false;
                skin.AddVoice(std::move(voice));
            } else {
                return Fail(lineNo, "unknown statement " + kw);
            }
        }
        return true;
    }
};

// ---- the dump

void WriteRecord(SkinObject& record, std::string const& indent, std::ostringstream& out, char const* keyword)
{
    auto defaults = record.TypeId() == 20 ? std::unique_ptr<SkinObject>(new SkinMenuBarObject) : SkinCreateRecord(record.TypeId());
    if (record.TypeId() == 18) defaults = std::make_unique<SkinImageObject>();
    if (record.TypeId() == 19) defaults = std::make_unique<SkinVoiceObject>();
    TextWriter mine, base;
    record.VisitCommon(mine);
    record.VisitFields(mine);
    defaults->VisitCommon(base);
    defaults->VisitFields(base);
    std::string const inner = indent + "  ";
    for (std::size_t i = 0; i < mine.fields.size(); ++i) {
        if (mine.fields[i].first == "Name") continue;  // on the opening line
        if (i < base.fields.size() && base.fields[i].second == mine.fields[i].second) continue;
        out << inner << mine.fields[i].first << " " << mine.fields[i].second << "\n";
    }
    (void)keyword;
    for (auto const& sub : mine.subRecords) {
        out << inner << "menubar " << Quote(sub.second->Name(), 51) << "\n";
        WriteRecord(*sub.second, inner, out, "menubar");
        out << inner << "end\n";
    }
    for (auto const& child : record.Children()) {
        char const* typeName = SkinTypeName(child.second->TypeId());
        out << inner << "object " << (typeName ? typeName : std::to_string(child.second->TypeId())) << " "
            << Quote(child.second->Name(), 51) << "\n";
        WriteRecord(*child.second, inner, out, "object");
        out << inner << "end\n";
    }
    if (mine.properties) {
        for (SkinProperty const& p : *mine.properties)
            out << inner << "property " << p.kind << " " << Quote(p.name, sizeof p.name) << " " << Quote(p.text, sizeof p.text) << " "
                << Hex(p.data.data(), p.data.size()) << " " << Hex(p.longText.data(), p.longText.size()) << "\n";
    }
}

// Every image reference of a record and its descendants, with where it sits.
class RefCollector : public NamedVisitor {
public:
    struct Ref {
        std::string where;
        SkinImageRef const* ref;
        SkinRect const* margins;
    };
    std::vector<Ref> refs;
    std::string owner;
    void U8(char const*, std::uint8_t&, int) override {}
    void U32(char const*, std::uint32_t&, int) override {}
    void I32(char const*, std::int32_t&, int) override {}
    void Color(char const*, SkinColor&, int) override {}
    void Rgb(char const*, std::uint8_t (&)[3], int) override {}
    void Rect(char const*, SkinRect&, int) override {}
    void Text(char const*, char*, std::size_t, int) override {}
    void Bytes(char const*, std::uint8_t*, std::size_t, int) override {}
    void ImageRef(char const* n, SkinImageRef& r, int) override { refs.push_back({owner + " " + Full(n), &r, nullptr}); }
    void FramedRef(char const* n, SkinFramedImageRef& r, int) override { refs.push_back({owner + " " + Full(n), &r.image, &r.margins}); }
    void LongText(char const*, std::string&, int) override {}
    void Properties(std::vector<SkinProperty>&) override {}
    void SubRecord(char const*, std::uint32_t, SkinObject& r) override { Collect(r); }
    void ImageData(std::uint32_t&, std::vector<std::uint8_t>&) override {}
    void Collect(SkinObject& r)
    {
        std::string const saved = owner;
        owner = std::string("\"") + r.Name() + "\"";
        r.VisitFields(*this);
        for (auto const& child : r.Children()) Collect(*child.second);
        owner = saved;
    }
};

}  // namespace

bool ReadSkinDescription(std::string const& text, std::string const& folder, SkinDataManager& skin, std::string& error)
{
    Parser parser;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) parser.lines.push_back(line);
    parser.folder = folder;
    if (!parser.Read(skin)) {
        error = parser.error;
        return false;
    }
    return true;
}

bool WriteSkinDescription(SkinDataManager const& skin, std::string const& folder, std::string& text, std::string& error)
{
    std::ostringstream out;
    out << "# Skin description written by skinbuild --dump\n";
    out << "skin " << Quote(skin.Author().c_str(), 154) << "\n";
    for (auto const& entry : skin.Images()) {
        SkinImageObject const& image = *entry.second;
        std::string const file = std::string(image.Name()) + (image.mFormat == 2 ? ".tga" : ".bmp");
        std::ofstream f(folder + "/" + file, std::ios::binary);
        f.write(reinterpret_cast<char const*>(image.mData.data()), static_cast<std::streamsize>(image.mData.size()));
        if (!f) {
            error = "cannot write " + folder + "/" + file;
            return false;
        }
        out << "image " << Quote(image.Name(), 51) << " " << Quote(file.c_str(), file.size()) << "\n";
        WriteRecord(*entry.second, "", out, "image");
        out << "end\n";
    }
    for (auto const& entry : skin.Voices()) {
        out << "voice " << Quote(entry.second->Name(), 51) << "\n";
        WriteRecord(*entry.second, "", out, "voice");
        out << "end\n";
    }
    for (auto const& entry : skin.Objects()) {
        char const* typeName = SkinTypeName(entry.second->TypeId());
        out << "object " << (typeName ? typeName : std::to_string(entry.second->TypeId())) << " " << Quote(entry.second->Name(), 51) << "\n";
        WriteRecord(*entry.second, "", out, "object");
        out << "end\n";
    }
    text = out.str();
    return true;
}

bool CheckSkinReferences(SkinDataManager const& skin, std::string& error)
{
    for (auto const& entry : skin.Images()) {
        if (!entry.second->mImage) {
            error = "image \"" + entry.first + "\" does not decode";
            return false;
        }
    }
    RefCollector refs;
    for (auto const& entry : skin.Objects()) refs.Collect(*entry.second);
    for (auto const& r : refs.refs) {
        SkinImageRef const& ref = *r.ref;
        if (ref.name[0] == 0 && ref.source.IsEmpty()) continue;  // no image
        DibImage const* image = skin.FindImage(ref.name);
        if (!image) {
            error = r.where + ": no image named \"" + ref.name + "\"";
            return false;
        }
        SkinRect const& s = ref.source;
        if (s.left < 0 || s.top < 0 || s.right > image->Width() || s.bottom > image->Height() || s.IsEmpty()) {
            error = r.where + ": source rectangle " + RectText(s) + " outside image \"" + ref.name + "\" (" +
                    std::to_string(image->Width()) + " x " + std::to_string(image->Height()) + ")";
            return false;
        }
        if (r.margins) {
            SkinRect const& m = *r.margins;
            if (m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0 || m.left + m.right > s.Width() ||
                m.top + m.bottom > s.Height()) {
                error = r.where + ": margins " + RectText(m) + " wider or taller than the source";
                return false;
            }
        }
    }
    return true;
}

bool BuildSkinContainer(SkinDataManager const& skin, std::vector<std::uint8_t>& container, std::string& error)
{
    if (!CheckSkinReferences(skin, error)) return false;
    SkinMemoryStream payload;
    if (!skin.SavePayload(payload)) {
        error = "the payload could not be written";
        return false;
    }
    if (!SkinPack(payload.Data(), payload.Size(), container)) {
        error = "the payload could not be packed";
        return false;
    }
    // What we wrote must read back and save to the very same bytes.
    SkinMemoryStream packed;
    packed.Assign(container.data(), container.size());
    SkinDataManager reread;
    if (!reread.Load(packed)) {
        error = "the skin does not read back (error " + std::to_string(reread.ErrorCode()) + ")";
        return false;
    }
    SkinMemoryStream again;
    reread.SavePayload(again);
    if (again.Size() != payload.Size() || std::memcmp(again.Data(), payload.Data(), payload.Size()) != 0) {
        error = "the skin read back saves differently";
        return false;
    }
    return true;
}
