#include "registry/skinregistry.h"

#include "core/skinslots.h"
#include "hooks/apihook.h"
#include "registry/skinfactory.h"
#include "registry/skinlivewindow.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinwindow.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kDefaultNotifyMessage = WM_USER + 2000;  // 3024

// Exact and case-sensitive. "GroupBox", "Radio" and "CheckBox" are no window classes: the Button
// rule stands them in for "Button". The control-bar rows name classes of a framework this program
// does not use; they stay, so that a foreign window of such a class is still recognised.
constexpr SkinClassMapRow kClassMap[] = {
    {"msctls_statusbar32", 15}, {"msctls_trackbar32", 13}, {"ToolbarWindow32", 23},
    {"ComboBox", 6},            {"AfxControlBar42sd", 24}, {"AfxControlBar42s", 24},
    {"AfxControlBar42su", 24},  {"AfxControlBar42sud", 24}, {"AfxControlBar42", 24},
    {"AfxControlBar42d", 24},   {"AfxControlBar42u", 24},  {"AfxControlBar42ud", 24},
    {"SysTabControl32", 16},    {"Edit", 7},               {"SysListView32", 28},
    {"ListBox", 9},             {"SysTreeView32", 29},     {"RICHEDIT", 30},
    {"SysIPAddress32", 26},     {"Static", 14},            {"SysHeader32", 37},
    {"Button", 4},              {"ReBarWindow32", 36},     {"GroupBox", 8},
    {"SysAnimate32", 40},       {"AfxControlBar70", 24},   {"AfxControlBar70d", 24},
    {"AfxControlBar70u", 24},   {"AfxControlBar70ud", 24}, {"AfxControlBar70s", 24},
    {"AfxControlBar70sd", 24},  {"AfxControlBar70su", 24}, {"AfxControlBar70sud", 24},
    {"Radio", 11},              {"Link Window", 41},       {"CheckBox", 5},
    {"SysMonthCal32", 35},      {"ScrollBar", 12},         {"SysDateTimePick32", 31},
    {"msctls_progress32", 10},  {"msctls_updown32", 27},
};
static_assert(sizeof kClassMap / sizeof kClassMap[0] == 41, "the class map has 41 rows");

constexpr std::uint32_t kTypeFrameWnd = 1;
constexpr std::uint32_t kTypeShapeWnd = 2;
constexpr std::uint32_t kTypeToolBar = 23;
constexpr std::uint32_t kTypeStatic = 14;
constexpr std::uint32_t kTypeLinkWnd = 41;
constexpr std::uint32_t kType45 = 45;

// A link window is drawn from a Static record.
std::uint32_t RecordTypeOf(std::uint32_t objectType)
{
    return objectType == kTypeLinkWnd ? kTypeStatic : objectType;
}

bool ControlIdIs(SkinObject const& record, std::uint32_t id)
{
    auto const* control = dynamic_cast<SkinControlObject const*>(&record);
    return control && control->mControlId == id;
}

void IndexTree(SkinObject const* record, std::unordered_set<SkinObject const*>& into)
{
    if (!record || !into.insert(record).second) return;
    for (auto const& child : record->Children()) IndexTree(child.second, into);
}

}  // namespace

char const* SkinButtonClass(std::uint32_t style)
{
    if ((style & 7) == 7) return "GroupBox";
    if ((style & 2) != 0 || (style & 3) == 3 || (style & 5) == 5) return "CheckBox";
    if ((style & 4) != 0 || (style & 9) == 9) return "Radio";
    return "Button";
}

std::uint32_t SkinClassMapType(char const* className)
{
    if (!className) return 0;
    for (SkinClassMapRow const& row : kClassMap)
        if (std::strcmp(row.name, className) == 0) return row.type;
    return 0;
}

SkinClassMapRow const* SkinClassMapRows(std::size_t* count)
{
    if (count) *count = sizeof kClassMap / sizeof kClassMap[0];
    return kClassMap;
}

std::uint32_t ClassifyWindow(HWND window)
{
    wchar_t name[100];
    if (!window || !GetClassNameW(window, name, 100)) return 0;
    if (std::wcscmp(name, L"Button") == 0)
        return SkinClassMapType(SkinButtonClass(static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE))));
    if (std::wcscmp(name, L"ComboLBox") == 0) {
        HWND const parent = GetParent(window);
        bool const simple = parent && (GetWindowLongPtrW(parent, GWL_STYLE) & 3) == CBS_SIMPLE;
        return simple ? 9 : 0;
    }
    SkinTextHolder text(name);
    return SkinClassMapType(text.Narrow());
}

SkinWindowRegistry& SkinRegistry()
{
    static SkinWindowRegistry registry;
    return registry;
}

