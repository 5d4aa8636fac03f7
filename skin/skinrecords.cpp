#include "skinrecords.h"

#include "image/dibimage.h"
#include "skinlink.h"
#include "skinsyscolor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Names like "Active3" for arrays of fields.
struct IndexedName {
    char text[32];
    IndexedName(char const* base, std::size_t i) { std::snprintf(text, sizeof text, "%s%zu", base, i); }
};

SkinFontBlock ControlFont()
{
    SkinFontBlock f = SkinFontBlock::Make("MS Sans Serif", -12, 400);
    f.font.outPrecision = 3;
    f.font.clipPrecision = 2;
    f.font.quality = 1;
    return f;
}

}  // namespace

// ---- window records

SkinWindowObject::SkinWindowObject(std::uint32_t typeId)
    : SkinObject(typeId), mFont(SkinFontBlock::Make("Arial", -12, 400)), mCaption(SkinTextStyle::Defaults())
{
    // A window designed 276 x 160: a 30-pixel caption row cut at 86 and 173, 10-pixel side
    // borders and a 12-pixel bottom row cut like the caption row.
    mPartRects = {{
        SkinRect{0, 0, 86, 30}, SkinRect{86, 0, 173, 30}, SkinRect{173, 0, 276, 30},
        SkinRect{0, 30, 10, 148}, SkinRect{10, 30, 266, 148}, SkinRect{266, 30, 276, 148},
        SkinRect{0, 148, 86, 160}, SkinRect{86, 148, 173, 160}, SkinRect{173, 148, 276, 160},
    }};
}

SkinWindowObject::~SkinWindowObject()
{
    SkinFreeWindowParts(*this);
}

void SkinWindowObject::VisitFields(SkinFieldVisitor& v)
{
    for (std::size_t i = 0; i < 9; ++i) v.ImageRef(IndexedName("Active", i).text, mParts[i]);
    for (std::size_t i = 0; i < 9; ++i) v.ImageRef(IndexedName("Inactive", i).text, mParts[9 + i]);
    for (std::size_t i = 0; i < 9; ++i) v.Rect(IndexedName("PartRect", i).text, mPartRects[i]);
    VisitFont(v, "Font", mFont);
    v.U32("Value4", mValue4);
    v.U32("Value5", mValue5);
    v.Color("FrameActive", mFrameActive);
    v.Color("FrameInactive", mFrameInactive);
    v.Color("ClientFill", mClientFill);
    VisitTextStyle(v, "Caption", mCaption, 3);
    v.FramedRef("IconicActive", mIconicActive, 13);
    v.FramedRef("IconicInactive", mIconicInactive, 13);
    if (SkinReadsBeforeMinor9(v)) SkinRebuildTextStyle(mCaption, kSkinColorCaptionText);
}

void SkinWindowObject::AfterLoad()
{
    SkinObject::AfterLoad();
    SkinFreeWindowParts(*this);
}

void SkinWindowObject::Link()
{
    SkinObject::Link();
    SkinFreeWindowParts(*this);
    SkinLinkWindowParts(*this);
}

SkinFramePartObject::SkinFramePartObject(std::uint32_t typeId) : SkinObject(typeId)
{
    mRect = SkinRect{1, 1, 21, 21};
}

void SkinFramePartObject::VisitFields(SkinFieldVisitor& v)
{
    v.ImageRef("Image", mImage);
    v.Legacy(16, 0, 7);
    v.U32("Value4", mValue4);
    v.U32("Value5", mValue5);
    v.U32("Value6", mValue6, 11);
    v.Text("Name3", mName3, sizeof mName3, 11);
}

SkinMenuBarObject::SkinMenuBarObject() : SkinFramePartObject(20), mFont(SkinFontBlock::Make("Arial", -12, 400)) {}

void SkinMenuBarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinFramePartObject::VisitFields(v);
    VisitFont(v, "Font", mFont);
    v.Rect("Rect1", mRect1);
    v.Rect("Rect2", mRect2);
    v.Rect("Rect3", mRect3);
    v.U32("Value7", mValue7);
    v.FramedRef("Image1", mImage1);
    v.Rect("Rect4", mRect4);
    v.U32("Value8", mValue8);
    v.FramedRef("Image2", mImage2);
    for (std::size_t i = 0; i < mImages.size(); ++i) v.ImageRef(IndexedName("Item", i).text, mImages[i], 2);
    v.FramedRef("Image3", mImage3, 3);
}

