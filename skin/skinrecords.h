// The record classes of the skin object types: one class per type, holding its fields in file
// order with the constructor defaults that stand when a file (of an older version) lacks them.
// Fields whose role no live class has named yet keep neutral names (Value4, Rect1, ...).
#ifndef SORVO_SKIN_SKINRECORDS_H
#define SORVO_SKIN_SKINRECORDS_H

#include "skinobject.h"

#include <array>

// ---- window records (FrameWnd, PopupMenu, Tooltip, type 45)

class SkinWindowObject : public SkinObject {
public:
    explicit SkinWindowObject(std::uint32_t typeId);
    ~SkinWindowObject() override;
    void VisitFields(SkinFieldVisitor& v) override;
    void AfterLoad() override;
    void Link() override;

    std::array<SkinImageRef, 18> mParts;        // frame parts 0..8 active, then 0..8 inactive
    std::array<SkinRect, 9> mPartRects;
    SkinFontBlock mFont;
    std::uint32_t mValue4 = 0, mValue5 = 0;  // a frame's client-background switch and client draw mode
    SkinColor mFrameActive = 0xFF0000, mFrameInactive = 0x727200, mClientFill = 0xFFFFFF;
    SkinTextStyle mCaption;
    SkinFramedImageRef mIconicActive, mIconicInactive;

    // Frame part images cut out of their Image records at link time (Windows only).
    struct PartCache;
    PartCache* mCache = nullptr;
};

// The base of CaptionButton, CaptionStatic and the MenuBar sub-record.
class SkinFramePartObject : public SkinObject {
public:
    explicit SkinFramePartObject(std::uint32_t typeId);
    void VisitFields(SkinFieldVisitor& v) override;

    SkinImageRef mImage;
    std::uint32_t mValue4 = 0, mValue5 = 1000, mValue6 = 0;
    char mName3[51] = {};
};

class SkinMenuBarObject : public SkinFramePartObject {
public:
    SkinMenuBarObject();
    void VisitFields(SkinFieldVisitor& v) override;

    SkinFontBlock mFont;
    SkinRect mRect1, mRect2, mRect3;    // the bar's margins; text colours normal, hot, open, disabled
    std::uint32_t mValue7 = 0;          // the hot title's transparent colour and image
    SkinFramedImageRef mImage1;
    SkinRect mRect4;
    std::uint32_t mValue8 = 0;          // the open title's transparent colour and image
    SkinFramedImageRef mImage2;
    std::array<SkinImageRef, 12> mImages;  // MDI buttons: system, minimise, restore, close x normal, hot, pressed
    SkinFramedImageRef mImage3;         // the bar's background
};

class SkinFrameWndObject : public SkinWindowObject {
public:
    SkinFrameWndObject();
    void VisitFields(SkinFieldVisitor& v) override;
    void AfterLoad() override;
    void Link() override;

    SkinMenuBarObject mMenuBar;
    std::uint32_t mValue6 = 0;
    SkinImageRef mImage6;  // the MDI client's background
};

class SkinPopupMenuObject : public SkinWindowObject {
public:
    SkinPopupMenuObject();
    void VisitFields(SkinFieldVisitor& v) override;

    SkinTextStyle mNormal, mDisabled, mHot;  // start as zero
    std::uint32_t mValue6 = 0, mValue7 = 0;
    SkinFramedImageRef mImage1, mImage2;
    SkinImageRef mImage3, mImage4;
};

class SkinTooltipObject : public SkinWindowObject {
public:
    SkinTooltipObject();
    void VisitFields(SkinFieldVisitor& v) override;

    std::uint32_t mValue6 = 0, mValue7 = 0, mValue8 = 0;
    std::string mStyleSheet;
};

class SkinType45Object : public SkinWindowObject {
public:
    SkinType45Object() : SkinWindowObject(45) {}
};

class SkinShapeWndObject : public SkinObject {
public:
    SkinShapeWndObject();
    void VisitFields(SkinFieldVisitor& v) override;

    SkinImageRef mImage;
    SkinRect mRect1, mRect2;
    std::uint8_t mValue4 = 0xFF;
    std::uint32_t mValue5 = 0xFFFFFF, mValue6 = 1;
};

