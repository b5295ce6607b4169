#!/usr/bin/env bash
# Installs what is missing and builds into build/: everything, or the targets named.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$here/build" --parallel "$(nproc)"
fi
