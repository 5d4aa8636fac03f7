// The main view's test fixture: a frame and its QWView made by the document template from the
// program's resources, over the result-list test dictionaries (English-French, products 0 and
// 10), with the product flags of each case, popup menus recorded by the menu tracker.
#pragma once

#include "frame_test_support.h"
#include "listbox_fixture.h"
#include "qwapp.h"
#include "qwlocalized.h"
#include "qwview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace frame_test {

inline std::wstring Visible(VListBox* list)
{
    return list && list->ListBox() ? FromQWString(list->ListBox()->getVisibleString()) : std::wstring();
}

class ViewTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        theApp.SetDataManager(modules_.manager());
        previousTracker_ = SetMenuTracker([this](HMENU menu, UINT flags, POINT point, HWND owner) {
            menus.push_back({MenuItems(menu), flags, point, owner});
            if (menuCommand) PostMessageW(owner, WM_COMMAND, menuCommand, 0);
        });
    }
    void TearDown() override
    {
        if (frame_) DestroyFrame(frame_);
        SetMenuTracker(previousTracker_);
        theApp.SetDataManager(nullptr);
        FrameTest::TearDown();
    }

    // English to French, product 0, unless the test stored other settings first.
    QWView* Open(uint32_t flags = kQWFullEditionFlags, bool presetPair = true)
    {
        flags_.reset();  // the previous scope puts its word back first
        flags_ = std::make_unique<ScopedProductFlags>(flags);
        if (presetPair) {
            theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
            theApp.SetSettingString(kQWSettingTranslationLanguage, L"French");
            theApp.SetSettingInt(kQWSettingProduct, 0);
        }
        frame_ = MakeViewFrame();
        if (!frame_) return nullptr;
        SetWindowPos(frame_->Handle(), nullptr, 20, 20, 640, 480, SWP_NOZORDER);
        frame_->InitialUpdateFrame(SW_SHOW);
        Pump();
        auto* view = dynamic_cast<QWView*>(frame_->GetView());
        EXPECT_NE(view, nullptr);
        return view;
    }

    // Posts the characters of `text` to the focus and runs the pump.
    void Type(std::wstring const& text)
    {
        for (wchar_t c : text) {
            HWND const focus = GetFocus();
            PostMessageW(focus, WM_KEYDOWN, VkKeyScanW(c) & 0xFF, 1);
            Pump();
        }
    }
    void Key(UINT key)
    {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        Pump();
    }
    static std::wstring BoxText(QWView* view)
    {
        wchar_t text[256] = {};
        GetDlgItemTextW(view->Handle(), kQWIdSearchBox, text, 256);
        return text;
    }

    struct MenuItem {
        UINT id;
        std::wstring text;
        bool checked;
    };
    struct TrackedMenu {
        std::vector<MenuItem> items;
        UINT flags;
        POINT point;
        HWND owner;
    };
    static std::vector<MenuItem> MenuItems(HMENU menu)
    {
        std::vector<MenuItem> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            UINT const id = GetMenuItemID(menu, i);
            items.push_back({id, MenuText(menu, static_cast<UINT>(i), true),
                             (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
        }
        return items;
    }

    std::vector<TrackedMenu> menus;
    UINT menuCommand = 0;
    QWFrame* frame_ = nullptr;

private:
    ListBoxModules modules_;
    std::unique_ptr<ScopedProductFlags> flags_;
    QWMenuTracker previousTracker_;
};

}  // namespace frame_test