class SkinCaptionButtonObject : public SkinFramePartObject {
public:
    SkinCaptionButtonObject();
    void VisitFields(SkinFieldVisitor& v) override;

    SkinImageRef mHover, mPressed, mDisabled;
    std::uint32_t mKind = 0, mValue7 = 0;
};

class SkinCaptionStaticObject : public SkinFramePartObject {
public:
    SkinCaptionStaticObject();
    void VisitFields(SkinFieldVisitor& v) override;

    std::uint32_t mValue7 = 0;
    std::uint8_t mReserved[20] = {};
    std::uint32_t mCombineMode = 2;
    SkinFontBlock mFont;
    SkinTextStyle mText;
    char mFixedText[51] = {};
    std::uint32_t mVAlign = 0, mHAlign = 1;
};

// ---- control records

class SkinControlObject : public SkinObject {
public:
    explicit SkinControlObject(std::uint32_t typeId);
    ~SkinControlObject() override;
    void VisitFields(SkinFieldVisitor& v) override;
    void SetControlValue(std::uint32_t id) override { mControlId = id; }
    void AfterLoad() override;
    void Link() override;

    SkinFontBlock mFont;
    SkinFramedImageRef mBackground;
    std::uint32_t mControlId = 0;  // what a frame's or dialog's child record is matched with
    std::uint32_t mValue4 = 0, mValue5 = 0;
    std::uint8_t mReserved[20] = {};

    void* mFontHandle = nullptr;  // the HFONT made at link time (Windows only)
};

class SkinButtonObject : public SkinControlObject {
public:
    SkinButtonObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinImageSet, 6> mStates;  // normal, pressed, default, focused, hot, disabled
    char mName3[50] = {};
    std::uint32_t mValue6 = 0, mValue7 = 0;
};

class SkinCheckBoxObject : public SkinControlObject {
public:
    explicit SkinCheckBoxObject(std::uint32_t typeId);  // 5 CheckBox, 11 Radio
    void VisitFields(SkinFieldVisitor& v) override;
    struct State {
        SkinImageRef check;
        SkinFramedImageRef image;
        SkinTextStyle text = SkinTextStyle::Defaults();
        std::uint8_t reserved[16] = {};
    };
    std::array<State, 7> mStates;
    char mName3[50] = {};
    std::uint32_t mValue6 = 0;
    char mButtonName[50] = {};  // the push-like Button record, from 1.17
};

class SkinComboBoxObject : public SkinControlObject {
public:
    explicit SkinComboBoxObject(std::uint32_t typeId);  // 6 ComboBox, 33 ComboBoxEx
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinFramedImageRef, 4> mImages;
    SkinColor mHighlight, mHighlightText, mBtnFace, mGrayText;
};

class SkinScrollControlObject : public SkinControlObject {
public:
    explicit SkinScrollControlObject(std::uint32_t typeId);  // 7, 9, 26, 28, 30
    void VisitFields(SkinFieldVisitor& v) override;
    SkinImageRef mBorder;
};

class SkinGroupBoxObject : public SkinControlObject {
public:
    SkinGroupBoxObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mFrame;
    std::uint32_t mValue6 = 0;
    SkinTextStyle mCaption = SkinTextStyle::Defaults();
    std::uint32_t mValue7 = 0;
};

class SkinProgressBarObject : public SkinControlObject {
public:
    SkinProgressBarObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mBar;
    std::uint32_t mValue6 = 0, mValue7 = 0, mValue8 = 0;
};

class SkinScrollBarObject : public SkinControlObject {
public:
    SkinScrollBarObject();
    void VisitFields(SkinFieldVisitor& v) override;
    struct Block {
        SkinImageRef image1, image2;
        SkinFramedImageRef framed1, framed2;
    };
    std::array<Block, 8> mBlocks;  // blocks 4..7 from 1.12
    SkinImageRef mBorder;
    std::array<std::uint32_t, 5> mValues{{0, 100, 10, 1, 10}};
};

class SkinSliderObject : public SkinControlObject {
public:
    SkinSliderObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mChannel;
    std::array<std::uint32_t, 5> mValues{};
    SkinFramedImageRef mThumb;
    std::uint32_t mValue11 = 0;
    SkinFramedImageRef mImage3;
};