SkinFrameWndObject::SkinFrameWndObject() : SkinWindowObject(1) {}

void SkinFrameWndObject::VisitFields(SkinFieldVisitor& v)
{
    SkinWindowObject::VisitFields(v);
    v.SubRecord("MenuBar", 20, mMenuBar);
    v.U32("Value6", mValue6, 6);
    v.ImageRef("Image6", mImage6, 6);
}

void SkinFrameWndObject::AfterLoad()
{
    SkinWindowObject::AfterLoad();
    mMenuBar.AfterLoad();
}

void SkinFrameWndObject::Link()
{
    SkinWindowObject::Link();
    mMenuBar.Link();
}

SkinPopupMenuObject::SkinPopupMenuObject() : SkinWindowObject(17)
{
    mFrameActive = 0xE2B61D;
}

void SkinPopupMenuObject::VisitFields(SkinFieldVisitor& v)
{
    SkinWindowObject::VisitFields(v);
    VisitTextStyle(v, "Normal", mNormal);
    VisitTextStyle(v, "Disabled", mDisabled);
    VisitTextStyle(v, "Hot", mHot);
    v.U32("Value6", mValue6);
    v.U32("Value7", mValue7);
    v.FramedRef("Image1", mImage1);
    v.FramedRef("Image2", mImage2);
    v.ImageRef("Image3", mImage3);
    v.ImageRef("Image4", mImage4, 3);
    if (SkinReadsBeforeMinor9(v)) {
        SkinRebuildTextStyle(mNormal, kSkinColorMenuText);
        SkinRebuildTextStyle(mDisabled, kSkinColorGrayText);
        SkinRebuildTextStyle(mHot, kSkinColorHighlightText);
    }
}

SkinTooltipObject::SkinTooltipObject() : SkinWindowObject(42) {}

void SkinTooltipObject::VisitFields(SkinFieldVisitor& v)
{
    SkinWindowObject::VisitFields(v);
    v.U32("Value6", mValue6);
    v.U32("Value7", mValue7);
    v.U32("Value8", mValue8);
    v.LongText("StyleSheet", mStyleSheet);
}

SkinShapeWndObject::SkinShapeWndObject() : SkinObject(2) {}

void SkinShapeWndObject::VisitFields(SkinFieldVisitor& v)
{
    v.ImageRef("Image", mImage);
    v.Rect("Rect1", mRect1);
    v.Rect("Rect2", mRect2);
    v.U8("Value4", mValue4);
    v.U32("Value5", mValue5);
    v.U32("Value6", mValue6);
}

SkinCaptionButtonObject::SkinCaptionButtonObject() : SkinFramePartObject(3) {}

void SkinCaptionButtonObject::VisitFields(SkinFieldVisitor& v)
{
    SkinFramePartObject::VisitFields(v);
    v.ImageRef("Hover", mHover);
    v.ImageRef("Pressed", mPressed);
    v.ImageRef("Disabled", mDisabled);
    v.U32("Kind", mKind);
    v.U32("Value7", mValue7);
}

SkinCaptionStaticObject::SkinCaptionStaticObject()
    : SkinFramePartObject(38), mFont(SkinFontBlock::Make("Arial", -12, 400)), mText(SkinTextStyle::Defaults())
{
}

void SkinCaptionStaticObject::VisitFields(SkinFieldVisitor& v)
{
    SkinFramePartObject::VisitFields(v);
    v.U32("Value7", mValue7);
    v.Bytes("Reserved", mReserved, sizeof mReserved);
    v.U32("CombineMode", mCombineMode);
    VisitFont(v, "Font", mFont);
    VisitTextStyle(v, "Text", mText);
    v.Text("FixedText", mFixedText, sizeof mFixedText);
    v.U32("VAlign", mVAlign);
    v.U32("HAlign", mHAlign);
}

// ---- control records

SkinControlObject::SkinControlObject(std::uint32_t typeId) : SkinObject(typeId), mFont(ControlFont()) {}

SkinControlObject::~SkinControlObject()
{
    SkinFreeControlFont(*this);
}

