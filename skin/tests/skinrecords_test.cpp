// Record layouts: every class saved with its defaults has the 1.18 size of its type, and records
// of older versions are consumed exactly, with the fields they lack left at their defaults.
#include "skinrecords.h"
#include "skinsyscolor.h"
#include "support/skinfixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::size_t SavedSize(SkinObject& record)
{
    SkinMemoryStream out;
    EXPECT_TRUE(record.SaveRecord(out));
    return out.Size();
}

// Reads a record body (after its type id) at `minor`; returns the bytes consumed.
std::uint32_t LoadBody(SkinObject& record, Bytes const& body, int minor)
{
    SkinMemoryStream in;
    in.Assign(body.data(), body.size());
    SkinReadContext ctx{in, minor};
    record.Load(ctx);
    return in.Position();
}

// A control record body without own fields (ControlBar), as files of `minor` store it.
Bytes ControlBody(int minor, std::uint32_t controlId)
{
    ByteWriter w;
    CommonPart(w, "Bar", minor);
    w.i32(-11).zeros(60);                // font block: height, the rest zero
    w.text("img", 52).i32(0).i32(0).i32(4).i32(4).u32(2).zeros(16);  // background
    if (minor >= 4 && minor <= 7) w.i32(5).i32(6).i32(7).i32(8);     // the dropped rectangle
    if (minor >= 6) w.u32(controlId);
    if (minor >= 8) w.u32(0);
    if (minor >= 10) w.u32(0);
    if (minor >= 18) w.zeros(20);
    return w.bytes;
}

}  // namespace

TEST(SkinRecords, EveryClassSavedWithDefaultsHasItsFileSize)
{
    struct Case {
        std::uint32_t type;
        std::size_t size;
    };
    Case const table[] = {
        {1, 3483}, {2, 259},  {3, 505},  {4, 1108}, {5, 1778}, {6, 698},  {7, 402},   {8, 442},  {9, 402},
        {10, 430}, {11, 1778}, {12, 2982}, {13, 618}, {14, 417}, {15, 490}, {16, 902}, {17, 2238}, {18, 154},
        {19, 146}, {23, 770}, {24, 330},  {25, 405}, {26, 402}, {27, 1482}, {28, 402}, {29, 910}, {30, 402},
        {31, 774}, {33, 698}, {35, 874},  {36, 434}, {37, 434}, {38, 448}, {39, 234}, {40, 402},  {42, 1878},
        {44, 546}, {45, 1862}, {100, 385},
    };
    for (Case const& c : table) {
        auto record = SkinCreateRecord(c.type);
        ASSERT_TRUE(record) << c.type;
        EXPECT_EQ(record->TypeId(), c.type);
        EXPECT_EQ(SavedSize(*record), c.size) << "type " << c.type;
    }
    for (std::uint32_t type : {0u, 20u, 21u, 22u, 32u, 34u, 41u, 43u, 46u, 99u, 101u}) EXPECT_FALSE(SkinCreateRecord(type)) << type;
}

TEST(SkinRecords, SavedRecordReadsBackToTheSameBytes)
{
    for (std::uint32_t type : {1u, 4u, 12u, 17u, 38u, 42u, 100u}) {
        auto record = SkinCreateRecord(type);
        record->SetName("Thing");
        record->mRect = SkinRect{3, 4, 5, 6};
        SkinMemoryStream first;
        ASSERT_TRUE(record->Save(first));
        auto again = SkinCreateRecord(type);
        SkinMemoryStream in;
        in.Assign(first.Data(), first.Size());
        SkinReadContext ctx{in, 18};
        again->Load(ctx);
        EXPECT_EQ(in.Position(), first.Size()) << type;
        SkinMemoryStream second;
        ASSERT_TRUE(again->Save(second));
        ASSERT_EQ(second.Size(), first.Size());
        EXPECT_EQ(std::memcmp(first.Data(), second.Data(), first.Size()), 0) << type;
    }
}

TEST(SkinRecords, ControlRecordOfVersion17DropsItsRectangleAndKeepsTheControlId)
{
    Bytes const body = ControlBody(7, 1234);
    ASSERT_EQ(body.size() + 4, 298u);
    SkinToolBarObject bar(24);
    EXPECT_EQ(LoadBody(bar, body, 7), body.size());
    EXPECT_EQ(bar.mRect, (SkinRect{0, 0, 60, 30}));
    EXPECT_EQ(bar.mControlId, 1234u);
    EXPECT_EQ(bar.mFont.font.height, -11);
    EXPECT_STREQ(bar.mBackground.image.name, "img");
    EXPECT_EQ(bar.mBackground.image.mode, 2u);
}

