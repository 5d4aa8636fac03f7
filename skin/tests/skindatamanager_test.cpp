// The container, the header and the payload as the manager reads them, from bytes made without
// our writer; lookups; and hostile files, each refused or read quickly and cleanly.
#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"

#include <gtest/gtest.h>

namespace {

SkinMemoryStream StreamOf(Bytes const& bytes)
{
    SkinMemoryStream s;
    s.Assign(bytes.data(), bytes.size());
    return s;
}

// A record of `type` with defaults, saved, under `name`.
Bytes Record(std::uint32_t type, char const* name)
{
    auto record = SkinCreateRecord(type);
    record->SetName(name);
    SkinMemoryStream out;
    record->SaveRecord(out);
    return Bytes(out.Data(), out.Data() + out.Size());
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (Bytes const& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Loads a container; the error code (0 on success).
std::uint32_t LoadContainer(SkinDataManager& m, Bytes const& container)
{
    bool const ok = m.Load(StreamOf(container));
    EXPECT_EQ(ok, m.ErrorCode() == 0);
    return m.ErrorCode();
}

}  // namespace

TEST(SkinContainer, StatedSizeMustMatchTheUnpackedLength)
{
    Bytes const payload = MakePayload(18, 0, {});
    for (std::int64_t delta : {-1, 1}) {
        SkinDataManager m;
        EXPECT_EQ(LoadContainer(m, MakeContainer(payload, delta)), 5u) << delta;
    }
    SkinDataManager m;
    EXPECT_EQ(LoadContainer(m, MakeContainer(payload)), 0u);
}

TEST(SkinContainer, RefusesShortAndOversizedClaimsBeforeAllocating)
{
    struct Case {
        char const* what;
        Bytes bytes;
    };
    Bytes huge = MakeContainer(MakePayload(18, 0, {}));
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
    Bytes tooExpanded = MakeContainer(MakePayload(18, 0, {}));
    std::uint32_t const claim = 300 * static_cast<std::uint32_t>(tooExpanded.size() - 4);
    tooExpanded[0] = static_cast<std::uint8_t>(claim), tooExpanded[1] = static_cast<std::uint8_t>(claim >> 8);
    tooExpanded[2] = static_cast<std::uint8_t>(claim >> 16), tooExpanded[3] = 0;
    Case const cases[] = {
        {"empty", {}},
        {"three bytes", {1, 0, 0}},
        {"stated size 0xFFFFFFFF", huge},
        {"more than 256 times the packed size", tooExpanded},
        {"garbage block", {16, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (Case const& c : cases) {
        SkinDataManager m;
        EXPECT_EQ(LoadContainer(m, c.bytes), 5u) << c.what;
    }
}

TEST(SkinHeader, ShortHeaderAndWrongMagicOrVersionAreRefused)
{
    Bytes shortHeader = MakeHeader(1, 18, 0);
    shortHeader.pop_back();
    Bytes magic19 = MakeHeader(1, 18, 0);
    magic19[18] = 'X';
    Bytes magic20 = MakeHeader(1, 18, 0);
    magic20[19] = 'X';  // only 19 bytes are compared
    struct Case {
        char const* what;
        Bytes payload;
        std::uint32_t error;
    };
    Case const cases[] = {
        {"187 bytes", shortHeader, 6},
        {"19th magic byte", Concat({magic19, Bytes(8, 0)}), 7},
        {"20th magic byte", Concat({magic20, Bytes(8, 0)}), 0},
        {"1.19", MakePayload(19, 0, {}), 7},
        {"2.0", Concat({MakeHeader(2, 0, 0), Bytes(8, 0)}), 7},
        {"1.0", MakePayload(0, 0, {}), 0},
        {"1.18", MakePayload(18, 0, {}), 0},
    };
    for (Case const& c : cases) {
        SkinDataManager m;
        EXPECT_EQ(LoadContainer(m, MakeContainer(c.payload)), c.error) << c.what;
    }
}

TEST(SkinDataManager, SkippedTopLevelIdsAreConsumedAloneAndCounted)
{
    // Ids 3 (CaptionButton) and 22 (Area) have no top-level class: only the id is consumed, and
    // each counts as one of the records.
    Bytes const records = Concat({ByteWriter().u32(3).bytes, Record(14, "First"), ByteWriter().u32(22).bytes,
                                  Record(4, "Second")});
    SkinDataManager m;
    ASSERT_EQ(LoadContainer(m, MakeContainer(MakePayload(18, 4, records))), 0u);
    EXPECT_EQ(m.Objects().size(), 2u);
    ASSERT_NE(m.FindObject("Second"), nullptr);
    EXPECT_EQ(m.FindObject("Second")->TypeId(), 4u);

    // Counted: with a count of 3 the second button is never read.
    SkinDataManager three;
    ASSERT_EQ(LoadContainer(three, MakeContainer(MakePayload(18, 3, records, {}))), 0u);
    EXPECT_EQ(three.FindObject("Second"), nullptr);
}

TEST(SkinDataManager, LaterNamesakeWinsAndEarlierRecordsStayOwned)
{
    auto table = SkinSysColorTableObject();
    Bytes const records = Concat({Record(44, "Colors"), Record(14, "Colors")});
    SkinDataManager m;
    ASSERT_EQ(LoadContainer(m, MakeContainer(MakePayload(18, 2, records))), 0u);
    EXPECT_EQ(m.FindObject("Colors")->TypeId(), 14u);
    // The table pushed out of the index is still the manager's, and still alive.
    ASSERT_NE(m.SysColorTable(), nullptr);
    EXPECT_EQ(m.SysColorTable()->TypeId(), 44u);
}

TEST(SkinDataManager, FindObjectByTypeUsesTheTypeNameThenTheFirstOfTheType)
{
    Bytes const records = Concat({Record(12, "B-bar"), Record(12, "A-bar"), Record(23, "Tools")});
    SkinDataManager m;
    ASSERT_EQ(LoadContainer(m, MakeContainer(MakePayload(18, 3, records))), 0u);
    EXPECT_STREQ(m.FindObjectByType(12)->Name(), "A-bar");  // first in name order
    EXPECT_STREQ(m.FindObjectByType(24)->Name(), "Tools");  // 24 is looked up as 23
    EXPECT_EQ(m.FindObjectByType(14), nullptr);

    Bytes const named = Concat({Record(12, "A-bar"), Record(12, "ScrollBar")});
    SkinDataManager n;
    ASSERT_EQ(LoadContainer(n, MakeContainer(MakePayload(18, 2, named))), 0u);
    EXPECT_STREQ(n.FindObjectByType(12)->Name(), "ScrollBar");
}

TEST(SkinDataManager, FindObjectSearchesChildrenThenImagesThenVoices)
{
    auto frame = std::make_unique<SkinFrameWndObject>();
    frame->SetName("MainFrame");
    auto button = std::make_unique<SkinButtonObject>();
    button->SetName("OK");
    frame->AddChild(std::move(button));
    SkinMemoryStream rec;
    frame->SaveRecord(rec);
    ByteWriter tail;
    tail.u32(1).u32(18);
    CommonPart(tail, "Pic", 18);
    Bytes const bmp = Bmp24(2, 2, 1);
    tail.u32(static_cast<std::uint32_t>(bmp.size())).u32(1).raw(bmp);
    tail.u32(1).u32(19);
    CommonPart(tail, "Click", 18);

    SkinDataManager m;
    ASSERT_EQ(LoadContainer(m, MakeContainer(MakePayload(18, 1, Bytes(rec.Data(), rec.Data() + rec.Size()), tail.bytes))), 0u);
    ASSERT_NE(m.FindObject("OK"), nullptr);
    EXPECT_EQ(m.FindObject("OK")->TypeId(), 4u);
    EXPECT_EQ(m.FindObject("Pic")->TypeId(), 18u);
    EXPECT_EQ(m.FindObject("Click")->TypeId(), 19u);
    ASSERT_NE(m.FindImage("Pic"), nullptr);
    EXPECT_EQ(m.FindImage("Pic")->Width(), 2);
    EXPECT_EQ(m.FindObject(nullptr), nullptr);
    EXPECT_EQ(m.FindObject("Nothing"), nullptr);
}

TEST(SkinDataManager, FailedLoadLeavesTheLoadedSkinAsItWas)
{
    SkinDataManager m;
    ASSERT_EQ(LoadContainer(m, MakeContainer(MakePayload(7, 1, Record(14, "Label")))), 0u);
    skinFileVersion = SkinFileVersion{1, 7};
    EXPECT_EQ(LoadContainer(m, MakeContainer(MakePayload(19, 0, {}))), 7u);
    EXPECT_EQ(m.Minor(), 7);
    EXPECT_NE(m.FindObject("Label"), nullptr);
    EXPECT_EQ(skinFileVersion.minor, 7);
    skinFileVersion = SkinFileVersion{};
}

TEST(SkinDataManager, HostileFilesEndQuickly)
{
    struct Case {
        char const* what;
        Bytes payload;
    };
    // A child count of 0x7FFFFFFF as the last bytes.
    ByteWriter endless;
    CommonPart(endless, "Many", 18, 0x7FFFFFFF);
    // 100,000 nested children, each a Static with one child.
    ByteWriter nested;
    for (int i = 0; i < 100000; ++i) {
        if (i) nested.u32(14);
        CommonPart(nested, "n", 18, 1);
    }
    // Every length 0xFFFFFFFF.
    ByteWriter lengths;
    lengths.u32(42);
    CommonPart(lengths, "Tip", 18);
    lengths.fill(1862 - 146 + 12, 0).u32(0xFFFFFFFF);
    // An unterminated name filling its field.
    ByteWriter unterminated;
    unterminated.u32(14).fill(51, 'A').fill(400, 0x41);
    Case const cases[] = {
        {"child count 0x7FFFFFFF at the end", MakePayload(18, 1, Concat({ByteWriter().u32(14).bytes, endless.bytes}), {})},
        {"100,000 nested children", MakePayload(18, 1, Concat({ByteWriter().u32(14).bytes, nested.bytes}), {})},
        {"top-level count 0x7FFFFFFF", MakePayload(18, 0x7FFFFFFF, {}, {})},
        {"image count 0x7FFFFFFF", MakePayload(18, 0, {}, ByteWriter().u32(0x7FFFFFFF).u32(18).bytes)},
        {"lengths 0xFFFFFFFF", MakePayload(18, 1, lengths.bytes, ByteWriter().u32(1).u32(18).text("img", 51).zeros(72).u32(0xFFFFFFFF).u32(1).bytes)},
        {"unterminated name", MakePayload(18, 1, unterminated.bytes)},
    };
    for (Case const& c : cases) {
        SkinDataManager m;
        EXPECT_EQ(LoadContainer(m, MakeContainer(c.payload)), 0u) << c.what;
        for (auto const& entry : m.Objects()) EXPECT_LE(entry.first.size(), 50u) << c.what;
    }
}
