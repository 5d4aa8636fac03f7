#include "frame_test_support.h"

#include "classlib/app.h"
#include "module_builder.h"
#include "module_builder_fixture.h"
#include "qwdatamanager.h"
#include "qwlocalized.h"
#include "qwview.h"

namespace frame_test {

// ---- The recording toolkit table ----

std::vector<std::wstring>& SkinCalls()
{
    static std::vector<std::wstring> calls;
    return calls;
}

namespace {

std::wstring Name(wchar_t const* name)
{
    return name ? std::wstring(name) : std::wstring(L"(null)");
}

int Record(std::wstring const& call)
{
    SkinCalls().push_back(call);
    return 1;
}

}  // namespace

QWSkinTable RecordingSkinTable()
{
    QWSkinTable table;
    table.libInit = [](HINSTANCE) { return Record(L"SkinLibInit"); };
    table.loadFromFile = [](wchar_t const* path) { return Record(L"SkinLoadFromFile " + Name(path)); };
    table.loadFromResource = [](HMODULE, wchar_t const* name, wchar_t const* type) {
        return Record(L"SkinLoadFromResource " + Name(name) + L" " + Name(type));
    };
    table.setDefaultDialogSkin = [](wchar_t const* name) { return Record(L"SkinSetDefaultDialogSkin " + Name(name)); };
    table.libExit = [] { Record(L"SkinLibExit"); };
    table.attachFrame = [](HWND, wchar_t const* name) { return Record(L"SkinAttachFrame " + Name(name)); };
    table.attachDialog = [](HWND, wchar_t const* name) { return Record(L"SkinAttachDialog " + Name(name)); };
    table.attachControl = [](HWND, wchar_t const* name, wchar_t const* owner) {
        return Record(L"SkinAttachControl " + Name(name) + L" " + Name(owner));
    };
    table.attachScrollBars = [](HWND, int bar) { return Record(L"SkinAttachScrollBars " + std::to_wstring(bar)); };
    table.detachScrollBars = [](HWND) { return Record(L"SkinDetachScrollBars"); };
    table.addNotifyWindow = [](HWND, UINT message) { return Record(L"SkinAddNotifyWindow " + std::to_wstring(message)); };
    table.removeNotifyWindow = [](HWND) { return Record(L"SkinRemoveNotifyWindow"); };
    table.systemColor = [](int index) -> COLORREF {
        Record(L"SkinSystemColor " + std::to_wstring(index));
        return 0;
    };
    table.findObject = [](wchar_t const* name) -> QWSkinObject {
        Record(L"SkinFindObject " + Name(name));
        return nullptr;
    };
    table.queryObjectData = [](QWSkinObject, wchar_t const* name, uint32_t*) {
        Record(L"SkinQueryObjectData " + Name(name));
        return 0;
    };
    table.trackMenu = [](HMENU, UINT, int, int, HWND) { return Record(L"SkinTrackMenu"); };
    return table;
}

// ---- Counting objects ----

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    EnumChildWindows(window, CountChild, count);  // every descendant, not only the children
    return TRUE;
}

}  // namespace

ObjectCounts CountObjects()
{
    ObjectCounts counts;
    // GDI handles are an index in the low word; user handles are even values from 0x20.
    for (UINT_PTR value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0) ++counts.gdi;
    for (UINT_PTR value = 0x20; value <= 0xFFFF; value += 2)
        if (IsMenu(reinterpret_cast<HMENU>(value))) ++counts.menus;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&counts.windows));
    return counts;
}

std::ostream& operator<<(std::ostream& out, ObjectCounts const& counts)
{
    return out << "{gdi " << counts.gdi << ", windows " << counts.windows << ", menus " << counts.menus << "}";
}

// ---- Menus ----

std::wstring MenuText(HMENU menu, UINT item, bool byPosition)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, item, text, 256, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    return text;
}

std::vector<UINT> MenuLayout(HMENU menu)
{
    std::vector<UINT> items;
    int const count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU const sub = GetSubMenu(menu, i)) {
            items.push_back(kSubmenu);
            std::vector<UINT> const inner = MenuLayout(sub);
            items.insert(items.end(), inner.begin(), inner.end());
            items.push_back(kSubmenuEnd);
            continue;
        }
        UINT const state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back((state & MF_SEPARATOR) ? 0 : GetMenuItemID(menu, i));
    }
    return items;
}