void SkinControlObject::VisitFields(SkinFieldVisitor& v)
{
    VisitFont(v, "Font", mFont);
    v.FramedRef("Background", mBackground);
    // Files of 1.4 to 1.7 hold a rectangle here that later versions dropped; the record's
    // rectangle stays at its default.
    v.Legacy(16, 4, 7);
    v.U32("ControlId", mControlId, 6);
    if (v.ReadingMinor() == 6) mControlId = 0;  // 1.6 files store a control id nobody used
    v.U32("Value4", mValue4, 8);
    v.U32("Value5", mValue5, 10);
    v.Bytes("Reserved", mReserved, sizeof mReserved, 18);
}

void SkinControlObject::AfterLoad()
{
    SkinObject::AfterLoad();
    SkinFreeControlFont(*this);
}

void SkinControlObject::Link()
{
    SkinObject::Link();
    SkinFreeControlFont(*this);
    SkinLinkControlFont(*this);
}

SkinButtonObject::SkinButtonObject() : SkinControlObject(4)
{
    for (auto& s : mStates) s.text = SkinTextStyle::Defaults();
}

void SkinButtonObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    static char const* const kNames[6] = {"Normal", "Pressed", "Default", "Focused", "Hot", "Disabled"};
    for (std::size_t i = 0; i < 6; ++i) VisitImageSet(v, kNames[i], mStates[i]);
    v.Text("Name3", mName3, sizeof mName3);
    v.U32("Value6", mValue6);
    v.U32("Value7", mValue7);
    if (SkinReadsBeforeMinor9(v)) {
        for (std::size_t i = 0; i < 6; ++i)
            SkinRebuildTextStyle(mStates[i].text, i == 5 ? kSkinColorGrayText : kSkinColorBtnText);
    }
}

SkinCheckBoxObject::SkinCheckBoxObject(std::uint32_t typeId) : SkinControlObject(typeId) {}

void SkinCheckBoxObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        v.Enter(IndexedName("State", i).text);
        v.ImageRef("Check", mStates[i].check);
        v.FramedRef("Image", mStates[i].image);
        VisitTextStyle(v, "Text", mStates[i].text);
        v.Bytes("Reserved", mStates[i].reserved, sizeof mStates[i].reserved);
        v.Leave();
    }
    v.Text("Name3", mName3, sizeof mName3);
    v.U32("Value6", mValue6);
    v.Text("ButtonName", mButtonName, sizeof mButtonName, 17);
    if (SkinReadsBeforeMinor9(v)) {
        // States 2 to 4 are the disabled ones (disabled, disabled-unchecked, disabled-checked).
        for (std::size_t i = 0; i < mStates.size(); ++i)
            SkinRebuildTextStyle(mStates[i].text, i >= 2 && i <= 4 ? kSkinColorGrayText : kSkinColorBtnText);
    }
}

SkinComboBoxObject::SkinComboBoxObject(std::uint32_t typeId)
    : SkinControlObject(typeId),
      mHighlight(SkinGetSysColor(kSkinColorHighlight)),
      mHighlightText(SkinGetSysColor(kSkinColorHighlightText)),
      mBtnFace(SkinGetSysColor(kSkinColorBtnFace)),
      mGrayText(SkinGetSysColor(kSkinColorGrayText))
{
    mColor1 = SkinGetSysColor(kSkinColorWindow);
    mColor2 = SkinGetSysColor(kSkinColorWindowText);
}

void SkinComboBoxObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mImages.size(); ++i) v.FramedRef(IndexedName("Image", i).text, mImages[i]);
    // The file's order is not the order of the fields' roles.
    v.Color("Highlight", mHighlight);
    v.Color("BtnFace", mBtnFace, 11);
    v.Color("GrayText", mGrayText, 11);
    v.Color("HighlightText", mHighlightText, 11);
}

SkinScrollControlObject::SkinScrollControlObject(std::uint32_t typeId) : SkinControlObject(typeId)
{
    mColor1 = SkinGetSysColor(kSkinColorWindow);
    mColor2 = SkinGetSysColor(kSkinColorWindowText);
    mValue = SkinGetSysColor(kSkinColorBtnFace);
}

void SkinScrollControlObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.ImageRef("Border", mBorder);
}

SkinGroupBoxObject::SkinGroupBoxObject() : SkinControlObject(8) {}

void SkinGroupBoxObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.FramedRef("Frame", mFrame);
    v.U32("Value6", mValue6);
    VisitTextStyle(v, "Caption", mCaption);
    v.U32("Value7", mValue7);
    if (SkinReadsBeforeMinor9(v)) SkinRebuildTextStyle(mCaption, kSkinColorBtnText);
}

SkinProgressBarObject::SkinProgressBarObject() : SkinControlObject(10) {}

void SkinProgressBarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.FramedRef("Bar", mBar);
    v.U32("Value6", mValue6);
    v.U32("Value7", mValue7);
    v.U32("Value8", mValue8);
}

SkinScrollBarObject::SkinScrollBarObject() : SkinControlObject(12) {}

void SkinScrollBarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    auto block = [&](std::size_t i, int since) {
        v.Enter(IndexedName("Block", i).text);
        v.ImageRef("Image1", mBlocks[i].image1, since);
        v.ImageRef("Image2", mBlocks[i].image2, since);
        v.FramedRef("Framed1", mBlocks[i].framed1, since);
        v.FramedRef("Framed2", mBlocks[i].framed2, since);
        v.Leave();
    };
    for (std::size_t i = 0; i < 4; ++i) block(i, 0);
    v.ImageRef("Border", mBorder);
    for (std::size_t i = 0; i < mValues.size(); ++i) v.U32(IndexedName("Value", 6 + i).text, mValues[i]);
    for (std::size_t i = 4; i < 8; ++i) block(i, 12);
}

SkinSliderObject::SkinSliderObject() : SkinControlObject(13) {}

void SkinSliderObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.FramedRef("Channel", mChannel);
    for (std::size_t i = 0; i < mValues.size(); ++i) v.U32(IndexedName("Value", 6 + i).text, mValues[i]);
    v.FramedRef("Thumb", mThumb);
    v.U32("Value11", mValue11, 9);
    v.FramedRef("Image3", mImage3, 9);
}

SkinStaticObject::SkinStaticObject() : SkinControlObject(14) {}

void SkinStaticObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.U32("Value6", mValue6);
    VisitTextStyle(v, "Text", mText);
    v.Text("Name3", mName3, sizeof mName3);
    v.Rect("Rect1", mRect1, 16);
    if (SkinReadsBeforeMinor9(v)) SkinRebuildTextStyle(mText, kSkinColorBtnText);
}

SkinStatusBarObject::SkinStatusBarObject() : SkinControlObject(15) {}

void SkinStatusBarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.FramedRef("Bar", mBar);
    v.ImageRef("Gripper", mGripper);
}

SkinTabObject::SkinTabObject() : SkinControlObject(16) {}

void SkinTabObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mTabs.size(); ++i) VisitImageSet(v, IndexedName("Tab", i).text, mTabs[i]);
    v.FramedRef("Pane", mPane);
    v.U32("Value6", mValue6, 9);
}

SkinToolBarObject::SkinToolBarObject(std::uint32_t typeId) : SkinControlObject(typeId) {}

void SkinToolBarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    if (mTypeId == 24) return;  // a ControlBar record has no fields of its own
    for (std::size_t i = 0; i < mImages.size(); ++i) v.FramedRef(IndexedName("Image", i).text, mImages[i]);
}

SkinApplicationObject::SkinApplicationObject() : SkinObject(25)
{
    mValue = 0xFF00FF;
}

void SkinApplicationObject::VisitFields(SkinFieldVisitor& v)
{
    v.Text("Text1", mText1, sizeof mText1);
    v.Text("Text2", mText2, sizeof mText2);
    v.Text("Text3", mText3, sizeof mText3);
    v.U32("Regions", mRegions);
    v.Text("Text4", mText4, sizeof mText4, 4);
    v.Text("Text5", mText5, sizeof mText5, 4);
}

SkinSpinObject::SkinSpinObject() : SkinControlObject(27) {}

void SkinSpinObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mBlocks.size(); ++i) {
        int const since = i < 4 ? 0 : 13;
        v.Enter(IndexedName("Block", i).text);
        v.ImageRef("Image1", mBlocks[i][0], since);
        v.ImageRef("Image2", mBlocks[i][1], since);
        v.Leave();
    }
}

SkinTreeViewObject::SkinTreeViewObject() : SkinScrollControlObject(29) {}

