#!/usr/bin/env python3
"""Drives a running Sorvo with random keys and pointer actions, the way a careless user would,
and stops at the first crash.

    scripts/random-walk.py --display :N --seed S [--actions N] [--log FILE] [--run-log FILE]

Sorvo must already run on display :N with a window manager (for example scripts/run.sh with
DISPLAY=:N after starting Xvfb and openbox there). Every action goes to the window Sorvo has in
front: the main window, a dialog or a menu the keys opened. When no window of Sorvo shows any
more (Escape hid it in the tray, say), the walk brings the main window back with the tray
icon's double-click, or stops if it cannot.

The walk is a pure function of its seed: the same seed sends the same actions, so a crash it
finds can be walked again with Wine's tracing on. Each action is logged before it is sent. A
crash is Wine's "Unhandled" line in the run's log (--run-log) or the Sorvo process gone.
Exit code: 0 when every action went out and Sorvo still runs, 1 at a crash, 2 on bad usage.
"""
import argparse
import os
import random
import subprocess
import sys
import time

KEYS = (["%c" % c for c in "abcdefghijklmnopqrstuvwxyz"] * 2 +
        ["Return", "Escape", "Tab", "Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End",
         "End", "BackSpace", "ctrl+l", "ctrl+m", "ctrl+j", "ctrl+n", "ctrl+c", "ctrl+a", "F6",
         "alt+v", "alt+t", "alt+h", "alt+e", "space", "shift+Tab"])


def xdo(display, *args):
    env = dict(os.environ, DISPLAY=display)
    r = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=20)
    return r.stdout.strip()


def sorvo_pids():
    r = subprocess.run(["pgrep", "-f", r"^\S*Sorvo\.exe"], capture_output=True, text=True)
    return set(r.stdout.split())


def window_pid(display, window):
    try:
        return xdo(display, "getwindowpid", window)
    except subprocess.TimeoutExpired:
        return ""


def sorvo_windows(display):
    """Visible top-level windows of Wine's Sorvo process, the active one first."""
    pids = sorvo_pids()
    found = xdo(display, "search", "--onlyvisible", "--name", ".").split()
    mine = [w for w in found if window_pid(display, w) in pids]
    active = xdo(display, "getactivewindow")
    mine.sort(key=lambda w: w != active)
    return mine


def geometry(display, window):
    out = xdo(display, "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def crashed(run_log):
    if not sorvo_pids():
        return "the Sorvo process is gone"
    if run_log and os.path.exists(run_log):
        with open(run_log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        if "Unhandled" in text or "page fault" in text:
            return "Wine reported an unhandled exception (see %s)" % run_log
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--display", required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--actions", type=int, default=600)
    parser.add_argument("--log", default="-")
    parser.add_argument("--run-log", default="")
    parser.add_argument("--trace", action="store_true", help="log Sorvo's windows after each action")
    parser.add_argument("--pause", type=float, default=0.08, help="seconds between actions")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    log = sys.stdout if args.log == "-" else open(args.log, "w", buffering=1)
    display = args.display
    if not sorvo_pids():
        print("random-walk: Sorvo is not running", file=sys.stderr)
        return 2
    counts = {}
    for step in range(1, args.actions + 1):
        windows = sorvo_windows(display)
        if not windows:
            # Hidden in the tray: the tray icon's window is Wine's "Wine System Tray".
            tray = xdo(display, "search", "--name", "Wine System Tray").split()
            if not tray:
                print("%d: no window of Sorvo shows and there is no tray to bring it back" % step, file=log)
                break
            x, y, w, h = geometry(display, tray[0])
            print("%d: restore from the tray" % step, file=log)
            xdo(display, "mousemove", str(x + 10), str(y + h - 10), "click", "--repeat", "2", "1")
            time.sleep(0.5)
            continue
        window = windows[0]
        try:
            x, y, w, h = geometry(display, window)
        except (KeyError, ValueError):
            continue
        kind = rng.random()
        if kind < 0.7:
            key = rng.choice(KEYS)
            action = ("key", key)
            print("%d: key %s" % (step, key), file=log)
            xdo(display, "windowactivate", window)
            xdo(display, "key", "--clearmodifiers", key)
        else:
            # Inside the frame's borders: a press on a border starts sizing, and a walk that
            # shrinks its window to nothing stops exercising anything.
            inset = 8 if w > 40 and h > 40 else 0
            px = x + inset + rng.randrange(max(w - 2 * inset, 1))
            py = y + inset + rng.randrange(max(h - 2 * inset, 1))
            what = rng.choice(["click", "click", "double-click", "wheel-up", "wheel-down", "right-click"])
            action = ("pointer", what)
            print("%d: %s at %d,%d in window %s (%dx%d)" % (step, what, px, py, window, w, h), file=log)
            xdo(display, "mousemove", str(px), str(py))
            button = {"click": "1", "double-click": "1", "wheel-up": "4", "wheel-down": "5", "right-click": "3"}[what]
            if what == "double-click":
                xdo(display, "click", "--repeat", "2", "--delay", "60", button)
            else:
                xdo(display, "click", button)
        counts[action[1]] = counts.get(action[1], 0) + 1
        time.sleep(args.pause)
        if args.trace:
            after = sorvo_windows(display)
            print("%d: windows now %s" % (step, ", ".join(
                "%s %s" % (w, "%d,%d %dx%d" % geometry(display, w)) for w in after)), file=log)
        why = crashed(args.run_log)
        if why:
            print("%d: CRASH: %s" % (step, why), file=log)
            print("random-walk: seed %d crashed at action %d: %s" % (args.seed, step, why))
            return 1
    print("random-walk: seed %d: %d actions, no crash (%s)" %
          (args.seed, args.actions, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
