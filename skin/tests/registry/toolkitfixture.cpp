#include "registry/toolkitfixture.h"

#include "api/vellumkit.h"
#include "registry/skinhook.h"
#include "registry/skinregistry.h"
#include "skinmemorystream.h"
#include "win/skingdi.h"

#include <commctrl.h>

#include <map>

namespace {

int gLiveRecorders = 0;
MakerRules gRules;
std::map<HWND, TestHandler> gHandlers;
std::map<std::pair<HWND, UINT>, int> gOwnCounts;

bool Logged(UINT message)
{
    return message == WM_CREATE || message == WM_NCDESTROY || message == WM_SYSCOLORCHANGE ||
           message == WM_USER + 2000 || message == WM_APP + 7;
}

LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++gOwnCounts[{window, message}];
    if (Logged(message)) EventLog().push_back("own " + std::to_string(message) + " " + WindowTag(window));
    auto const it = gHandlers.find(window);
    if (it != gHandlers.end()) {
        TestHandler handler = it->second;  // the handler may replace itself
        LRESULT result = 0;
        if (handler(window, message, wParam, lParam, result)) return result;
    }
    if (message == WM_NCDESTROY) {
        gHandlers.erase(window);
        for (auto c = gOwnCounts.begin(); c != gOwnCounts.end();)
            c = c->first.first == window && c->first.second != WM_NCDESTROY ? gOwnCounts.erase(c) : std::next(c);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK TestDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

SkinLiveWindow* MakeRecorder(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner)
{
    switch (kind) {
    case SkinMakeKind::Frame:
        if (!gRules.frames) return nullptr;
        break;
    case SkinMakeKind::Dialog:
        if (!gRules.dialogs) return nullptr;
        break;
    case SkinMakeKind::Toolbar:
        if (!gRules.toolbars) return nullptr;
        break;
    case SkinMakeKind::Control:
        if (gRules.noObject.count(type)) return nullptr;
        break;
    }
    auto* object = new Recorder(kind, type, owner);
    object->mayStay = gRules.mayStay.count(type) != 0;
    return object;
}

void Append(std::vector<WORD>& t, wchar_t const* text)
{
    for (; *text; ++text) t.push_back(static_cast<WORD>(*text));
    t.push_back(0);
}

void Align(std::vector<WORD>& t)
{
    if (t.size() % 2) t.push_back(0);
}

void Put32(std::vector<WORD>& t, DWORD v)
{
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
}

}  // namespace

std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

std::string WindowTag(HWND window)
{
    auto const id = GetWindowLongPtrW(window, GWLP_ID);
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && id) return std::to_string(id);
    char name[100] = {};
    GetClassNameA(window, name, 100);
    return name;
}

MakerRules& Rules()
{
    return gRules;
}

Recorder* AsRecorder(SkinLiveWindow* object)
{
    return dynamic_cast<Recorder*>(object);
}

int Recorder::Live()
{
    return gLiveRecorders;
}

Recorder::Recorder(SkinMakeKind k, std::uint32_t type, SkinLiveWindow* owner)
    : SkinLiveWindow(type, owner), kind(k),
      container(k == SkinMakeKind::Frame || k == SkinMakeKind::Dialog || type == 1)
{
    ++gLiveRecorders;
}

Recorder::~Recorder()
{
    --gLiveRecorders;
    EventLog().push_back("deleted " + std::to_string(TypeId()));
}

bool Recorder::Attach(HWND window)
{
    EventLog().push_back("attach " + std::to_string(TypeId()) + " " + WindowTag(window));
    if (gRules.refuse.count(TypeId())) return false;
    if (container) SkinRegistry().AttachChildren(this, window, GetSkinObject());
    return Subclass(window);
}

void Recorder::Detach()
{
    EventLog().push_back("detach " + std::to_string(TypeId()));
    ChildMap const children = Children();
    for (auto const& child : children) SkinRegistry().Detach(child.first, false);
    ClearChildren();
    Unsubclass();
}

LRESULT Recorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    messages.push_back(message);
    if (Logged(message)) EventLog().push_back("object " + std::to_string(message) + " " + WindowTag(Window()));
    bool const hooked = hook && message == hookMessage;
    if (hooked) hook(Window());
    LRESULT const result = SkinLiveWindow::WindowProc(message, wParam, lParam);
    if (hooked) EventLog().push_back("returned " + std::to_string(TypeId()));
    return result;
}

SkinObject* Recorder::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinLiveWindow::SetSkinObject(record);
    if (container && record && Window()) SkinRegistry().AttachChildren(this, Window(), record);
    return previous;
}

