#!/usr/bin/env bash
# Installs what is missing and builds into build/: everything, or the targets named.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
# A compiler cache, where the machine has one, makes a rebuild of unchanged files instant.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$here/build" --parallel "$(nproc)"
fi
