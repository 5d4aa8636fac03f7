// SkinLiveWindow: what the window registry knows of a live skin object that has taken a window
// over (a frame, dialog, toolbar or control object): its window, the window's own procedure, the
// container that skinned it, and for containers the map of the child windows they skinned.
//
// Subclassing: Subclass puts SkinWindowProc on the window and the object in the property
// "OBJECT"; SkinWindowProc hands every message to the object's WindowProc. Unsubclass puts the
// window's own procedure back only while SkinWindowProc is still the outermost procedure; under a
// later subclass (the class library's, say) SkinWindowProc stays in the chain and passes every
// message on to the saved procedure, so neither procedure is cut out.
//
// Lifetime: the registry owns every object and deletes it with Destroy. An object still inside
// its own WindowProc (a window destroyed, or a skin loaded, from one of its own handlers) is
// deleted when the outermost of those calls returns, never under the handlers still running.
//
// Derived classes (the skinned-window core) override Attach, Detach, WindowProc and OnNcDestroy;
// the defaults here are the bare subclassing that every override builds on.
#ifndef SORVO_SKIN_REGISTRY_SKINLIVEWINDOW_H
#define SORVO_SKIN_REGISTRY_SKINLIVEWINDOW_H

#include "registry/skinnedwindow.h"

#include <windows.h>

#include <cstdint>
#include <map>

// The window property that holds the live object of a subclassed window.
extern wchar_t const kSkinObjectProperty[];  // "OBJECT"

LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class SkinLiveWindow : public SkinnedWindow {
public:
    // typeId: the skin type the object stands for (30 for a rich edit drawn from an Edit record,
    // 41 for a link window drawn from a Static record). owner: the frame or dialog object that
    // skins this window as its child, or null.
    SkinLiveWindow(std::uint32_t typeId, SkinLiveWindow* owner);
    ~SkinLiveWindow() override;

    // Deletes the object now, or, while it is inside its own WindowProc, when the outermost call
    // returns. The object must be unregistered and unsubclassed already.
    static void Destroy(SkinLiveWindow* object);

    // Takes the window over; false leaves the window as it was (a vetoed control, a window that
    // cannot be subclassed). Default: Subclass.
    virtual bool Attach(HWND window);
    // Lets the window go. Default: Unsubclass.
    virtual void Detach();
    // Every message of the window while subclassed. Default: WM_NCDESTROY goes to OnNcDestroy,
    // everything else to the saved procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default: marks the object destroyed, has the registry drop it (procedure back, property
    // removed, object deleted at the outermost return) and passes WM_NCDESTROY to the saved
    // procedure.
    virtual void OnNcDestroy();
    // Whether the object stays registered when a new skin has no record for it (the registry
    // then takes its record away); false drops the window.
    virtual bool MayStayWithoutRecord() const { return false; }

    std::uint32_t TypeId() const { return mTypeId; }
    HWND Window() const { return mWindow; }
    WNDPROC SavedProc() const { return mSavedProc; }
    SkinLiveWindow* Owner() const { return mOwner; }
    bool IsDestroyed() const { return mDestroyed; }

    // Child map of a container: child window -> the object that skins it (owned by the registry).
    using ChildMap = std::map<HWND, SkinLiveWindow*>;
    ChildMap const& Children() const { return mChildren; }
    SkinLiveWindow* FindChild(HWND child) const;
    void AddChild(HWND child, SkinLiveWindow* object) { mChildren[child] = object; }
    void DropChild(HWND child) { mChildren.erase(child); }
    void DropChildObject(SkinLiveWindow const* object);
    void ClearChildren() { mChildren.clear(); }

protected:
    // Stores the window, saves its procedure, sets "OBJECT" and puts SkinWindowProc on it. Fails
    // (and changes nothing) for a window that is not one of this process, one already holding an
    // "OBJECT", or one whose chain still holds an earlier object's pass-through procedure.
    bool Subclass(HWND window);
    // Removes "OBJECT"; puts the saved procedure back when SkinWindowProc is outermost, else
    // leaves it passing messages through; forgets window and procedure.
    void Unsubclass();
    // The saved procedure (DefWindowProcW when none was saved) with the message.
    LRESULT CallSaved(UINT message, WPARAM wParam, LPARAM lParam);
    void MarkDestroyed() { mDestroyed = true; }

private:
    friend LRESULT CALLBACK SkinWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend class SkinWindowRegistry;  // restore-only detaching; forgets a deleted container

    std::uint32_t mTypeId;
    SkinLiveWindow* mOwner;
    HWND mWindow = nullptr;
    WNDPROC mSavedProc = nullptr;  // the window's own procedure; null while not subclassed
    // What CallSaved reaches: kept after Unsubclass, so that a handler still running when its
    // object let go passes its message on to the window's own procedure.
    HWND mCallWindow = nullptr;
    WNDPROC mCallProc = nullptr;
    ChildMap mChildren;
    int mDepth = 0;               // WindowProc calls on the stack
    bool mDeletePending = false;  // Destroy was called while mDepth > 0
    bool mDestroyed = false;      // WM_NCDESTROY seen
};

#endif