SkinWindowRegistry::SkinWindowRegistry() = default;

SkinWindowRegistry::~SkinWindowRegistry()
{
    // Process end: the windows are gone or going; free the objects without touching them.
    for (auto& entry : mWindows) delete entry.second;
}

SkinDataManager* SkinWindowRegistry::CurrentSkin() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mSkin.get();
}

bool SkinWindowRegistry::IsCurrentRecord(SkinObject const* record) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return record && mRecords.count(record) != 0;
}

std::size_t SkinWindowRegistry::Count() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mWindows.size();
}

SkinLiveWindow* SkinWindowRegistry::FindObject(HWND window) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    auto const it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : it->second;
}

bool SkinWindowRegistry::SetWindowObject(SkinLiveWindow* object, HWND window)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!object || !window) return false;
    return mWindows.emplace(window, object).second;
}

SkinLiveWindow* SkinWindowRegistry::Unregister(HWND window)
{
    auto const it = mWindows.find(window);
    if (it == mWindows.end()) return nullptr;
    SkinLiveWindow* const object = it->second;
    mWindows.erase(it);
    // No container may keep the pointer, and no child its container once that is gone.
    for (auto& entry : mWindows) {
        if (!entry.second) continue;
        if (object) entry.second->DropChildObject(object);
        entry.second->DropChild(window);
        if (object && entry.second->mOwner == object) entry.second->mOwner = nullptr;
    }
    return object;
}

void SkinWindowRegistry::DropObject(HWND window, SkinLiveWindow* object, bool restoreOnly)
{
    if (Unregister(window) != object || !object) return;
    if (restoreOnly)
        object->Unsubclass();
    else
        object->Detach();
    SkinLiveWindow::Destroy(object);
}

bool SkinWindowRegistry::Detach(HWND window, bool restoreOnly)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    auto const it = mWindows.find(window);
    if (it == mWindows.end()) return false;
    SkinLiveWindow* const object = it->second;
    if (object)
        DropObject(window, object, restoreOnly);
    else
        mWindows.erase(it);
    return true;
}

bool SkinWindowRegistry::AttachNew(SkinLiveWindow* object, HWND window, SkinObject* record)
{
    if (!SetWindowObject(object, window)) {
        SkinLiveWindow::Destroy(object);
        return false;
    }
    object->SetSkinObject(record);
    if (object->Attach(window)) return true;
    // A vetoed or unsubclassable window: nothing of the attempt may stay behind.
    auto const it = mWindows.find(window);
    if (it != mWindows.end() && it->second == object) Unregister(window);
    for (auto& entry : mWindows)
        if (entry.second) entry.second->DropChildObject(object);
    object->Detach();
    SkinLiveWindow::Destroy(object);
    return false;
}

bool SkinWindowRegistry::AttachFrame(HWND window, char const* name)
{
    {
        std::lock_guard<std::recursive_mutex> hold(mLock);
        if (!SkinIsWindowOfThisProcess(window) || mWindows.count(window) || !mSkin) return false;
        SkinObject* const record = name ? mSkin->FindObject(name) : mSkin->FindObjectByType(kTypeFrameWnd);
        if (!record || record->TypeId() != kTypeFrameWnd) return false;
        SkinLiveWindow* const object = CreateSkinFrame();
        if (!object || !AttachNew(object, window, record)) return false;
    }
    HWND const top = GetAncestor(window, GA_ROOT);
    SendMessageW(top ? top : window, WM_SYSCOLORCHANGE, 0, 0);
    return true;
}

bool SkinWindowRegistry::AttachDialog(HWND window, char const* name)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!name || !SkinIsWindowOfThisProcess(window) || mWindows.count(window) || !mSkin) return false;
    SkinObject* const record = mSkin->FindObject(name);
    // A dialog reads a FrameWnd record; a namesake of another class would be read as one.
    if (!record || record->TypeId() != kTypeFrameWnd) return false;
    SkinLiveWindow* const object = CreateSkinDialog();
    return object && AttachNew(object, window, record);
}

bool SkinWindowRegistry::AttachToolbar(HWND window)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!SkinIsWindowOfThisProcess(window) || mWindows.count(window) || !mSkin) return false;
    SkinObject* const record = mSkin->FindObjectByType(kTypeToolBar);
    if (!record) return false;
    SkinLiveWindow* const object = CreateSkinToolbar();
    return object && AttachNew(object, window, record);
}

