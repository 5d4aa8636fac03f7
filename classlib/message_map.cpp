#include "classlib/message_map.h"

#include "classlib/strings.h"

#include <vector>

namespace classlib {

MessageMap::MessageMap(MessageMap const* base, std::initializer_list<Entry> entries)
    : base_(base), entries_(entries)
{
}

template <class Match>
MessageMap::Entry const* MessageMap::Find(Match const& match) const
{
    for (MessageMap const* map = this; map; map = map->base_) {
        for (Entry const& entry : map->entries_) {
            if (match(entry)) return &entry;
        }
    }
    return nullptr;
}

MessageMap::Entry const* MessageMap::FindMessage(UINT message) const
{
    return Find([&](Entry const& e) { return e.kind == Kind::Message && e.message == message; });
}

MessageMap::Entry const* MessageMap::FindCommand(Kind kind, UINT id) const
{
    return Find([&](Entry const& e) { return e.kind == kind && id >= e.first && id <= e.last; });
}

MessageMap::Entry const* MessageMap::FindControl(UINT id, UINT code) const
{
    return Find([&](Entry const& e) { return e.kind == Kind::Control && e.first == id && e.code == code; });
}

MessageMap::Entry const* MessageMap::FindNotify(UINT_PTR id, UINT code) const
{
    return Find([&](Entry const& e) {
        return e.kind == Kind::Notify && id >= e.first && id <= e.last && e.code == code;
    });
}

MessageMap::Entry const* MessageMap::FindReflected(UINT message, UINT code) const
{
    bool const coded = message == WM_COMMAND || message == WM_NOTIFY;
    return Find([&](Entry const& e) {
        return e.kind == Kind::Reflected && e.message == message && (!coded || e.code == code);
    });
}

MessageMap const& CommandTarget::ClassMap()
{
    static MessageMap const map(nullptr, {});
    return map;
}

bool CommandTarget::OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui)
{
    return DispatchOwnCommand(id, phase, ui);
}

bool CommandTarget::DispatchOwnCommand(UINT id, CommandPhase phase, CmdUI* ui)
{
    MessageMap::Kind const kind =
        phase == CommandPhase::Update ? MessageMap::Kind::Update : MessageMap::Kind::Command;
    MessageMap::Entry const* entry = GetMessageMap().FindCommand(kind, id);
    if (!entry) return false;
    if (phase == CommandPhase::Probe) return true;
    Message message;
    message.id = WM_COMMAND;
    message.wParam = id;
    return entry->call(*this, message, ui);
}

void MenuCmdUI::Enable(bool enabled)
{
    EnableMenuItem(menu_, position_, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuCmdUI::SetCheck(int state)
{
    CheckMenuItem(menu_, position_, MF_BYPOSITION | (state ? MF_CHECKED : MF_UNCHECKED));
}

void MenuCmdUI::SetText(std::wstring const& text)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    std::wstring copy = text;
    info.dwTypeData = copy.data();
    SetMenuItemInfoW(menu_, position_, TRUE, &info);
}

std::wstring MenuCmdUI::GetText() const
{
    int length = GetMenuStringW(menu_, position_, nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int copied = GetMenuStringW(menu_, position_, buffer.data(), static_cast<int>(buffer.size()), MF_BYPOSITION);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

void UpdateCommandUI(CommandTarget& target, CmdUI& ui)
{
    if (target.OnCmdMsg(ui.Id(), CommandPhase::Update, &ui)) return;
    ui.Enable(target.OnCmdMsg(ui.Id(), CommandPhase::Probe, nullptr));
}

void UpdateMenuItems(CommandTarget& target, HMENU popup)
{
    int const count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info)) continue;
        if (info.hSubMenu || (info.fType & MFT_SEPARATOR) || info.wID == 0) continue;
        MenuCmdUI ui(popup, static_cast<UINT>(position), info.wID);
        UpdateCommandUI(target, ui);
    }
}

}  // namespace classlib