class SkinStaticObject : public SkinControlObject {
public:
    SkinStaticObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::uint32_t mValue6 = 1;
    SkinTextStyle mText = SkinTextStyle::Defaults();
    char mName3[51] = {};
    SkinRect mRect1;
};

class SkinStatusBarObject : public SkinControlObject {
public:
    SkinStatusBarObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mBar;
    SkinImageRef mGripper;
};

class SkinTabObject : public SkinControlObject {
public:
    SkinTabObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinImageSet, 4> mTabs;  // text styles start as zero
    SkinFramedImageRef mPane;
    std::uint32_t mValue6 = 0;
};

class SkinToolBarObject : public SkinControlObject {
public:
    explicit SkinToolBarObject(std::uint32_t typeId);  // 23 ToolBar, 24 ControlBar
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinFramedImageRef, 5> mImages;
};

class SkinApplicationObject : public SkinObject {
public:
    SkinApplicationObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinColor ColorKey() const override { return mValue; }
    char mText1[51] = {}, mText2[51] = {}, mText3[51] = {};
    std::uint32_t mRegions = 1;  // build window regions from the images
    char mText4[51] = {}, mText5[51] = {};
};

class SkinSpinObject : public SkinControlObject {
public:
    SkinSpinObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<std::array<SkinImageRef, 2>, 8> mBlocks;  // blocks 4..7 from 1.13
};

class SkinTreeViewObject : public SkinScrollControlObject {
public:
    SkinTreeViewObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mImage1, mImage2;
    std::uint32_t mValue6 = 0, mValue7 = 0;
    SkinTextStyle mText1 = SkinTextStyle::Defaults(), mText2 = SkinTextStyle::Defaults();
    std::array<SkinImageRef, 4> mGlyphs;
    std::uint32_t mValue8 = 0;
};

class SkinDateTimeObject : public SkinControlObject {
public:
    SkinDateTimeObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinFramedImageRef, 3> mImages;
    SkinImageRef mImage4;
    SkinRect mRect1;
    SkinImageRef mImage5;
    SkinRect mRect2;
    SkinColor mFill;
};

class SkinMonthCalendarObject : public SkinControlObject {
public:
    SkinMonthCalendarObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinFramedImageRef, 6> mImages;
    std::array<SkinColor, 4> mColors;
};

class SkinRebarObject : public SkinControlObject {
public:
    explicit SkinRebarObject(std::uint32_t typeId);  // 36 Rebar, 37 Header (block order differs)
    void VisitFields(SkinFieldVisitor& v) override;
    SkinFramedImageRef mImage;
    SkinRect mRect1;
};

class SkinImageListObject : public SkinObject {
public:
    SkinImageListObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<std::uint32_t, 4> mValues{{16, 16, 5, 10}};
    SkinImageRef mImage;
};

class SkinAnimateObject : public SkinControlObject {
public:
    SkinAnimateObject();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinImageRef mImage;
};

class SkinSysColorTableObject : public SkinObject {
public:
    SkinSysColorTableObject();
    void VisitFields(SkinFieldVisitor& v) override;
    std::array<SkinColor, 100> mColors{};  // 0..30: the skin's colours for GetSysColor's indexes
};

class SkinType100Object : public SkinControlObject {
public:
    SkinType100Object();
    void VisitFields(SkinFieldVisitor& v) override;
    SkinProperty const* FindProperty(char const* name) const override;
    char mName3[51] = {};
    std::vector<SkinProperty> mProperties;
};

class DibImage;

class SkinImageObject : public SkinObject {
public:
    SkinImageObject();
    ~SkinImageObject() override;
    void VisitFields(SkinFieldVisitor& v) override;
    // Decodes the encoded bytes into the image; false when they do not decode.
    bool Decode();

    std::uint32_t mFormat = 1;  // 1 BMP, 2 TGA
    std::vector<std::uint8_t> mData;
    std::unique_ptr<DibImage> mImage;
};

class SkinVoiceObject : public SkinObject {
public:
    SkinVoiceObject() : SkinObject(19) {}
};

#endif