TEST(SkinRecords, ControlRecordOfVersion16ReadsItsControlIdAsZero)
{
    Bytes const body = ControlBody(6, 1234);
    ASSERT_EQ(body.size() + 4, 298u);
    SkinToolBarObject bar(24);
    EXPECT_EQ(LoadBody(bar, body, 6), body.size());
    EXPECT_EQ(bar.mControlId, 0u);
}

TEST(SkinRecords, ScrollBarOfVersion111HasOnlyItsFirstFourBlocks)
{
    ByteWriter w;
    CommonPart(w, "ScrollBar", 11);
    w.zeros(64 + 88).u32(9).u32(0).u32(0);  // control part at 1.11: id, then the 1.8 and 1.10 values
    for (int block = 0; block < 4; ++block) {
        w.text("bars", 52).i32(0).i32(block * 16).i32(16).i32(block * 16 + 16).u32(0);
        w.zeros(72 + 88 + 88);
    }
    w.zeros(72).u32(0).u32(100).u32(10).u32(1).u32(10);
    ASSERT_EQ(w.size() + 4, 1682u);
    w.u32(0xDEADBEEF);  // the next record's type id must not be eaten
    SkinScrollBarObject bar;
    EXPECT_EQ(LoadBody(bar, w.bytes, 11), 1678u);
    EXPECT_EQ(bar.mControlId, 9u);
    EXPECT_EQ(bar.mBlocks[3].image1.source, (SkinRect{0, 48, 16, 64}));
    EXPECT_TRUE(bar.mBlocks[4].image1.IsEmpty());
    EXPECT_EQ(bar.mValues[1], 100u);
}

TEST(SkinRecords, ShortBodyLeavesDefaults)
{
    ByteWriter w;
    w.text("Cut", 51).u32(0x010203);  // name and colour 1, then the data ends
    SkinStaticObject st;
    LoadBody(st, w.bytes, 18);
    EXPECT_STREQ(st.Name(), "Cut");
    EXPECT_EQ(st.mColor1, 0x010203u);
    EXPECT_EQ(st.mValue, 255u);
    EXPECT_EQ(st.mRect, (SkinRect{0, 0, 60, 30}));
    EXPECT_EQ(st.mValue6, 1u);
    EXPECT_EQ(st.mText.format, 0x8004u);
    EXPECT_STREQ(st.mFont.font.faceName, "MS Sans Serif");
}

TEST(SkinRecords, Type100PropertiesAreFoundByName)
{
    SkinType100Object rec;
    SkinProperty p;
    p.kind = 2;
    std::strcpy(p.name, "BGColor");
    p.data = {0x10, 0x20, 0x30, 0x00};
    rec.mProperties.push_back(p);
    SkinProperty block;
    block.kind = 1;
    std::strcpy(block.name, "Blob");
    block.data = {1, 2, 3, 4, 5, 6};
    rec.mProperties.push_back(block);

    std::uint32_t value = 0, size = 4;
    EXPECT_TRUE(rec.QueryProperty("bgcolor", 2, &value, size));
    EXPECT_EQ(value, 0x302010u);
    EXPECT_FALSE(rec.QueryProperty("BGColor", 1, &value, size));  // wrong kind
    std::uint8_t small[4];
    size = 4;
    EXPECT_FALSE(rec.QueryProperty("Blob", 1, small, size));
    EXPECT_EQ(size, 6u);  // the needed length
    EXPECT_FALSE(rec.QueryProperty("Missing", 2, &value, size));
}

TEST(SkinRecords, Type100EntryLengthsAreCutToTheData)
{
    ByteWriter w;
    CommonPart(w, "Splitter", 18);
    w.zeros(184).text("", 51).i32(3);
    // Entry with text length 0 (no text), then an entry whose lengths run past the end.
    w.u32(2).text("BGColor", 31).text("", 51).u32(4).u32(0x00C0C0C0).u32(0);
    w.u32(1).text("Huge", 31).text("", 51).u32(0xFFFFFFFF).u8(1).u8(2);
    SkinType100Object rec;
    LoadBody(rec, w.bytes, 18);
    ASSERT_EQ(rec.mProperties.size(), 2u);
    EXPECT_TRUE(rec.mProperties[0].longText.empty());
    EXPECT_EQ(rec.mProperties[1].data, (std::vector<std::uint8_t>{1, 2}));  // 0xFFFFFFFF cut to the bytes left
}