bool HasCommand(HMENU menu, UINT command)
{
    return GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// ---- The fixture ----

void FrameTest::SetUp()
{
    theApp.SetAppName(L"Sorvo");
    theApp.SetRegistryKey(L"Sorvo");
    DeleteKeyTree(L"Software\\Sorvo\\Sorvo");
    flags_ = std::make_unique<ScopedProductFlags>(kQWFullEditionFlags);
    skin_ = std::make_unique<ScopedSkinTable>(RecordingSkinTable());
    SkinCalls().clear();
    sink_ = std::make_unique<classlib::ScopedMessageSink>([this](classlib::ModalMessage const& message) {
        messages.push_back({message.text, message.stringId, message.style});
        return sinkAnswer;
    });
    language_ = std::make_unique<app_test::ScopedInterfaceLanguage>(kQWEnglish);
    SetFrameServices({});
    theApp.ClearConflictingHotKeys();
}

void FrameTest::TearDown()
{
    EXPECT_EQ(QWFrame::Current(), nullptr) << "a test left its frame behind";
    if (QWFrame* frame = QWFrame::Current()) DestroyFrame(frame);
    Pump();
    TakeQuits();
    SetFrameServices({});
    language_.reset();
    sink_.reset();
    skin_.reset();
    flags_.reset();
    DeleteKeyTree(L"Software\\Sorvo\\Sorvo");
}

namespace {

QWFrame* LoadFrameOver(classlib::CreateContext* context)
{
    auto frame = std::make_unique<QWFrame>();
    if (!frame->LoadFrame(kQWFrameResource, WS_OVERLAPPEDWINDOW, nullptr, context)) {
        ADD_FAILURE() << "the frame was not created";
        return nullptr;
    }
    return frame.release();  // it owns itself from here
}

}  // namespace

QWFrame* FrameTest::MakeFrame(bool withView, bool plainChild)
{
    classlib::CreateContext context;
    context.makeView = [plainChild]() -> std::unique_ptr<classlib::View> {
        if (plainChild) return std::make_unique<PlainChild>();
        return std::make_unique<FakeView>();
    };
    return LoadFrameOver(withView ? &context : nullptr);
}

QWFrame* FrameTest::MakeViewFrame()
{
    classlib::CreateContext context;
    context.makeView = []() -> std::unique_ptr<classlib::View> { return std::make_unique<QWView>(); };
    return LoadFrameOver(&context);
}

bool FrameTest::DestroyFrame(QWFrame*& frame)
{
    if (frame && IsWindow(frame->Handle())) DestroyWindow(frame->Handle());
    frame = nullptr;
    return QWFrame::Current() == nullptr;
}

FakeView* FrameTest::View(QWFrame* frame) const
{
    return dynamic_cast<FakeView*>(frame->GetView());
}

bool FrameTest::Pump()
{
    MSG message;
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        if (!classlib::App::Current() || !classlib::App::Current()->PreTranslateAlongParents(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quit) PostQuitMessage(0);
    return !quit;
}

bool FrameTest::PumpUntil(std::function<bool()> const& done, DWORD milliseconds)
{
    DWORD const start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

int FrameTest::TakeQuits()
{
    MSG message;
    int found = 0;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) ++found;
    return found;
}

// ---- Fixture modules ----

struct ScopedFixtureModules::Impl {
    ModuleFiles files;
    QWDataManager* data = nullptr;
};

ScopedFixtureModules::ScopedFixtureModules() : impl_(std::make_unique<Impl>())
{
    impl_->data = QWDataManager::create();
    if (!impl_->data) {
        ADD_FAILURE() << "no data manager";
        return;
    }
    ModuleSource englishFrench;
    englishFrench.product = 0;
    englishFrench.red = kQWEnglish;
    englishFrench.green = kQWFrench;
    englishFrench.entries.push_back(makeEntry(kQWEnglish, "house"));
    englishFrench.entries.push_back(makeEntry(kQWFrench, "maison"));
    ModuleSource germanEnglish;
    germanEnglish.product = 0;
    germanEnglish.red = kQWGerman;
    germanEnglish.green = kQWEnglish;
    germanEnglish.entries.push_back(makeEntry(kQWGerman, "Haus"));
    germanEnglish.entries.push_back(makeEntry(kQWEnglish, "house"));
    EXPECT_EQ(impl_->data->addDictionaryModule(impl_->files.build(englishFrench, "frame-en-fr.qwd")), 0);
    EXPECT_EQ(impl_->data->addDictionaryModule(impl_->files.build(germanEnglish, "frame-de-en.qwd")), 0);
    theApp.SetDataManager(impl_->data);
}

ScopedFixtureModules::~ScopedFixtureModules()
{
    theApp.SetDataManager(nullptr);
    delete impl_->data;
}

}  // namespace frame_test
