#!/usr/bin/env bash
# Runs Windows programs under Wine for tests and for people.
#
#   wine-harness.sh start DIR [winxp|win7] [--keep]
#                                            fresh prefix in DIR, X server if there is no display;
#                                            --keep: DIR's prefix as the last run left it (settings,
#                                            per-user files), booted afresh only when there is none;
#                                            SORVO_WINE_UNMANAGED=1: no window is managed;
#                                            SORVO_WINE_NO_CRASH_DIALOG=1: a crashing program
#                                            ends at once (see start)
#   wine-harness.sh run DIR [--version V] [--desktop WxH] [--gui] EXE [ARGS...]
#       runs EXE in DIR's prefix (--version: the Windows version EXE alone sees, winxp by
#       default); a test program is judged by its GoogleTest summary, never by wine's exit
#       code; --gui starts a program for people and waits for it to end instead
#   wine-harness.sh screenshot DIR FILE.png  the whole screen of DIR's display
#   wine-harness.sh register DIR DLL         registers a COM server DLL in DIR's prefix (regsvr32 /s
#                                            of the DLL's bitness); fails when regsvr32 does
#   wine-harness.sh stop DIR                 ends the prefix's wineserver and the X server
#
# A prefix takes seconds to boot, so one run of the tests boots it once ("start") and every
# test program runs in it. Without "start", "run" boots a private prefix and removes it after.
#
# SORVO_WINE_PREFIX_CACHE=FOLDER: a fresh prefix is a copy of one that was booted and given nothing
# else, kept in FOLDER (per Wine version and loader) by the first fresh start that boots one. A
# boot costs about five times the processor time of the copy, mostly in the kernel, and the tests
# of the run command boot several fresh prefixes beside the test run's own.
set -uo pipefail

die() { echo "wine-harness: $*" >&2; exit 2; }

# Some kernels execute no 32-bit code at all: there the 32-bit loader fails at once, and the
# 64-bit loader runs the x86-64 build of the program (scripts/windows-build.sh picks it).
# Under scripts/emulate32.sh (SORVO_WINE32_EMULATED) the 32-bit loader runs emulated: the 64-bit
# loader still runs everything the harness starts itself, and a 32-bit program it is given
# hands itself to the emulated loader.
wine32_runs() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

if [ -z "${SORVO_WINE32_EMULATED:-}" ] && wine32_runs; then
  WINE=(wine)
else
  WINE=(/usr/lib/wine/wine64)
  export WINELOADER=/usr/lib/wine/wine64
fi

env_for() {  # DIR
  local dir=$1
  export WINEPREFIX=$dir/prefix
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=${SORVO_WINE_LOCALE:-C.UTF-8}
  unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY
  export no_proxy=127.0.0.1,localhost
  if [ -f "$dir/display" ]; then
    DISPLAY=$(cat "$dir/display"); export DISPLAY
  fi
}

set_version() {  # DIR VERSION
  local dir=$1 version=$2
  [ "$(cat "$dir/version" 2>/dev/null)" = "$version" ] && return 0
  local name=$version
  [ "$name" = winxp ] && name=winxp64  # the name XP has in a 64-bit prefix
  "${WINE[@]}" winecfg -v "$name" >/dev/null 2>&1 || die "winecfg -v $name failed"
  echo "$version" > "$dir/version"
}

# The Windows version one program sees: HKCU\Software\Wine\AppDefaults\<exe>\Version. The
# prefix-wide setting (winecfg -v) refuses the 9x, NT 4, 2000 and XP names in a 64-bit prefix, a
# per-program key does not. winxp, the default, leaves the prefix's own version (winxp64).
set_program_version() {  # DIR EXE VERSION
  local dir=$1 exe=$2 version=$3
  local name key mark
  name=$(basename "$exe")
  key="HKCU\\Software\\Wine\\AppDefaults\\$name"
  mark="$dir/appversion/$name"
  [ "$(cat "$mark" 2>/dev/null || echo winxp)" = "$version" ] && return 0
  if [ "$version" = winxp ]; then
    "${WINE[@]}" reg delete "$key" /v Version /f >/dev/null 2>&1
  else
    "${WINE[@]}" reg add "$key" /v Version /d "$version" /f >/dev/null 2>&1 || die "could not set $name's version to $version"
  fi
  mkdir -p "$dir/appversion"
  echo "$version" > "$mark"
}