TEST(SkinRecords, TooltipStyleSheetLengthIsCutToTheData)
{
    SkinTooltipObject defaults;
    SkinMemoryStream saved;
    defaults.Save(saved);
    Bytes body(saved.Data(), saved.Data() + saved.Size() - 4);  // drop the zero length
    ByteWriter w;
    w.raw(body).u32(0xFFFFFFFF).text("p{}", 3);
    SkinTooltipObject tip;
    LoadBody(tip, w.bytes, 18);
    EXPECT_EQ(tip.mStyleSheet, "p{}");
    EXPECT_EQ(tip.mStyleSheet.c_str()[3], 0);
}

TEST(SkinRecords, WindowRecordsDefaultPartsTileTheirDesignWindow)
{
    // Nine parts of a 276 x 160 window, row by row, sharing their edges.
    SkinFrameWndObject frame;
    auto const& p = frame.mPartRects;
    int area = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        SkinRect const& r = p[i];
        EXPECT_FALSE(r.IsEmpty()) << i;
        area += r.Width() * r.Height();
        if (i % 3 != 0) {
            EXPECT_EQ(r.left, p[i - 1].right) << i;
            EXPECT_EQ(r.top, p[i - 1].top) << i;
        }
        if (i >= 3) {
            EXPECT_EQ(r.top, p[i - 3].bottom) << i;
        }
    }
    EXPECT_EQ(area, 276 * 160);
    EXPECT_EQ(p[0], (SkinRect{0, 0, 86, 30}));
    EXPECT_EQ(p[4], (SkinRect{10, 30, 266, 148}));
    EXPECT_EQ(p[8], (SkinRect{173, 148, 276, 160}));
    SkinPopupMenuObject menu;
    EXPECT_EQ(menu.mPartRects[5], p[5]);
}

namespace {

// A text style as files store it: offset, colour, flags, shadow colour, shadow flag, format.
void TextStyle(ByteWriter& w, std::uint32_t offset, std::uint32_t format)
{
    w.u32(offset).u8(1).u8(2).u8(3).u8(0xFF).u8(4).u8(5).u8(6).u8(1).u32(format);
}

void ExpectColour(std::uint8_t const (&bytes)[3], int sysColor, char const* what)
{
    SkinColor const c = SkinGetSysColor(sysColor);
    EXPECT_EQ(SkinRgb(bytes[0], bytes[1], bytes[2]), c) << what;
}

}  // namespace

TEST(SkinRecords, TextStylesOfFilesBefore19TakeTheSystemColours)
{
    for (int minor : {8, 9}) {
        // A Static record: the control part at this version, then u32, the text style, a name.
        Bytes const control = ControlBody(minor, 0);
        ByteWriter w;
        w.raw(control).u32(1);
        TextStyle(w, 0x0101, 0x25);
        w.text("", 51);
        SkinStaticObject st;
        EXPECT_EQ(LoadBody(st, w.bytes, minor), w.size());
        EXPECT_EQ(st.mText.offset, 0x0101u) << minor;  // kept as stored
        EXPECT_EQ(st.mText.format, 0x25u) << minor;
        EXPECT_EQ(st.mText.shadow, 1u) << minor;
        if (minor == 8) {
            ExpectColour(st.mText.color, kSkinColorBtnText, "static text");
            ExpectColour(st.mText.shadowColor, kSkinColorBtnShadow, "static shadow");
        } else {
            EXPECT_EQ(SkinRgb(st.mText.color[0], st.mText.color[1], st.mText.color[2]), SkinRgb(1, 2, 3));
            EXPECT_EQ(SkinRgb(st.mText.shadowColor[0], st.mText.shadowColor[1], st.mText.shadowColor[2]), SkinRgb(4, 5, 6));
        }
    }

    // A Button record at 1.8: the disabled state takes the grey text.
    ByteWriter w;
    w.raw(ControlBody(8, 0));
    for (int state = 0; state < 6; ++state) {
        w.zeros(88);
        TextStyle(w, 0, 0x8004);
        w.zeros(16);
    }
    w.text("", 50).u32(0).u32(0);
    SkinButtonObject button;
    EXPECT_EQ(LoadBody(button, w.bytes, 8), w.size());
    ExpectColour(button.mStates[0].text.color, kSkinColorBtnText, "button normal");
    ExpectColour(button.mStates[5].text.color, kSkinColorGrayText, "button disabled");

    // A 1.8 file's saved records carry the rebuilt colours into the 1.18 layout.
    SkinMemoryStream out;
    ASSERT_TRUE(button.Save(out));
    SkinButtonObject again;
    SkinMemoryStream in;
    in.Assign(out.Data(), out.Size());
    SkinReadContext ctx{in, 18};
    again.Load(ctx);
    ExpectColour(again.mStates[5].text.color, kSkinColorGrayText, "saved disabled");
}
