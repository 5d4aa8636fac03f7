#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on Debian 12, as root.
# Safe to run again: every step checks before it acts.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

native_packages=(
  build-essential cmake ninja-build ccache pkg-config git ca-certificates dpkg-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev liblzo2-dev libboost-regex1.81-dev
  clang-14 libclang-rt-14-dev
  xvfb x11-utils imagemagick xdotool
  fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei python3-fonttools
  python3 python3-cryptography locales libxml2-dev libxml2-utils dictzip
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  verbiste gconjugue-common conjugar
  fp-utils-3.2.2 fonts-wine
  qemu-user-static
)
# qemu-user-static runs the 32-bit Windows programs' loader where the kernel runs no 32-bit code,
# registered for one run's own namespace only (scripts/emulate32.sh). Debian's package has no i386
# format on x86-64, but it ships its other formats for systemd-binfmt, which would register them
# with the whole system: they are left out when it is installed (below).

# FreeDict dictionaries (dictd format) that the converter turns into our modules: every pair the
# engine has on both sides, where Debian has it.
freedict_pairs=(
  eng-fra fra-eng eng-deu deu-eng eng-spa spa-eng eng-ita ita-eng eng-por por-eng
  eng-nld nld-eng eng-lat lat-eng eng-pol pol-eng eng-nor eng-rus
  fra-deu deu-fra deu-ita ita-deu deu-por por-deu fra-ita fra-spa
)

missing=()
have_i386=1
dpkg --print-foreign-architectures | grep -qx i386 || have_i386=0
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in "${native_packages[@]}" wine wine64 wine32:i386; do
  installed "$p" || missing+=("$p")
done
missing_freedict=()
for pair in "${freedict_pairs[@]}"; do
  installed "dict-freedict-$pair" || missing_freedict+=("dict-freedict-$pair")
done

if [ "$have_i386" -eq 0 ]; then
  $SUDO dpkg --add-architecture i386
fi

# Debian's lzo2 source package is compiled by the cross compiler for the Windows build.
src_list=/etc/apt/sources.list.d/sorvo-deb-src.sources
need_src=0
[ -f "$src_list" ] || need_src=1

if [ "${#missing[@]}" -gt 0 ] || [ "${#missing_freedict[@]}" -gt 0 ] || [ "$have_i386" -eq 0 ] || [ "$need_src" -eq 1 ]; then
  if [ "$need_src" -eq 1 ]; then
    mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" | $SUDO tee "$src_list" >/dev/null
  fi
  $SUDO apt-get update -qq
  for p in "${missing_freedict[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then
      missing+=("$p")
    else
      echo "setup: $p is not in this Debian release; that pair is skipped"
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    no_binfmt=/etc/dpkg/dpkg.cfg.d/sorvo-qemu-no-binfmt
    if [[ " ${missing[*]} " == *" qemu-user-static "* ]] && [ ! -f "$no_binfmt" ]; then
      echo 'path-exclude=/usr/lib/binfmt.d/qemu-*' | $SUDO tee "$no_binfmt" >/dev/null
    fi
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi
echo "setup: all packages present"
