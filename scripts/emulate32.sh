#!/usr/bin/env bash
# Runs a command where Wine's 32-bit programs run although this kernel executes no 32-bit code:
# the 32-bit loader runs under user-mode emulation (qemu-i386-static, which setup installs),
# registered with binfmt_misc only inside a private user, mount and process namespace. Nothing
# outside the namespace changes, and every process the command started ends with it. Only the
# 32-bit processes are emulated: the wineserver and 64-bit programs run natively.
#
#   emulate32.sh COMMAND [ARGS...]
#
# Exit code: the command's; 77, with the reason on stderr, where the system cannot (no emulator,
# no user namespaces, a kernel that mounts no binfmt_misc inside one: that takes Linux 6.7 or
# later, or no compiler for emulate32-traps.c).
#
# In the namespace SORVO_WINE32_EMULATED names the registration (scripts/wine-harness.sh boots a
# prefix's 64-bit half natively with it switched off, and gives the 32-bit half Wine's own files).
set -uo pipefail

emulator=${SORVO_QEMU_I386:-/usr/bin/qemu-i386-static}
refuse() { echo "emulate32: $*; the 32-bit programs cannot run here" >&2; exit 77; }

if [ "${1:-}" = --inside ]; then
  traps=$2
  shift 2
  binfmt=/proc/sys/fs/binfmt_misc
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
    refuse "this kernel mounts no binfmt_misc inside a user namespace (Linux 6.7 or later does)"
  # i386 ELF executables and shared objects; F: the emulator is opened now, so it runs whatever
  # the programs' own view of the file system.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":sorvo-i386:M::$magic:$mask:$emulator:F" > "$binfmt/register" 2>/dev/null ||
    refuse "the kernel refused to register $emulator with binfmt_misc inside the namespace"
  export SORVO_WINE32_EMULATED=$binfmt/sorvo-i386
  # An emulated address space of 4 GB costs Wine's 32-bit loader over a minute per process: it
  # reserves the space above 2 GB for itself, 64 KB at a time wherever the emulator does not map
  # at the address asked, and this emulator never does there. Ending the space just above 2 GB
  # leaves nothing to reserve (and room for Wine's shared page below 2 GB and the emulator's own).
  export QEMU_RESERVED_VA=0x81000000
  # The emulator gives a fault signal no trap number, by which Wine tells an access violation from
  # an illegal instruction, and keeps one GDT for all threads, where Wine wants each thread's %fs
  # to reach its own TEB: scripts/emulate32-traps.c mends both, loaded into the emulated processes
  # alone.
  export QEMU_SET_ENV="LD_PRELOAD=$traps"
  /usr/lib/wine/wine --version >/dev/null 2>&1 || refuse "Wine's 32-bit loader does not start under $emulator"
  "$@"
  exit $?
fi

[ $# -ge 1 ] || { echo "usage: emulate32.sh COMMAND [ARGS...]" >&2; exit 2; }
[ -x "$emulator" ] || refuse "$emulator is missing (scripts/setup.sh installs qemu-user-static)"
[ -x /usr/lib/wine/wine ] || refuse "Wine's 32-bit loader (/usr/lib/wine/wine, package wine32) is missing"
unshare --user --map-root-user --mount --pid --fork --mount-proc true 2>/dev/null ||
  refuse "this system gives no private user, mount and process namespace (unshare failed)"
# That mending, built once per version of its source (freestanding: a 64-bit system's
# compiler builds it without 32-bit libraries).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source=$here/emulate32-traps.c
cache=${SORVO_EMULATE32_CACHE:-$here/../build/emulate32}
traps=$cache/traps-$(cksum < "$source" | tr -c '0-9\n' _ | tr -d '\n').so
if [ ! -f "$traps" ]; then
  mkdir -p "$cache" && staged=$(mktemp "$cache/traps.XXXXXX") ||
    refuse "cannot write into $cache"
  if ! gcc -m32 -O2 -fPIC -fno-stack-protector -ffreestanding -nostdlib -shared -o "$staged" "$source" 2>/dev/null; then
    rm -f "$staged"
    refuse "gcc cannot build the 32-bit $source"
  fi
  mv -f "$staged" "$traps"
fi
exec unshare --user --map-root-user --mount --pid --fork --mount-proc bash "${BASH_SOURCE[0]}" --inside "$traps" "$@"