# A freshly booted prefix in DIR/prefix (env_for DIR done), copied from SORVO_WINE_PREFIX_CACHE
# when it holds one, else booted and then copied there for the next fresh start. The copy is
# taken before any setting is made, once the server has written the registry out; two starts at
# once may both boot, and the first to finish its copy keeps it.
fresh_prefix() {  # DIR
  local dir=$1 key cached
  key=$("${WINE[@]}" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' _)-$(basename "${WINE[0]}")
  cached=$SORVO_WINE_PREFIX_CACHE/$key
  if [ -f "$cached/system.reg" ] && cp -a "$cached" "$dir/prefix.copy" 2>/dev/null \
     && mv -T "$dir/prefix.copy" "$WINEPREFIX"; then
    return 0
  fi
  rm -rf "$dir/prefix.copy" "$WINEPREFIX"
  "${WINE[@]}" wineboot -i >/dev/null 2>&1 || return 1
  wineserver -w
  mkdir -p "$SORVO_WINE_PREFIX_CACHE" || return 0
  local staged
  staged=$(mktemp -d "$SORVO_WINE_PREFIX_CACHE/staged.XXXXXX") || return 0
  if cp -a "$WINEPREFIX/." "$staged/" && mv -T "$staged" "$cached" 2>/dev/null; then
    return 0
  fi
  rm -rf "$staged"
  return 0
}

# The DejaVu copies of scripts/wine-fonts.py, written once per version of that script into
# SORVO_WINE_FONT_CACHE (build/wine-fonts by default) and copied into the prefix's Fonts folder:
# Wine prefers them there to the system's files of the same names.
install_fonts() {
  local here cache stamp
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  cache=${SORVO_WINE_FONT_CACHE:-$here/../build/wine-fonts}
  stamp=$(cat "$here/wine-fonts.py" /usr/share/fonts/truetype/dejavu/*.ttf 2>/dev/null | cksum)
  if [ "$(cat "$cache/stamp" 2>/dev/null)" != "$stamp" ]; then
    # The system's python: the module it needs comes from Debian's python3-fonttools.
    /usr/bin/python3 "$here/wine-fonts.py" "$cache" || return 1
    echo "$stamp" > "$cache/stamp"
  fi
  cp "$cache"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Under emulation a prefix's 32-bit half would take minutes to boot: wineboot's 32-bit part runs
# every 32-bit setup step emulated, mostly to copy Wine's 32-bit builds into syswow64 as the
# system's files. So the prefix boots its 64-bit half alone (the emulator switched off meanwhile,
# as on a kernel without 32-bit code), and syswow64 gets links to those same builds instead.
emulated_wow64() {  # (env_for done)
  local builds="" candidate
  for candidate in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows \
                   /usr/lib32/wine/i386-windows; do
    [ -f "$candidate/kernel32.dll" ] && { builds=$candidate; break; }
  done
  [ -n "$builds" ] || return 1
  local syswow64=$WINEPREFIX/drive_c/windows/syswow64 file files=()
  mkdir -p "$syswow64" || return 1
  for file in "$builds"/*; do
    case $file in
      *16|*.vxd) ;;  # 16-bit and VxD parts: not system files of a 32-bit program
      *) [ -e "$syswow64/${file##*/}" ] || files+=("$file") ;;
    esac
  done
  [ ${#files[@]} -eq 0 ] || ln -s "${files[@]}" "$syswow64/" || return 1
  # The registry's 32-bit view lacks what those setup steps would have written into it; of that,
  # the programs here use the cryptographic providers (the entries name the same DLLs, which a
  # 32-bit program finds in syswow64).
  "${WINE[@]}" reg copy 'HKLM\Software\Microsoft\Cryptography' 'HKLM\Software\Wow6432Node\Microsoft\Cryptography' \
    /s /f >/dev/null 2>&1
}

start() {  # DIR [VERSION] [--keep]
  local dir=$1 version=winxp keep=0
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --keep) keep=1 ;;
      *) version=$1 ;;
    esac
    shift
  done
  ( stop "$dir" ) >/dev/null 2>&1  # a subshell: stop exports the old run's DISPLAY
  local boot=(wineboot -i)
  if [ $keep -eq 1 ] && [ -f "$dir/prefix/system.reg" ] && [ -f "$dir/prefix/user.reg" ]; then
    # The prefix stays as it is; only the display of this run is new.
    rm -f "$dir/display" "$dir/display.fd" "$dir/xvfb.pid"
    boot=(wineboot)
  else
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number itself and reports it: several test runs at once
    # never share (and then stop) one server.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.fd" >/dev/null 2>&1 &
    echo $! > "$dir/xvfb.pid"
    local waited=0
    while [ ! -s "$dir/display.fd" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    [ -s "$dir/display.fd" ] || die "could not start Xvfb"
    echo ":$(tr -dc 0-9 < "$dir/display.fd")" > "$dir/display"
  else
    echo "$DISPLAY" > "$dir/display"
  fi
  env_for "$dir"
  local t0=$SECONDS
  # The settings below go to the server wineboot started; the one wait at the end has it write
  # them out (each wait costs the seconds a server lingers after its last program).
  [ -n "${SORVO_WINE32_EMULATED:-}" ] && echo 0 > "$SORVO_WINE32_EMULATED"  # see emulated_wow64
  if [ "${boot[*]}" = "wineboot -i" ] && [ -n "${SORVO_WINE_PREFIX_CACHE:-}" ]; then
    fresh_prefix "$dir" || die "wineboot failed"
  else
    "${WINE[@]}" "${boot[@]}" >/dev/null 2>&1 || die "wineboot failed"
  fi
  if [ -n "${SORVO_WINE32_EMULATED:-}" ]; then
    emulated_wow64 || die "could not give the prefix its 32-bit system files"
    echo 1 > "$SORVO_WINE32_EMULATED"
  fi
  set_version "$dir" "$version"
  # Faces the program asks for that Wine lacks: drawn with DejaVu Sans, so texts and golden
  # pictures never depend on which fallback Wine happens to pick. The prefix draws DejaVu from
  # copies whose mark positioning Wine cannot trip over (scripts/wine-fonts.py).
  install_fonts || die "could not write the prefix's fonts (scripts/wine-fonts.py)"
  local face
  for face in "Verdana" "Lucida Sans Unicode"; do
    "${WINE[@]}" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d "DejaVu Sans" /f >/dev/null 2>&1 || die "could not set the font replacement of $face"
  done
  if [ "${SORVO_WINE_UNMANAGED:-0}" = 1 ]; then
    # Test runs: top-level windows are not handed to a window manager. When Wine maps or
    # withdraws a managed window it waits up to two seconds for the window manager's answer,
    # and the X server of a test run has none, so every frame a test showed cost that wait.
    "${WINE[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 \
      || die "could not make the windows unmanaged"
  fi
  if [ "${SORVO_WINE_NO_CRASH_DIALOG:-0}" = 1 ]; then
    # Test runs: a program that crashes ends at once. Wine's debugger still starts on the
    # unhandled exception, writes the crash and a backtrace into the program's output and ends
    # it, instead of holding it behind its "Program Error" box until the harness's time-out. The
    # run command's prefix keeps the box: there a person is meant to see it.
    "${WINE[@]}" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 \
      || die "could not switch off the crash dialog"
  fi
  wineserver -w
  # Keep the server up between test programs: a restart costs seconds per program. It returns
  # once the server listens; run in the background, it could start after a "stop" that follows at
  # once and then persist for good.
  wineserver -p >/dev/null 2>&1
  echo "wine-harness: prefix ready in $((SECONDS - t0)) s ($version, display $DISPLAY)"
}

stop() {  # DIR
  local dir=$1
  [ -d "$dir" ] || return 0
  dir=$(cd "$dir" && pwd)  # the wineserver refuses a relative prefix
  if [ -d "$dir/prefix" ]; then
    env_for "$dir"
    wineserver -k >/dev/null 2>&1
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
    rm -f "$dir/xvfb.pid"
  fi
  return 0
}

# Wine's crash line when it is the program's own, else nothing. Wine writes "wine: Unhandled ..." for
# a crash in any process of the run (a target a test starts, the desktop's explorer), and its
# debugger then lists the processes, marking the one it debugs "(D)" with its image path. The
# exit code cannot tell: Wine gives a crashed program's shell 0 about as often as not. A crash
# line without such a mark is counted as the program's own: a crash is never explained away.
own_crash() {  # LOG EXE
  local log=$1 name crashes debugged line=""
  name=$(basename "$2" | tr '[:upper:]' '[:lower:]')
  crashes=$(tr -d '\r' < "$log" | grep -c '^wine: Unhandled')
  [ "$crashes" -gt 0 ] || return 0
  # One image path per debugged process, lowered, without its folders.
  debugged=$(tr -d '\r' < "$log" | sed -n 's/^[0-9a-fA-F]\{8\} (D) \(.*\)$/\1/p' \
             | sed 's/.*[\\/]//' | tr '[:upper:]' '[:lower:]')
  if [ "$(grep -c . <<<"$debugged")" -lt "$crashes" ] || grep -qxF "$name" <<<"$debugged"; then
    line=$(tr -d '\r' < "$log" | grep -m1 '^wine: Unhandled')
  fi
  echo "$line"
}

# A program run in a virtual desktop leaves the prefix's screen at that desktop's size for every
# program after it, on no desktop too: a window beyond that size is then found at no point. A
# virtual desktop of the display's own size puts the screen back (after each test program; a
# program for people may still run when the prefix is stopped).
restore_screen() {  # DESKTOP (WxH; env_for done)
  local size
  size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2; exit}')
  [ -n "$size" ] && [ "$size" != "$1" ] || return 0
  "${WINE[@]}" explorer "/desktop=sorvo,$size" cmd /c exit >/dev/null 2>&1
}

run() {  # DIR [--version V] [--desktop WxH] [--gui] EXE [ARGS...]
  local dir=$1; shift
  local version="" desktop="" gui=0
  while [ $# -gt 0 ]; do
    case $1 in
      --version) version=$2; shift 2 ;;
      --desktop) desktop=$2; shift 2 ;;
      --gui) gui=1; shift ;;
      *) break ;;
    esac
  done
  [ $# -ge 1 ] || die "run: no program"
  local exe=$1; shift
  [ -f "$exe" ] || die "run: no such program: $exe"

  local private=0
  if [ ! -d "$dir/prefix" ]; then
    private=1
    # A private prefix serves one test program: a crash ends it at once, as in a test run's.
    SORVO_WINE_NO_CRASH_DIALOG=1 start "$dir" winxp || exit 2  # the program's version: below
  fi
  dir=$(cd "$dir" && pwd)
  env_for "$dir"
  set_program_version "$dir" "$exe" "${version:-winxp}"

  local cmd=("${WINE[@]}" "$exe" "$@")
  [ -n "$desktop" ] && cmd=("${WINE[@]}" explorer "/desktop=sorvo,$desktop" "$exe" "$@")

  if [ $gui -eq 1 ]; then
    "${cmd[@]}"
    local rc=$?
    [ $private -eq 1 ] && stop "$dir"
    return $rc
  fi

  local log
  log=$(mktemp)
  timeout --kill-after=10 "${SORVO_WINE_TIMEOUT:-540}" "${cmd[@]}" >"$log" 2>&1
  local wine_rc=$?
  tr -d '\r' < "$log"
  [ -n "$desktop" ] && restore_screen "$desktop"
  [ $private -eq 1 ] && stop "$dir"

  # GoogleTest's own verdict: a PASSED line, and no FAILED line; and no crash of the program
  # itself, not even one after the summary.
  local verdict=1 crash other
  crash=$(own_crash "$log" "$exe")
  other=$(tr -d '\r' < "$log" | grep -m1 '^wine: Unhandled')
  if grep -q '^\[  PASSED  \] [0-9]* test' <(tr -d '\r' < "$log") \
     && ! grep -q '^\[  FAILED  \]' <(tr -d '\r' < "$log") && [ -z "$crash" ]; then
    verdict=0
  fi
  rm -f "$log"
  if [ -n "$crash" ]; then
    echo "wine-harness: $(basename "$exe") crashed (wine exit code $wine_rc): $crash" >&2
  elif [ -n "$other" ]; then
    echo "wine-harness: a process $(basename "$exe") started, not the program itself, crashed: $other" >&2
  elif [ $wine_rc -eq 124 ] || [ $wine_rc -eq 137 ]; then
    echo "wine-harness: $(basename "$exe") was ended after ${SORVO_WINE_TIMEOUT:-540} s" >&2
  elif [ $verdict -ne 0 ]; then
    echo "wine-harness: $(basename "$exe") did not pass (wine exit code $wine_rc)" >&2
  fi
  return $verdict
}

