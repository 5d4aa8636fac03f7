#include "resultlist_test_support.h"

#include "app_test_support.h"
#include "classlib/strings.h"
#include "classlib/app.h"
#include "qwdatamanager.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace resultlist_test {

namespace {

// Drag and drop and the clipboard's data objects need OLE on the test thread.
class OleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};
::testing::Environment* const kOle = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

}  // namespace

classlib::MessageMap const& RecordingOwner::ClassMap()
{
    using On = classlib::Handlers<RecordingOwner>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(VListBox::kSearchSliceMessage, &RecordingOwner::OnSlice),
        On::Message(VListBox::kSearchDoneMessage, &RecordingOwner::OnFinished),
    });
    return map;
}

RecordingOwner::RecordingOwner(int x, int y, int width, int height)
{
    RECT frame{x, y, x + width, y + height};
    DWORD const style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    if (!CreateEx(0, classlib::PlainWindowClass(0, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                           static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))).c_str(),
             L"result list test", style, frame, nullptr, 0)) ADD_FAILURE() << "owner window not created, error " << GetLastError();
}

RecordingOwner::RecordingOwner(HWND parent)
{
    RECT client{};
    GetClientRect(parent, &client);
    CreateEx(0, classlib::PlainWindowClass(0).c_str(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, parent, 1);
}

RecordingOwner::~RecordingOwner()
{
    Destroy();
    classlib_test::DrainQuit();
}

void RecordingOwner::OnListSelectionChanged(UINT listId, std::wstring const& text, bool inTranslation)
{
    mCalls.push_back(L"selection " + std::to_wstring(listId) + L" " + text + L" tr=" + (inTranslation ? L"1" : L"0"));
}

void RecordingOwner::OnListRightClick(UINT listId, POINT point)
{
    mCalls.push_back(L"right " + std::to_wstring(listId) + L" " + std::to_wstring(point.x) + L"," +
                     std::to_wstring(point.y));
}

void RecordingOwner::OnListStemBrowsed(UINT listId, std::wstring const& text)
{
    mCalls.push_back(L"history " + std::to_wstring(listId) + L" " + text);
}

void RecordingOwner::OnListWordChosen(UINT listId, WordChoice const& choice)
{
    mCalls.push_back(L"choose " + std::to_wstring(listId) + L" " + choice.text + L" tr=" +
                     (choice.inTranslation ? L"1" : L"0") + L" " + std::to_wstring(choice.search) + L"-" +
                     std::to_wstring(choice.translation) + L" p" + std::to_wstring(choice.product));
}

LRESULT RecordingOwner::OnSlice(WPARAM, LPARAM)
{
    ++mSlices;
    if (mHeldSlices > 0) {
        --mHeldSlices;
        return VListBox::kSearchSliceHeld;
    }
    if (mHoldAfter > 0 && mSlices > mHoldAfter) return VListBox::kSearchSliceHeld;
    if (mSliceDelay) Sleep(mSliceDelay);
    return mStepped && mStepped->RunAdvancedSearchSlice(1000, mPositionsPerSlice) ? 1 : 0;
}

LRESULT RecordingOwner::OnFinished(WPARAM, LPARAM)
{
    ++mFinished;
    return 0;
}

RecordingOwner& SharedOwner()
{
    // Never destroyed: hiding a mapped top-level window costs Wine two seconds without a window
    // manager, so the tests share one for the whole run.
    static RecordingOwner* const owner = new RecordingOwner();
    owner->ClearCalls();
    owner->StepList(nullptr);
    owner->ResetCounts();
    owner->SetSliceDelay(0);
    owner->HoldSlices(0);
    owner->HoldSlicesAfter(0);
    return *owner;
}

LPARAM PointParam(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

bool WordPoint(QWListBox const& box, std::string const& word, unsigned long kind, POINT& point)
{
    auto const first = box.getFirstVisibleChar();
    if (first.isAtEnd()) return false;
    long const top = first->mRect.top;
    std::vector<QWLCharInfo> cells;
    for (auto it = box.getScreenBuffer().begin(); !it.isAtEnd(); ++it) cells.push_back(*it);
    for (size_t i = 0; i + word.size() <= cells.size(); ++i) {
        bool match = kind == 0 || cells[i].mKind == kind;
        for (size_t k = 0; match && k < word.size(); ++k) match = cells[i + k].mCode == static_cast<unsigned char>(word[k]);
        if (!match || cells[i].mRect.top < top) continue;
        point.x = box.getRect().left + cells[i].mRect.left + cells[i].mRect.width / 2;
        point.y = box.getRect().top + cells[i].mRect.top - top + cells[i].mRect.height / 2;
        return point.y < box.getRect().height;
    }
    return false;
}

std::wstring ClipboardText(HWND window)
{
    std::wstring text;
    if (!OpenClipboard(window)) return L"(not opened)";
    if (HANDLE const data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto const* chars = static_cast<wchar_t const*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Pump(unsigned milliseconds)
{
    DWORD const start = GetTickCount();
    do {
        classlib::PumpPendingMessages();
        if (milliseconds) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
    classlib::PumpPendingMessages();
}

void PostAndPump(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(window, message, wParam, lParam);
    // A marker posted behind it says the queue got that far.
    static UINT const marker = RegisterWindowMessageW(L"SorvoResultListTestMarker");
    bool seen = false;
    PostMessageW(window, marker, 0, 0);
    classlib_test::PumpUntil([&] {
        MSG peeked;
        seen = !PeekMessageW(&peeked, window, marker, marker, PM_NOREMOVE);
        return seen;
    });
    classlib::PumpPendingMessages();
}

std::wstring FreeDictFolder()
{
    std::wstring folder = L"Z:" SORVO_DICTIONARIES_DIR_W;
    return FileExists(folder + L"/freedict-eng-deu.qwd") ? folder : std::wstring();
}

bool AddModules(QWDataManager* manager, std::wstring const& folder, std::wstring const& prefix)
{
    std::error_code error;
    int added = 0;
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(folder), error))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto const& path : files) {
        std::wstring const name = path.filename().wstring();
        std::string const utf8 = classlib::WideToUtf8(path.generic_wstring());
        if (name.rfind(L"conjugation-", 0) == 0 && path.extension() == L".qwc") {
            if (!manager->addStemmingModule(qwstring(utf8.c_str()))) return false;
        } else if (name.rfind(prefix, 0) == 0 && path.extension() == L".qwd") {
            if (manager->addDictionaryModule(qwstring(utf8.c_str())) != 0) return false;
            ++added;
        }
    }
    return added > 0;
}

TempFolder::TempFolder()
{
    static std::wstring const run = std::to_wstring(std::random_device()());
    static int counter = 0;
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    mPath = std::wstring(base) + L"sorvo-resultlist-" + run + L"-" + std::to_wstring(++counter);
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
    std::filesystem::create_directories(mPath, error);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

bool FileExists(std::wstring const& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FolderTree(std::wstring const& folder)
{
    std::vector<std::wstring> names;
    std::error_code error;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(folder), error))
        names.push_back(std::filesystem::relative(entry.path(), folder, error).generic_wstring());
    std::sort(names.begin(), names.end());
    return names;
}

RECT InkBox(HtmlPicture const& picture, RECT const& area, std::uint32_t background)
{
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, picture.height); ++y) {
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, picture.width); ++x) {
            std::uint32_t const p = picture.at(x, y);
            bool ink = false;
            for (int shift = 0; shift <= 16; shift += 8) {
                int const d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((background >> shift) & 0xFF);
                ink = ink || d > 85 || d < -85;
            }
            if (!ink) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    if (box.left == LONG_MAX) return RECT{0, 0, 0, 0};
    return box;
}

void ExpectMatchesGolden(HtmlPicture const& actual, char const* name)
{
    // 40 lets antialiasing move an edge a little; 0.5 % of the pixels may differ.
    EXPECT_TRUE(SkinMatchesGolden(actual, SORVO_RESULTLIST_GOLDEN_DIR, name, 40, 5));
}

}  // namespace resultlist_test
