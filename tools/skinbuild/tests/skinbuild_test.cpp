// The skin builder: description -> skin -> dump -> skin gives the same bytes; each refusal; and
// the default skin loads with every reference resolved.
#include "image/dibimage.h"
#include "skindescription.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string const kDir = SKINBUILD_TEST_DIR;

// Writes two small images the descriptions below use.
void WriteImages()
{
    std::filesystem::create_directories(kDir);
    WriteFileBytes(kDir + "/pic.bmp", Bmp24(20, 10, 3));
    WriteFileBytes(kDir + "/other.bmp", Bmp24(4, 4, 5));
}

std::string const kGood = R"(skin "tests"
image "pic" "pic.bmp"
end
image "other" "other.bmp"
end
voice "click"
end
object FrameWnd "MainFrame"
  Active1 "pic" 0 0 20 5 2
  Font.Face "DejaVu Sans"
  Caption.Color #FF8000
  object Button "OK"
    ControlId 1
    Normal.Image "pic" 0 0 20 10 1 2 2 2 2
  end
  menubar "Bar"
    Value5 7
  end
end
object 100 "Splitter"
  property 2 "BGColor" "" hex:c0c0c000 hex:
  property 1 "Blob" "x" hex:0102 hex:414200
end
object Tooltip "Tooltip"
  StyleSheet "p { color: red; } \"quoted\""
end
)";

bool Build(std::string const& text, std::vector<std::uint8_t>& container, std::string& error)
{
    SkinDataManager skin;
    return ReadSkinDescription(text, kDir, skin, error) && BuildSkinContainer(skin, container, error);
}

}  // namespace