screenshot() {  # DIR FILE
  local dir=$1 file=$2
  env_for "$dir"
  import -window root "$file"
}

register() {  # DIR DLL
  local dir=$1 dll=$2
  [ -d "$dir/prefix" ] || die "register: no prefix in $dir (start it first)"
  [ -f "$dll" ] || die "register: no such DLL: $dll"
  dir=$(cd "$dir" && pwd)
  env_for "$dir"
  # The PE header's machine field says which regsvr32 loads the DLL: in a 64-bit prefix the
  # 32-bit one lives in syswow64 (and runs only where the kernel executes 32-bit code).
  local pe machine regsvr32
  pe=$(od -An -tu4 -j60 -N4 "$dll" | tr -d ' ')
  machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$dll" | tr -d ' ')
  case $machine in
    8664) regsvr32=("${WINE[@]}" regsvr32) ;;
    014c) regsvr32=(wine 'C:\windows\syswow64\regsvr32.exe') ;;
    *) die "register: $dll is no x86 or x86-64 DLL (machine $machine)" ;;
  esac
  local windows_path
  windows_path=$("${WINE[@]}" winepath -w "$dll" 2>/dev/null | tr -d '\r')
  [ -n "$windows_path" ] || die "register: winepath failed for $dll"
  "${regsvr32[@]}" /s "$windows_path" >/dev/null 2>&1 || die "regsvr32 failed for $dll"
  echo "wine-harness: registered $(basename "$dll")"
}

[ $# -ge 1 ] || die "usage: wine-harness.sh start|run|screenshot|register|stop DIR ..."
command=$1; shift
case $command in
  start) [ $# -ge 1 ] || die "start DIR"; start "$@" ;;
  stop) [ $# -ge 1 ] || die "stop DIR"; stop "$@" ;;
  run) [ $# -ge 2 ] || die "run DIR EXE"; run "$@"; exit $? ;;
  screenshot) [ $# -ge 2 ] || die "screenshot DIR FILE"; screenshot "$@" ;;
  register) [ $# -ge 2 ] || die "register DIR DLL"; register "$@" ;;
  *) die "unknown command $command" ;;
esac
