// Message maps and command targets.
//
// Every class of the layer that takes messages or commands has one static MessageMap, chained
// to its base class's map; lookups walk the derived map first, so a derived class's entry hides
// the base's entry for the same message, and a derived handler that wants the base behaviour
// calls the base's handler itself. A class declares its map with CLASSLIB_MESSAGE_MAP() and
// defines it in its source file:
//
//   const classlib::MessageMap& MyFrame::ClassMap()
//   {
//       using On = classlib::Handlers<MyFrame>;
//       static const classlib::MessageMap map(&classlib::FrameWindow::ClassMap(), {
//           On::Message(WM_TIMER, &MyFrame::OnTimer),          // LRESULT OnTimer(WPARAM, LPARAM)
//           On::Command(11570, &MyFrame::OnTopmost),            // void OnTopmost()
//           On::CommandRange(11400, 11440, &MyFrame::OnMode),   // void OnMode(UINT id)
//           On::Update(11850, &MyFrame::OnUpdateShow),          // void OnUpdateShow(CmdUI&)
//           On::Control(1001, CBN_EDITCHANGE, &MyFrame::OnEdit),// void OnEdit()
//           On::Notify(59392, TTN_NEEDTEXTW, &MyFrame::OnTip),  // void OnTip(NMHDR*, LRESULT*)
//       });
//       return map;
//   }
//
// Commands (menu items, accelerators, toolbar buttons, buttons' BN_CLICKED) travel a route of
// command targets (see CommandTarget::OnCmdMsg and the overrides in FrameWindow, View); other
// control notifications stay with the control's parent, after the control itself had the chance
// to handle them as reflected notifications (Handlers<T>::Reflected).
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace classlib {

class CommandTarget;
class CmdUI;

// One window message in flight; `result` is what the window procedure returns when handled.
struct Message {
    HWND window = nullptr;
    UINT id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
};

// What a command route is asked to do with a command id.
enum class CommandPhase {
    Execute,  // run the command handler
    Update,   // run the update handler with a CmdUI
    Probe,    // only tell whether a command handler exists (nothing runs)
};

class MessageMap {
public:
    enum class Kind {
        Message,    // any window message, by message id
        Command,    // command ids first..last
        Update,     // update handlers of command ids first..last
        Control,    // WM_COMMAND notification `code` from the child control `first`
        Notify,     // WM_NOTIFY `code` from the child control `first`
        Reflected,  // WM_COMMAND / WM_NOTIFY code, or another parent message, handled by the child
    };
    // Runs the handler on `target` (which is of the map's class) and says whether it handled.
    using Call = std::function<bool(CommandTarget& target, Message& message, CmdUI* ui)>;
    struct Entry {
        Kind kind;
        UINT message;  // the window message (Message, Reflected)
        UINT first;    // command or control id range
        UINT last;
        UINT code;     // notification code (Control, Notify, Reflected of WM_COMMAND/WM_NOTIFY)
        Call call;
    };

    MessageMap(MessageMap const* base, std::initializer_list<Entry> entries);
    MessageMap(MessageMap const&) = delete;
    MessageMap& operator=(MessageMap const&) = delete;

    MessageMap const* Base() const { return base_; }

    // Lookups over this map and then its bases; null when nothing matches.
    Entry const* FindMessage(UINT message) const;
    Entry const* FindCommand(Kind kind, UINT id) const;  // Command or Update
    Entry const* FindControl(UINT id, UINT code) const;
    Entry const* FindNotify(UINT_PTR id, UINT code) const;
    Entry const* FindReflected(UINT message, UINT code) const;

private:
    template <class Match> Entry const* Find(Match const& match) const;

    MessageMap const* base_;
    std::vector<Entry> entries_;
};

// Declares the class's map in its body; define ClassMap() in the source file.
#define CLASSLIB_MESSAGE_MAP()                                                       \
public:                                                                              \
    static ::classlib::MessageMap const& ClassMap();                                 \
    ::classlib::MessageMap const& GetMessageMap() const override { return ClassMap(); }

// An object that handles commands through its map. Routing classes override OnCmdMsg to pass an
// unhandled command on (view -> document; frame -> view, itself, application).
class CommandTarget {
public:
    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(CommandTarget const&) = delete;
    CommandTarget& operator=(CommandTarget const&) = delete;

    static MessageMap const& ClassMap();
    virtual MessageMap const& GetMessageMap() const { return ClassMap(); }

    // Offers command `id` to this target's route. Execute runs the first command handler found,
    // Update the first update handler (with `ui`), Probe only looks for a command handler.
    // Returns true when a handler was found (and, except for Probe, ran).
    virtual bool OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui);

protected:
    // This target's own map only, no routing.
    bool DispatchOwnCommand(UINT id, CommandPhase phase, CmdUI* ui);
};

