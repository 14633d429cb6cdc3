#!/usr/bin/env bash
# Builds everything: the native tree (core, tools, stand-in sites, unit tests) and the Windows tree
# (Vorlek.exe, Sarvik.exe, the stand-in client, end-to-end tests). Usage: scripts/build.sh [native|win|asan|fuzz|bench ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=${VORLEK_JOBS:-2}

# Where ccache is installed, compilations are shared between build trees and checkouts.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Configures when the tree is new or its options changed since the last configure (the options
# are kept beside the tree), so options added here reach existing trees too.
configure_and_build() {  # dir, extra cmake args...
  local dir=$1
  shift
  local args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@")
  local stamp="$dir/vorlek-configure-options" options="${CC:-} ${CXX:-} ${args[*]}"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; then
    rm -f "$stamp"
    cmake -S . -B "$dir" "${args[@]}" >/dev/null
    echo "$options" >"$stamp"
  fi
  cmake --build "$dir" -j "$jobs"
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win)
for target in "${targets[@]}"; do
  case "$target" in
    native) configure_and_build build/native -DVORLEK_BUILD_TESTS=ON ;;
    win) configure_and_build build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORLEK_BUILD_TESTS=ON ;;
    asan) configure_and_build build/asan -DVORLEK_BUILD_TESTS=ON -DVORLEK_SANITIZE=ON ;;
    fuzz) CC=clang CXX=clang++ configure_and_build build/fuzz -DVORLEK_BUILD_TESTS=OFF -DVORLEK_BUILD_FUZZ=ON ;;
    bench) configure_and_build build/bench -DVORLEK_BUILD_TESTS=OFF -DVORLEK_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release ;;
    *) echo "unknown build: $target" >&2; exit 2 ;;
  esac
done
