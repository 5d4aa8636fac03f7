# Shared by the scripts: the project root, parallelism, and which Windows build runs here.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# The product is the 32-bit build (build/windows). Some kernels execute no 32-bit code at all;
# there Wine's 32-bit loader fails at once and the x86-64 build of the same sources
# (build/win64) is the one that runs.
runnable_windows_preset() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo windows; else echo win64; fi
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