void RegisterTestClass(wchar_t const* name)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TestProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);  // an earlier case may have registered it
}

WNDPROC TestWindowProc()
{
    return &TestProc;
}

HWND TestWindow(DWORD style, HWND parent, int id, DWORD exStyle, wchar_t const* cls)
{
    RegisterTestClass(cls);
    return CreateWindowExW(exStyle, cls, L"test", style, 0, 0, 200, 150, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

HWND Control(wchar_t const* cls, DWORD style, HWND parent, int id, wchar_t const* text)
{
    return CreateWindowExW(0, cls, text, style | WS_CHILD, 0, 0, 80, 60, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void SetTestHandler(HWND window, TestHandler handler)
{
    gHandlers[window] = std::move(handler);
}

int OwnCount(HWND window, UINT message)
{
    auto const it = gOwnCounts.find({window, message});
    return it == gOwnCounts.end() ? 0 : it->second;
}

HWND TestDialog(std::vector<DialogItem> const& items, HWND parent)
{
    std::vector<WORD> t;
    Put32(t, WS_POPUP | WS_CAPTION);
    Put32(t, 0);
    t.push_back(static_cast<WORD>(items.size()));
    for (WORD v : {0, 0, 200, 150}) t.push_back(v);
    t.insert(t.end(), {0, 0, 0});  // no menu, the dialog class, no title
    short y = 0;
    for (DialogItem const& item : items) {
        Align(t);
        Put32(t, item.style | WS_CHILD | WS_VISIBLE);
        Put32(t, 0);
        for (short v : {short(0), y, short(60), short(12)}) t.push_back(static_cast<WORD>(v));
        y = static_cast<short>(y + 14);
        t.push_back(static_cast<WORD>(item.id));
        Append(t, item.cls);
        t.push_back(0);  // no text
        t.push_back(0);  // no creation data
    }
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE const*>(t.data()),
                                      parent, &TestDialogProc, 0);
}

std::unique_ptr<SkinObject> Rec(std::uint32_t type, char const* name, std::uint32_t controlId)
{
    std::unique_ptr<SkinObject> record = SkinCreateRecord(type);
    record->SetName(name);
    if (controlId) record->SetControlValue(controlId);
    return record;
}

std::vector<std::uint8_t> PackSkin(SkinRecipe& recipe, std::uint8_t minor)
{
    SkinDataManager skin;
    for (auto& record : recipe.records) skin.AddObject(std::move(record));
    recipe.records.clear();
    SkinMemoryStream payload;
    EXPECT_TRUE(skin.SavePayload(payload));
    // The writer stamps 1.18; a test may ask for an older minor.
    std::vector<std::uint8_t> bytes(payload.Data(), payload.Data() + payload.Size());
    bytes[21] = minor;
    std::vector<std::uint8_t> packed;
    EXPECT_TRUE(SkinPack(bytes.data(), bytes.size(), packed));
    return packed;
}

TempFile::TempFile(std::vector<std::uint8_t> const& bytes, wchar_t const* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    mPath = std::wstring(folder) + name;
    HANDLE const file = CreateFileW(mPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
}

TempFile::~TempFile()
{
    DeleteFileW(mPath.c_str());
}

int LoadSkin(SkinRecipe& recipe)
{
    TempFile file(PackSkin(recipe));
    return SkinLoadFromFile(file.Path());
}

SkinRecipe StandardSkin()
{
    SkinRecipe recipe;
    recipe.Add(Rec(1, "MainFrame")).Add(Rec(1, "Dialog"));
    for (std::uint32_t type : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 23u, 26u, 27u, 28u, 29u,
                               30u, 31u, 35u, 36u, 37u, 40u})
        recipe.Add(Rec(type, SkinTypeName(type)));
    return recipe;
}

void ToolkitTest::SetUp()
{
    static bool const commonControls = [] {
        INITCOMMONCONTROLSEX init{sizeof init, 0x3FFF};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)commonControls;
    gRules = MakerRules{};
    EventLog().clear();
    mPrevious = SetSkinObjectMaker(&MakeRecorder);
    mGdi = SkinGdiLiveObjects();
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
}

void ToolkitTest::TearDown()
{
    SkinLibExit();
    EXPECT_FALSE(SkinThreadHasHook());
    EXPECT_EQ(SkinRegistry().Count(), 0u);
    for (HWND window : mWindows)
        if (IsWindow(window)) DestroyWindow(window);
    EXPECT_EQ(Recorder::Live(), 0) << "recording objects not deleted";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
    SetSkinObjectMaker(mPrevious);
    gRules = MakerRules{};
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
