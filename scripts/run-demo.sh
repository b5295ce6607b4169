#!/usr/bin/env bash
# Builds the program and starts it on a demo database in build/demo/.
# The demo folder keeps its database between runs; delete build/demo to start afresh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh" ardvale qvPrintcrt ardvale_demo_database ardvale_demo_receipt
demo="$here/build/demo"
mkdir -p "$demo"
# The program and its files are refreshed; the demo's own data is kept.
(cd "$here/build/bin" && find . -mindepth 1 -maxdepth 1 ! -name zadazu.mdb -exec cp -r {} "$demo/" \;)
[ -f "$demo/zadazu.mdb" ] || cp "$here/build/demo-db/zadazu.mdb" "$demo/zadazu.mdb"
# The demo's receipt layouts, until the demo has layouts of its own.
[ -f "$demo/qvPrint.mdb" ] || cp -r "$here/build/demo-db/qvPrint.mdb" "$here/build/demo-db/parameter" "$demo/"
cd "$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display found: starting Ardvale on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1440x900x24" ./ardvale
fi
exec ./ardvale