// The state of one command's user-interface item while its update handler runs: a menu item, or
// anything else a subclass stands for.
class CmdUI {
public:
    explicit CmdUI(UINT id) : id_(id) {}
    virtual ~CmdUI() = default;

    UINT Id() const { return id_; }
    virtual void Enable(bool enabled = true) = 0;
    virtual void SetCheck(int state = 1) = 0;            // 0 clear, 1 checked
    virtual void SetText(std::wstring const& text) = 0;
    virtual std::wstring GetText() const = 0;           // the item's current text

private:
    UINT id_;
};

// A CmdUI over the item at `position` of `menu`.
class MenuCmdUI : public CmdUI {
public:
    MenuCmdUI(HMENU menu, UINT position, UINT id) : CmdUI(id), menu_(menu), position_(position) {}
    void Enable(bool enabled = true) override;
    void SetCheck(int state = 1) override;
    void SetText(std::wstring const& text) override;
    std::wstring GetText() const override;

private:
    HMENU menu_;
    UINT position_;
};

// Runs the update of one item over the route starting at `target`: the first update handler
// found decides; without one the item is enabled exactly when the route has a command handler.
void UpdateCommandUI(CommandTarget& target, CmdUI& ui);
// The same for every command item of a popup menu (separators and submenus are skipped).
void UpdateMenuItems(CommandTarget& target, HMENU popup);

// Entry builders for the map of class T (T derives from CommandTarget).
template <class T>
struct Handlers {
    using Entry = MessageMap::Entry;
    using Kind = MessageMap::Kind;

    static T& Self(CommandTarget& target) { return static_cast<T&>(target); }

    // Always handled; the handler's result is the window procedure's result.
    static Entry Message(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
    {
        return {Kind::Message, message, 0, 0, 0, [handler](CommandTarget& t, classlib::Message& m, CmdUI*) {
                    m.result = (Self(t).*handler)(m.wParam, m.lParam);
                    return true;
                }};
    }
    // Handled when the handler returns true (it sets m.result itself).
    static Entry MessageIf(UINT message, bool (T::*handler)(classlib::Message&))
    {
        return {Kind::Message, message, 0, 0, 0, [handler](CommandTarget& t, classlib::Message& m, CmdUI*) {
                    return (Self(t).*handler)(m);
                }};
    }
    static Entry Command(UINT id, void (T::*handler)())
    {
        return {Kind::Command, 0, id, id, 0, [handler](CommandTarget& t, classlib::Message&, CmdUI*) {
                    (Self(t).*handler)();
                    return true;
                }};
    }
    static Entry CommandRange(UINT first, UINT last, void (T::*handler)(UINT id))
    {
        return {Kind::Command, 0, first, last, 0, [handler](CommandTarget& t, classlib::Message& m, CmdUI*) {
                    (Self(t).*handler)(static_cast<UINT>(m.wParam));
                    return true;
                }};
    }
    static Entry Update(UINT id, void (T::*handler)(CmdUI&))
    {
        return UpdateRange(id, id, handler);
    }
    static Entry UpdateRange(UINT first, UINT last, void (T::*handler)(CmdUI&))
    {
        return {Kind::Update, 0, first, last, 0, [handler](CommandTarget& t, classlib::Message&, CmdUI* ui) {
                    if (ui) (Self(t).*handler)(*ui);
                    return true;
                }};
    }
    static Entry Control(UINT id, UINT code, void (T::*handler)())
    {
        return {Kind::Control, WM_COMMAND, id, id, code, [handler](CommandTarget& t, classlib::Message&, CmdUI*) {
                    (Self(t).*handler)();
                    return true;
                }};
    }
    static Entry Notify(UINT id, UINT code, void (T::*handler)(NMHDR*, LRESULT*))
    {
        return NotifyRange(id, id, code, handler);
    }
    // Notification `code` from any control (or tool) id in first..last, such as a toolbar's
    // tooltip requests, whose ids are command ids.
    static Entry NotifyRange(UINT first, UINT last, UINT code, void (T::*handler)(NMHDR*, LRESULT*))
    {
        return {Kind::Notify, WM_NOTIFY, first, last, code, [handler](CommandTarget& t, classlib::Message& m, CmdUI*) {
                    (Self(t).*handler)(reinterpret_cast<NMHDR*>(m.lParam), &m.result);
                    return true;
                }};
    }
    // In a control's own class: a parent message about this control, handled here first. For
    // WM_COMMAND and WM_NOTIFY `code` is the notification code; for other messages
    // (WM_DRAWITEM, WM_CTLCOLOR...) it is ignored. Handled when the handler returns true.
    static Entry Reflected(UINT message, UINT code, bool (T::*handler)(classlib::Message&))
    {
        return {Kind::Reflected, message, 0, 0, code, [handler](CommandTarget& t, classlib::Message& m, CmdUI*) {
                    return (Self(t).*handler)(m);
                }};
    }
};

}  // namespace classlib