void SkinTreeViewObject::VisitFields(SkinFieldVisitor& v)
{
    SkinScrollControlObject::VisitFields(v);
    v.FramedRef("Image1", mImage1, 12);
    v.FramedRef("Image2", mImage2, 12);
    v.U32("Value6", mValue6, 12);
    v.U32("Value7", mValue7, 12);
    VisitTextStyle(v, "Text1", mText1, 12);
    VisitTextStyle(v, "Text2", mText2, 12);
    for (std::size_t i = 0; i < mGlyphs.size(); ++i) v.ImageRef(IndexedName("Glyph", i).text, mGlyphs[i], 15);
    v.U32("Value8", mValue8, 15);
}

SkinDateTimeObject::SkinDateTimeObject() : SkinControlObject(31), mFill(SkinGetSysColor(kSkinColorBtnFace))
{
    mColor1 = SkinGetSysColor(kSkinColorWindow);
}

void SkinDateTimeObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mImages.size(); ++i) v.FramedRef(IndexedName("Image", i).text, mImages[i]);
    v.ImageRef("Image3", mImage4);
    v.Rect("Rect1", mRect1);
    v.ImageRef("Image4", mImage5);
    v.Rect("Rect2", mRect2);
    v.Color("Fill", mFill);
}

SkinMonthCalendarObject::SkinMonthCalendarObject()
    : SkinControlObject(35),
      mColors{{SkinGetSysColor(kSkinColorWindow), SkinGetSysColor(kSkinColorActiveCaption),
               SkinGetSysColor(kSkinColorCaptionText), SkinGetSysColor(kSkinColorGrayText)}}
{
    mColor1 = SkinGetSysColor(kSkinColorWindow);
    mColor2 = SkinGetSysColor(kSkinColorWindowText);
}

void SkinMonthCalendarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    for (std::size_t i = 0; i < mImages.size(); ++i) v.FramedRef(IndexedName("Image", i).text, mImages[i]);
    for (std::size_t i = 0; i < mColors.size(); ++i) v.Color(IndexedName("Color", i).text, mColors[i]);
}

SkinRebarObject::SkinRebarObject(std::uint32_t typeId) : SkinControlObject(typeId) {}

void SkinRebarObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    if (mTypeId == 37) {
        v.Rect("Rect1", mRect1);
        v.FramedRef("Image", mImage);
    } else {
        v.FramedRef("Image", mImage);
        v.Rect("Rect1", mRect1);
    }
}

SkinImageListObject::SkinImageListObject() : SkinObject(39) {}

void SkinImageListObject::VisitFields(SkinFieldVisitor& v)
{
    for (std::size_t i = 0; i < mValues.size(); ++i) v.U32(IndexedName("Value", 4 + i).text, mValues[i]);
    v.ImageRef("Image", mImage);
}

SkinAnimateObject::SkinAnimateObject() : SkinControlObject(40)
{
    SetName("AnimateCtrl32");
}

void SkinAnimateObject::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.ImageRef("Image", mImage);
}

SkinSysColorTableObject::SkinSysColorTableObject() : SkinObject(44) {}

void SkinSysColorTableObject::VisitFields(SkinFieldVisitor& v)
{
    for (std::size_t i = 0; i < mColors.size(); ++i) v.Color(IndexedName("Color", i).text, mColors[i]);
}

SkinType100Object::SkinType100Object() : SkinControlObject(100) {}

void SkinType100Object::VisitFields(SkinFieldVisitor& v)
{
    SkinControlObject::VisitFields(v);
    v.Text("Name3", mName3, sizeof mName3);
    v.Properties(mProperties);
}

SkinProperty const* SkinType100Object::FindProperty(char const* name) const
{
    if (!name) return nullptr;
    // Names compare upper-cased, at most 99 characters of them.
    auto same = [](char const* a, char const* b) {
        for (int i = 0; i < 99; ++i) {
            int const ca = std::toupper(static_cast<unsigned char>(a[i]));
            int const cb = std::toupper(static_cast<unsigned char>(b[i]));
            if (ca != cb) return false;
            if (ca == 0) return true;
        }
        return true;
    };
    for (SkinProperty const& p : mProperties) {
        if (same(p.name, name)) return &p;
    }
    return nullptr;
}

SkinImageObject::SkinImageObject() : SkinObject(18) {}
SkinImageObject::~SkinImageObject() = default;

void SkinImageObject::VisitFields(SkinFieldVisitor& v)
{
    v.ImageData(mFormat, mData);
}

