// SkinWindowRegistry: every window the toolkit has taken over, with the live object that draws
// it, and the current skin from which every object takes its record.
//
// One registry per process (SkinRegistry()). Every operation holds its recursive lock. Objects are
// owned by the registry: an entry leaves it at the window's WM_NCDESTROY, when a new skin or the
// window's container finds no record for it, or at Clear; a failed attach leaves no entry behind.
//
// ApplySkin and Clear walk copies of the handles and look each one up again, because the calls
// they make (WM_SYSCOLORCHANGE handlers, SetSkinObject re-skinning children, a container's
// Detach) create, register and drop windows while the walk runs.
#ifndef SORVO_SKIN_REGISTRY_SKINREGISTRY_H
#define SORVO_SKIN_REGISTRY_SKINREGISTRY_H

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

class SkinDataManager;
class SkinLiveWindow;
class SkinObject;

// The skin type of a window from its class name and style, 0 for a window the toolkit does not
// skin. "Button" is told apart by style (GroupBox 8, CheckBox 5, Radio 11, else Button 4); the
// list of a combo box ("ComboLBox") is a ListBox (9) only under a CBS_SIMPLE combo box.
std::uint32_t ClassifyWindow(HWND window);
// The class map alone: exact, case-sensitive single-byte class names; 0 when not there.
std::uint32_t SkinClassMapType(char const* className);
struct SkinClassMapRow {
    char const* name;
    std::uint32_t type;
};
// The class map's rows in table order; count receives their number.
SkinClassMapRow const* SkinClassMapRows(std::size_t* count);
// The Button rule: the pseudo class a button style stands for ("Button", "GroupBox", "CheckBox"
// or "Radio").
char const* SkinButtonClass(std::uint32_t style);

class SkinWindowRegistry {
public:
    SkinWindowRegistry();
    ~SkinWindowRegistry();
    SkinWindowRegistry(SkinWindowRegistry const&) = delete;
    SkinWindowRegistry& operator=(SkinWindowRegistry const&) = delete;

    // A frame drawn from the FrameWnd record `name` (null: the skin's first FrameWnd record).
    // Sends WM_SYSCOLORCHANGE to the window's top-level ancestor afterwards.
    bool AttachFrame(HWND window, char const* name);
    // A dialog drawn from the FrameWnd record `name`.
    bool AttachDialog(HWND window, char const* name);
    // A toolbar drawn from the skin's ToolBar record; refused for a registered window.
    bool AttachToolbar(HWND window);
    // A control drawn from the record `name` (a descendant of the record `ownerName` when that is
    // given). A registered control is re-skinned within the allowed type changes.
    bool AttachControl(HWND window, char const* name, char const* ownerName);

    // A container's child walk: every direct child of `window`, deepest windows first, matched
    // against the children of ownerRecord (null: by type in the whole skin).
    void AttachChildren(SkinLiveWindow* container, HWND window, SkinObject const* ownerRecord);
    // One child (its own children first). True when the child ends up skinned by the container.
    bool AttachChild(SkinLiveWindow* container, HWND child, SkinObject const* ownerRecord);

    // From the window up: the first registered window whose object holds no record or a
    // FrameWnd, ShapeWnd or type-45 record; a window drawn from another record passes the search
    // on to its parent, an unregistered one only while it is a child and no MDI child.
    SkinLiveWindow* FindSkinnedAncestor(HWND window) const;
    // Registers object under window when the window is not registered yet.
    bool SetWindowObject(SkinLiveWindow* object, HWND window);
    // The object registered for a window, or null.
    SkinLiveWindow* FindObject(HWND window) const;
    // Unhooks the object (restoreOnly: procedure and property only, else its own Detach),
    // removes it from its container's map, erases the entry and deletes the object. False for an
    // unregistered window.
    bool Detach(HWND window, bool restoreOnly);

    // Makes a loaded skin current: every registered object takes its record from it (or is
    // dropped), the notify windows get their messages, the old skin is deleted. False for null.
    bool ApplySkin(std::unique_ptr<SkinDataManager> skin);
    // Detaches and deletes every object and puts an empty skin in place; forgets notify windows.
    void Clear();

    // The current skin (null before the first load) and whether a record belongs to it.
    SkinDataManager* CurrentSkin() const;
    bool IsCurrentRecord(SkinObject const* record) const;

    // The skin-changed notification: message 0 means 3024. Sends it at once.
    void AddNotifyWindow(HWND window, UINT message);
    void RemoveNotifyWindow(HWND window);
    std::size_t NotifyCount() const;

    std::size_t Count() const;
    std::recursive_mutex& Lock() const { return mLock; }

private:
    // Registers, attaches and cleans up after a failed Attach (unregister, unlink, delete).
    bool AttachNew(SkinLiveWindow* object, HWND window, SkinObject* record);
    // Takes the entry out of the map and every container's child map; the object stays alive.
    SkinLiveWindow* Unregister(HWND window);
    void DropObject(HWND window, SkinLiveWindow* object, bool restoreOnly);
    SkinObject* RecordFor(SkinLiveWindow const& object) const;
    void IndexRecords();

    mutable std::recursive_mutex mLock;
    std::map<HWND, SkinLiveWindow*> mWindows;  // owned objects
    std::unique_ptr<SkinDataManager> mSkin;
    bool mLoaded = false;  // a skin has been applied since the last Clear
    std::unordered_set<SkinObject const*> mRecords;  // every record of the current skin
    std::vector<std::pair<HWND, UINT>> mNotify;      // in registration order
};

SkinWindowRegistry& SkinRegistry();

#endif