bool SkinWindowRegistry::AttachControl(HWND window, char const* name, char const* ownerName)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!name || !SkinIsWindowOfThisProcess(window) || !mSkin) return false;
    SkinObject* record = nullptr;
    if (ownerName) {
        SkinObject const* const owner = mSkin->FindObject(ownerName);
        record = owner ? owner->FindChild(name) : nullptr;
    } else {
        record = mSkin->FindObject(name);
    }
    if (!record) return false;
    auto const it = mWindows.find(window);
    if (it == mWindows.end()) {
        // A link window drawn from a Static record is still a link window.
        std::uint32_t const classType = ClassifyWindow(window);
        std::uint32_t const type = classType == kTypeLinkWnd && record->TypeId() == kTypeStatic ? classType : record->TypeId();
        SkinLiveWindow* const object = CreateSkinObject(type, nullptr);
        if (!object || !AttachNew(object, window, record)) return false;
        object->SetSkinObject(record);
        return true;
    }
    SkinLiveWindow* const object = it->second;
    if (!object) return false;
    std::uint32_t const to = record->TypeId();
    // The record's class must be the one the object draws: its own type, the type of the record
    // it holds (an edit object of type 30 draws from Edit records), or the push-like Button a
    // check box or radio button may switch to.
    bool const allowed = to == object->TypeId() || to == object->RecordType() ||
                         (to == 4 && (object->TypeId() == 5 || object->TypeId() == 11));
    if (!allowed) return false;
    object->SetSkinObject(record);
    return true;
}

void SkinWindowRegistry::AttachChildren(SkinLiveWindow* container, HWND window, SkinObject const* ownerRecord)
{
    if (!container || !window) return;
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // The list is taken first: skinning a child may create or destroy windows.
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (IsWindow(child)) AttachChild(container, child, ownerRecord);
}

bool SkinWindowRegistry::AttachChild(SkinLiveWindow* container, HWND child, SkinObject const* ownerRecord)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!container || !SkinIsWindowOfThisProcess(child) || !mSkin) return false;
    AttachChildren(container, child, ownerRecord);  // the deepest windows first

    std::uint32_t const type = ClassifyWindow(child);
    if (!type) return false;
    auto const id = static_cast<std::uint32_t>(GetWindowLongPtrW(child, GWLP_ID));
    std::uint32_t const recordType = RecordTypeOf(type);
    SkinObject* record = nullptr;
    if (ownerRecord) {
        for (auto const& entry : ownerRecord->Children()) {
            if (entry.second->TypeId() == recordType && ControlIdIs(*entry.second, id)) {
                record = entry.second;
                break;
            }
        }
    }
    if (!record) record = mSkin->FindObjectByType(recordType);

    SkinLiveWindow* const skinned = container->FindChild(child);
    if (!record) {
        if (skinned) {
            container->DropChild(child);
            Detach(child, false);
        }
        return false;
    }
    if (!skinned) {
        SkinLiveWindow* const object = CreateSkinObject(type, container);
        if (!object) return false;
        if (!SetWindowObject(object, child)) {
            SkinLiveWindow::Destroy(object);
            return false;
        }
        object->SetSkinObject(record);
        container->AddChild(child, object);
        if (object->Attach(child)) return true;
        Unregister(child);
        container->DropChildObject(object);
        object->Detach();
        SkinLiveWindow::Destroy(object);
        return false;
    }
    if (FindObject(child) == skinned) {
        skinned->SetSkinObject(record);
        return true;
    }
    container->DropChild(child);
    return false;
}

SkinLiveWindow* SkinWindowRegistry::FindSkinnedAncestor(HWND window) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (HWND w = window; w && IsWindow(w);) {
        auto const it = mWindows.find(w);
        if (it != mWindows.end() && it->second) {
            std::uint32_t const type = it->second->RecordType();
            if (!it->second->GetSkinObject() || type == kTypeFrameWnd || type == kTypeShapeWnd || type == kType45)
                return it->second;
        } else {
            LONG_PTR const style = GetWindowLongPtrW(w, GWL_STYLE);
            LONG_PTR const exStyle = GetWindowLongPtrW(w, GWL_EXSTYLE);
            if (!(style & WS_CHILD) || (exStyle & WS_EX_MDICHILD)) return nullptr;
        }
        w = GetParent(w);
    }
    return nullptr;
}

SkinObject* SkinWindowRegistry::RecordFor(SkinLiveWindow const& object) const
{
    // By name only a record of the class the object draws now; a namesake of another class
    // would be read as the wrong layout.
    if (object.GetSkinObject() && object.RecordName()[0]) {
        SkinObject* const named = mSkin->FindObject(object.RecordName());
        if (named && named->TypeId() == object.RecordType()) return named;
    }
    return mSkin->FindObjectByType(RecordTypeOf(object.TypeId()));
}

void SkinWindowRegistry::IndexRecords()
{
    mRecords.clear();
    if (!mSkin) return;
    for (auto const& entry : mSkin->Objects()) IndexTree(entry.second, mRecords);
    for (auto const& entry : mSkin->Images()) mRecords.insert(entry.second);
    for (auto const& entry : mSkin->Voices()) mRecords.insert(entry.second);
}

