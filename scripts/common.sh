# Shared by the scripts: the project root, parallelism, and which Windows build runs here.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# The product is the 32-bit build (build/windows). Some kernels execute no 32-bit code at all;
# there Wine's 32-bit loader fails at once and the x86-64 build of the same sources
# (build/win64) is the one that runs.
runnable_windows_preset() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo windows; else echo win64; fi
}

# configure_args for the 32-bit tree where the kernel runs no 32-bit code: compiled unoptimised
# (it runs only emulated, scripts/emulate32.sh), with the default skin the native tree built and
# the x86-64 tree's reader, helper and capture target beside its server.
windows32_configure_args() {  # X64_PRESET
  configure_args=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
                  -DSORVO_DEFAULT_SKIN="$root/build/native/default-skin/skin.smf"
                  -DSORVO_WORDCAPTURE_X64_DIR="$root/build/$1/wordcapture")
}

# configure_args: more cache settings for a tree configured for the first time.
configure_and_build() {  # PRESET [TARGET...]
  local preset=$1; shift
  if [ ! -f "$root/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" ${configure_args[@]+"${configure_args[@]}"} -S "$root" \
      >"$root/build/configure-$preset.log" 2>&1 || {
      cat "$root/build/configure-$preset.log"; return 1; }
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$root/build/$preset" -j "$jobs" --target "$@"
  else
    cmake --build "$root/build/$preset" -j "$jobs"
  fi
}
