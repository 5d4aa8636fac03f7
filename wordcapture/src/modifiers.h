// What the mouse trigger believes about one modifier key (Ctrl or Alt).
//
// Two witnesses disagree at times: the system's key state (GetAsyncKeyState), which under Wine
// reaches keys injected by another thread late, and the keyboard hook, which sees every key in
// input order but may miss a release (a hook that timed out, a release on another desktop). The
// system saying "down" is believed at once. The hook saying "down" is believed while the system
// has said "up" for no longer than the system's lag, and only while a key event confirmed it in
// the last few seconds; after that the key is forgotten, so a lost release cannot turn every
// later plain click into a trigger. A plain value, fed with tick counts; no locking of its own.
#pragma once

#include <cstdint>

namespace wordcapture {

class ModifierState {
public:
    // How long the system may still report up a key the hook saw go down.
    static constexpr std::uint32_t kSystemLagMs = 1000;
    // How long a down seen only by the hook lasts without a key event confirming it.
    static constexpr std::uint32_t kUnconfirmedMs = 3000;

    // A key event of this modifier from the keyboard hook (auto-repeat downs confirm it again).
    void OnKey(bool down, std::uint32_t now)
    {
        hookDown_ = down;
        lastEvent_ = now;
        systemUpSeen_ = false;
    }

    // Whether the modifier counts as held, given what the system reports now. Called for every
    // mouse event, so that "the system says up" is timed from its first report.
    bool IsDown(bool systemDown, std::uint32_t now)
    {
        if (systemDown) {
            systemUpSeen_ = false;
            return true;
        }
        if (!hookDown_) return false;
        if (!systemUpSeen_) {
            systemUpSeen_ = true;
            systemUpSince_ = now;
        }
        // Unsigned differences stay right across the tick counter's wrap.
        if (now - systemUpSince_ > kSystemLagMs || now - lastEvent_ > kUnconfirmedMs) {
            hookDown_ = false;
            return false;
        }
        return true;
    }

private:
    bool hookDown_ = false;
    std::uint32_t lastEvent_ = 0;
    bool systemUpSeen_ = false;      // the system reported up since the last key event
    std::uint32_t systemUpSince_ = 0;  // ... first at this tick
};

}  // namespace wordcapture