bool SkinWindowRegistry::ApplySkin(std::unique_ptr<SkinDataManager> skin)
{
    if (!skin) return false;
    std::lock_guard<std::recursive_mutex> hold(mLock);
    bool const locked = mSkin && LockWindowUpdate(GetDesktopWindow());
    std::unique_ptr<SkinDataManager> old = std::move(mSkin);
    mSkin = std::move(skin);
    IndexRecords();
    // The replaced colour and scroll-bar functions answer from the new skin before any window
    // hears of the change.
    SkinHooksUseSkin(mSkin.get());

    // Handlers below create and destroy windows: walk a copy and look every handle up again.
    std::vector<std::pair<HWND, SkinLiveWindow*>> const entries(mWindows.begin(), mWindows.end());
    std::vector<std::pair<HWND, SkinLiveWindow*>> dropped;
    for (auto const& entry : entries) {
        if (!GetParent(entry.first) && IsWindow(entry.first)) SendMessageW(entry.first, WM_SYSCOLORCHANGE, 0, 0);
        auto const it = mWindows.find(entry.first);
        if (it == mWindows.end() || it->second != entry.second || !entry.second) continue;
        SkinLiveWindow* const object = entry.second;
        if (SkinObject* const record = RecordFor(*object)) {
            object->SetSkinObject(record);
        } else if (object->MayStayWithoutRecord()) {
            object->SetSkinObject(nullptr);  // the old record dies with the old skin
        } else {
            dropped.push_back(entry);
        }
    }
    for (auto const& entry : dropped) {
        auto const it = mWindows.find(entry.first);
        if (it != mWindows.end() && it->second == entry.second) DropObject(entry.first, entry.second, false);
    }
    // Entries whose object now draws another window.
    std::vector<std::pair<HWND, SkinLiveWindow*>> const rest(mWindows.begin(), mWindows.end());
    for (auto const& entry : rest) {
        if (!entry.second || entry.second->Window() == entry.first) continue;
        auto const it = mWindows.find(entry.first);
        if (it == mWindows.end() || it->second != entry.second) continue;
        Unregister(entry.first);
        SkinLiveWindow::Destroy(entry.second);
    }
    // The shared tooltip takes its record from the new skin here (tooltip window).
    SkinDropTipRecord();

    std::vector<std::pair<HWND, UINT>> const notify = mNotify;
    for (auto const& entry : notify) {
        auto const it = std::find(mNotify.begin(), mNotify.end(), entry);
        if (it == mNotify.end()) continue;
        if (!SkinIsWindowOfThisProcess(entry.first)) {
            mNotify.erase(it);
            continue;
        }
        SendMessageW(entry.first, entry.second, 0, 0);
    }
    old.reset();
    skinFileVersion.major = mSkin->Major();
    skinFileVersion.minor = mSkin->Minor();
    if (locked) LockWindowUpdate(nullptr);
    return true;
}

void SkinWindowRegistry::Clear()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // A container's Detach drops its children itself: look every handle up again.
    while (!mWindows.empty()) {
        std::vector<std::pair<HWND, SkinLiveWindow*>> const entries(mWindows.begin(), mWindows.end());
        for (auto const& entry : entries) {
            auto const it = mWindows.find(entry.first);
            if (it == mWindows.end() || it->second != entry.second) continue;
            if (entry.second)
                DropObject(entry.first, entry.second, false);
            else
                mWindows.erase(it);
        }
    }
    SkinHooksUseSkin(nullptr);
    mSkin = std::make_unique<SkinDataManager>();
    IndexRecords();
    mNotify.clear();
    skinFileVersion = SkinFileVersion{};
}

void SkinWindowRegistry::AddNotifyWindow(HWND window, UINT message)
{
    if (!message) message = kDefaultNotifyMessage;
    {
        std::lock_guard<std::recursive_mutex> hold(mLock);
        mNotify.erase(std::remove_if(mNotify.begin(), mNotify.end(),
                                     [window](std::pair<HWND, UINT> const& e) {
                                         return e.first == window || !SkinIsWindowOfThisProcess(e.first);
                                     }),
                      mNotify.end());
        mNotify.emplace_back(window, message);
    }
    SendMessageW(window, message, 0, 0);
}

void SkinWindowRegistry::RemoveNotifyWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mNotify.erase(std::remove_if(mNotify.begin(), mNotify.end(),
                                 [window](std::pair<HWND, UINT> const& e) { return e.first == window; }),
                  mNotify.end());
}

std::size_t SkinWindowRegistry::NotifyCount() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mNotify.size();
}