bool SkinImageObject::Decode()
{
    auto image = std::make_unique<DibImage>(0);
    std::uint32_t const type = mFormat == 1 || mFormat == 2 ? mFormat : 0;
    if (!image->Decode(mData.data(), mData.size(), type)) return false;
    mImage = std::move(image);
    return true;
}

// ---- the type table and the factory

char const* SkinTypeName(std::uint32_t type)
{
    static char const* const kNames[45] = {
        "NONE",      "FrameWnd",     "ShapeWnd",   "CaptionButton", "Button",        "CheckBox",    "ComboBox",
        "Edit",      "GroupBox",     "ListBox",    "ProgressBar",   "Radio",         "ScrollBar",   "Slider",
        "Static",    "StatusBar",    "Tab",        "PopupMenu",     "Image",         "Voice",       "MenuBar",
        "MenuItem",  "Area",         "ToolBar",    "ControlBar",    "Application",   "ScrollControl", "Spin",
        "ListView",  "TreeView",     "RichEdit",   "DateTime",      "IPAddress",     "ComboBoxEx",  "HotKey",
        "MonthCalendar", "Rebar",    "Header",     "CaptionStatic", "ImageList",     "Animate",     "LinkWnd",
        "Tooltip",   "TooltipAnchor", "SysColorTable",
    };
    return type < 45 ? kNames[type] : nullptr;
}

std::unique_ptr<SkinObject> SkinCreateRecord(std::uint32_t type)
{
    switch (type) {
    case 1: return std::make_unique<SkinFrameWndObject>();
    case 2: return std::make_unique<SkinShapeWndObject>();
    case 3: return std::make_unique<SkinCaptionButtonObject>();
    case 4: return std::make_unique<SkinButtonObject>();
    case 5:
    case 11: return std::make_unique<SkinCheckBoxObject>(type);
    case 6:
    case 33: return std::make_unique<SkinComboBoxObject>(type);
    case 7:
    case 9:
    case 26:
    case 28:
    case 30: return std::make_unique<SkinScrollControlObject>(type);
    case 8: return std::make_unique<SkinGroupBoxObject>();
    case 10: return std::make_unique<SkinProgressBarObject>();
    case 12: return std::make_unique<SkinScrollBarObject>();
    case 13: return std::make_unique<SkinSliderObject>();
    case 14: return std::make_unique<SkinStaticObject>();
    case 15: return std::make_unique<SkinStatusBarObject>();
    case 16: return std::make_unique<SkinTabObject>();
    case 17: return std::make_unique<SkinPopupMenuObject>();
    case 18: return std::make_unique<SkinImageObject>();
    case 19: return std::make_unique<SkinVoiceObject>();
    case 23:
    case 24: return std::make_unique<SkinToolBarObject>(type);
    case 25: return std::make_unique<SkinApplicationObject>();
    case 27: return std::make_unique<SkinSpinObject>();
    case 29: return std::make_unique<SkinTreeViewObject>();
    case 31: return std::make_unique<SkinDateTimeObject>();
    case 35: return std::make_unique<SkinMonthCalendarObject>();
    case 36:
    case 37: return std::make_unique<SkinRebarObject>(type);
    case 38: return std::make_unique<SkinCaptionStaticObject>();
    case 39: return std::make_unique<SkinImageListObject>();
    case 40: return std::make_unique<SkinAnimateObject>();
    case 42: return std::make_unique<SkinTooltipObject>();
    case 44: return std::make_unique<SkinSysColorTableObject>();
    case 45: return std::make_unique<SkinType45Object>();
    case 100: return std::make_unique<SkinType100Object>();
    default: return nullptr;
    }
}

namespace {
// Types whose bodies no loader can read at the given place; their id is consumed alone.
bool SkippedAnywhere(std::uint32_t type)
{
    return (type >= 18 && type <= 22) || type == 32 || type == 34 || type == 41 || type == 43 ||
           (type >= 46 && type <= 99);
}
}  // namespace

bool SkinIsTopLevelType(std::uint32_t type)
{
    return type >= 1 && type <= 100 && type != 3 && !SkippedAnywhere(type);
}

bool SkinIsChildType(std::uint32_t type)
{
    return type >= 3 && type <= 100 && type != 39 && !SkippedAnywhere(type);
}