TEST(SkinBuild, DescriptionToSkinToDumpToSkinIsByteIdentical)
{
    WriteImages();
    std::vector<std::uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(Build(kGood, first, error)) << error;

    SkinMemoryStream packed;
    packed.Assign(first.data(), first.size());
    SkinDataManager loaded;
    ASSERT_TRUE(loaded.Load(packed));
    auto* button = static_cast<SkinButtonObject*>(loaded.FindObject("OK"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mControlId, 1u);
    EXPECT_EQ(button->mStates[0].image.margins, (SkinRect{2, 2, 2, 2}));
    auto* frame = static_cast<SkinFrameWndObject*>(loaded.FindObject("MainFrame"));
    EXPECT_STREQ(frame->mMenuBar.Name(), "Bar");
    EXPECT_EQ(frame->mMenuBar.mValue5, 7u);
    EXPECT_EQ(frame->mCaption.color[0], 0xFF);
    EXPECT_EQ(frame->mCaption.color[1], 0x80);
    std::uint32_t color = 0, size = 4;
    EXPECT_TRUE(loaded.FindObject("Splitter")->QueryProperty("BGColor", 2, &color, size));
    EXPECT_EQ(color, 0x00C0C0C0u);
    EXPECT_EQ(static_cast<SkinTooltipObject*>(loaded.FindObject("Tooltip"))->mStyleSheet, "p { color: red; } \"quoted\"");

    std::string const dumpDir = kDir + "/dump";
    std::filesystem::create_directories(dumpDir);
    std::string text;
    ASSERT_TRUE(WriteSkinDescription(loaded, dumpDir, text, error)) << error;
    SkinDataManager again;
    ASSERT_TRUE(ReadSkinDescription(text, dumpDir, again, error)) << error << "\n" << text;
    ASSERT_TRUE(BuildSkinContainer(again, second, error)) << error;
    EXPECT_EQ(first, second) << text;
}

TEST(SkinBuild, RefusesWhatTheReaderCouldNotReadBack)
{
    WriteImages();
    std::string const longName(51, 'n');
    struct Case {
        char const* what;
        std::string text;
        char const* message;
    };
    Case const cases[] = {
        {"child of type 22", "object FrameWnd \"F\"\n  object 22 \"A\"\n  end\nend\n", "cannot be read as a child"},
        {"top-level CaptionButton", "object CaptionButton \"C\"\nend\n", "cannot be read at the top level"},
        {"name over 50 bytes", "object Static \"" + longName + "\"\nend\n", "name over 50 bytes"},
        {"name not ASCII", "object Static \"Gr\xc3\xb6\xc3\x9f" "e\"\nend\n", "not ASCII"},
        {"namesakes at the top", "object Static \"S\"\nend\nobject Button \"S\"\nend\n", "two objects named S"},
        {"namesakes among children", "object FrameWnd \"F\"\n  object Static \"S\"\n  end\n  object Edit \"S\"\n  end\nend\n",
         "two children named S"},
        {"missing image file", "image \"gone\" \"gone.bmp\"\nend\n", "image file not found"},
        {"reference to a missing image", "object Static \"S\"\n  Background \"nope\" 0 0 1 1 0 0 0 0 0\nend\n", "no image named"},
        {"rectangle outside its image", "image \"pic\" \"pic.bmp\"\nend\nobject Static \"S\"\n  Background \"pic\" 0 0 21 10 0 0 0 0 0\nend\n",
         "outside image"},
        {"margins wider than the source", "image \"pic\" \"pic.bmp\"\nend\nobject Static \"S\"\n  Background \"pic\" 0 0 10 10 0 6 0 5 0\nend\n",
         "margins"},
        {"unknown field", "object Static \"S\"\n  Colour1 #000000\nend\n", "unknown field Colour1"},
        {"text longer than its field", "object Static \"S\"\n  Name3 \"" + std::string(51, 'x') + "\"\nend\n", "longer than its field"},
        {"block without end", "object Static \"S\"\n", "block without end"},
    };
    for (Case const& c : cases) {
        std::vector<std::uint8_t> container;
        std::string error;
        EXPECT_FALSE(Build(c.text, container, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SkinBuild, DefaultSkinLoadsWithEveryReferenceResolved)
{
    SkinDataManager skin;
    ASSERT_TRUE(skin.LoadFromFile(SKINBUILD_DEFAULT_SKIN)) << skin.ErrorCode();
    EXPECT_EQ(skin.Minor(), 18);
    std::string error;
    EXPECT_TRUE(CheckSkinReferences(skin, error)) << error;
    for (char const* name : {"Application", "MainFrame", "Dialog", "HotKeyDialog", "ScrollBar", "PopupMenu", "Tooltip",
                             "SysColorTable", "Splitter", "LeftLanguageRadio", "LanguageSelector", "HotKeyLanguageSelector"})
        EXPECT_NE(skin.FindObject(name), nullptr) << name;
    // A record for each control type of the class map.
    for (std::uint32_t type : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 23u, 24u, 26u, 27u, 28u, 29u, 30u, 31u,
                               35u, 36u, 37u, 40u})
        EXPECT_NE(skin.FindObjectByType(type), nullptr) << type;
    auto* dialog = skin.FindObject("Dialog");
    EXPECT_NE(dialog->FindChild("CloseButton"), nullptr);
    EXPECT_NE(dialog->FindChild("Caption"), nullptr);
    for (char const* property : {"BGColor", "Highlight", "Shadow"}) {
        std::uint32_t value = 0, size = 4;
        EXPECT_TRUE(skin.FindObject("Splitter")->QueryProperty(property, 2, &value, size)) << property;
    }
    std::vector<std::string> const images{"button", "calendar",       "captionbuttons", "checks",    "frame", "frame_inactive",
                                          "menu",   "panel",          "ranges",         "scrollbar", "views"};
    std::vector<std::string> names;
    for (auto const& image : skin.Images()) names.push_back(image.first);  // a map: in order
    EXPECT_EQ(names, images) << "every image the description names, and no other";
    for (auto const& image : skin.Images()) EXPECT_NE(image.second->mImage, nullptr) << image.first;
    EXPECT_TRUE(skin.FindImage("button")->HasAlpha());
}
