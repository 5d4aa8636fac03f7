// The blocks that skin records are made of, and the field visitor that walks a record's fields.
//
// Every record class lists its fields once, in file order, in VisitFields. The same list drives
// loading (with the version gates), saving (always the 1.18 layout), the skin builder's text input
// and its dump, so the four can never disagree about a layout.
#ifndef SORVO_SKIN_SKINFIELDS_H
#define SORVO_SKIN_SKINFIELDS_H

#include "skintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A piece of a skin image: the image's name, a source rectangle in it and a draw mode
// (0 unscaled and clipped, 1 tiled, anything else stretched). 72 bytes in a file.
struct SkinImageRef {
    char name[52] = {};
    SkinRect source;
    std::uint32_t mode = 0;
    // No image: an empty source rectangle or an empty name.
    bool IsEmpty() const { return source.IsEmpty() || name[0] == 0; }
};

// An image reference with four margins (left, top, right, bottom) that split it into nine parts
// for framed drawing. 88 bytes in a file.
struct SkinFramedImageRef {
    SkinImageRef image;
    SkinRect margins;
};

// How a text is drawn: a shadow offset (low byte x, next byte y, both signed), the text colour,
// a flag byte, the shadow colour, the shadow flag and DrawText format flags. 16 bytes.
struct SkinTextStyle {
    std::uint32_t offset = 0;
    std::uint8_t color[3] = {};
    std::uint8_t flags = 0;
    std::uint8_t shadowColor[3] = {};
    std::uint8_t shadow = 0;
    std::uint32_t format = 0;
    // The constructor defaults of most records: button text, button shadow, format 0x8004.
    static SkinTextStyle Defaults();
};

// A framed image, its text style and 16 unused bytes. 120 bytes.
struct SkinImageSet {
    SkinFramedImageRef image;
    SkinTextStyle text;
    std::uint8_t reserved[16] = {};
};

// A LOGFONTA and a u32. 64 bytes.
struct SkinFontBlock {
    SkinLogFont font;
    std::uint32_t reserved = 0;
    static SkinFontBlock Make(char const* face, std::int32_t height, std::int32_t weight);
};

// One named property of a type-100 record.
struct SkinProperty {
    std::uint32_t kind = 100;       // 1 a block, 2 a four-byte value
    char name[31] = {};
    char text[51] = {};
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> longText;  // as stored; a stored text's last byte is zero
};

class SkinObject;

class SkinFieldVisitor {
public:
    virtual ~SkinFieldVisitor() = default;

    // Field names are grouped: Enter("Normal") ... Leave() makes "Normal.Image".
    virtual void Enter(char const*) {}
    virtual void Leave() {}

    // `since` is the first minor version whose files hold the field; a file of an older version
    // leaves the field at its default. Saving always writes every field.
    virtual void U8(char const* name, std::uint8_t& value, int since = 0) = 0;
    virtual void U32(char const* name, std::uint32_t& value, int since = 0) = 0;
    virtual void I32(char const* name, std::int32_t& value, int since = 0) = 0;
    virtual void Color(char const* name, SkinColor& value, int since = 0) = 0;
    virtual void Rgb(char const* name, std::uint8_t (&value)[3], int since = 0) = 0;
    virtual void Rect(char const* name, SkinRect& value, int since = 0) = 0;
    // A fixed field of `size` bytes holding zero-terminated single-byte text.
    virtual void Text(char const* name, char* text, std::size_t size, int since = 0) = 0;
    virtual void Bytes(char const* name, std::uint8_t* data, std::size_t size, int since = 0) = 0;
    virtual void ImageRef(char const* name, SkinImageRef& ref, int since = 0) = 0;
    virtual void FramedRef(char const* name, SkinFramedImageRef& ref, int since = 0) = 0;
    // u32 length and that many bytes (the tooltip's style sheet).
    virtual void LongText(char const* name, std::string& text, int since = 0) = 0;
    // i32 count and the entries of a type-100 record.
    virtual void Properties(std::vector<SkinProperty>& properties) = 0;
    // A nested record stored as u32 type id (written as `typeId`, ignored when read) and body.
    virtual void SubRecord(char const* name, std::uint32_t typeId, SkinObject& record) = 0;
    // An image record's u32 data length, u32 format and encoded bytes.
    virtual void ImageData(std::uint32_t& format, std::vector<std::uint8_t>& data) = 0;
    // Bytes that only files of minor versions first..last hold; read and dropped.
    virtual void Legacy(std::size_t, int /*first*/, int /*last*/) {}
    // The minor version being read, or -1 when the visitor does not read a file.
    virtual int ReadingMinor() const { return -1; }
};

// Grouped blocks, visited field by field.
void VisitTextStyle(SkinFieldVisitor& v, char const* name, SkinTextStyle& style, int since = 0);
void VisitImageSet(SkinFieldVisitor& v, char const* name, SkinImageSet& set, int since = 0);
void VisitFont(SkinFieldVisitor& v, char const* name, SkinFontBlock& font, int since = 0);

// Files older than 1.9 store text styles whose colours no skin designer chose: the records that
// draw text (Button, CheckBox, Radio, GroupBox, Static and the window records) rebuild them from
// the system colours. SkinReadsBeforeMinor9 tells whether the visitor is reading such a file;
// SkinRebuildTextStyle gives a style the system colour `textColor` (a GetSysColor index) as its
// text colour and the button shadow as its shadow colour, keeping offset, flags and format.
bool SkinReadsBeforeMinor9(SkinFieldVisitor const& v);
void SkinRebuildTextStyle(SkinTextStyle& style, int textColor);

// Copies text into a fixed field, always terminated inside it.
void SkinCopyText(char* field, std::size_t size, char const* text);

#endif
