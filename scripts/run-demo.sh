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
# A demo database of an older schema is replaced by the new demo home: the
# program refuses a database of another version.
version() { python3 -c 'import sqlite3,sys; print(sqlite3.connect("file:"+sys.argv[1]+"?mode=ro", uri=True).execute("pragma user_version").fetchone()[0])' "$1" 2>/dev/null || echo none; }
if [ -f "$demo/zadazu.mdb" ] && [ "$(version "$demo/zadazu.mdb")" != "$(version "$here/build/demo-db/zadazu.mdb")" ]; then
  echo "The demo database in $demo is of an older version: starting from a fresh demo home."
  rm -f "$demo/zadazu.mdb"
fi
[ -f "$demo/zadazu.mdb" ] || cp "$here/build/demo-db/zadazu.mdb" "$demo/zadazu.mdb"
# The demo's receipt layouts, until the demo has layouts of its own.
[ -f "$demo/qvPrint.mdb" ] || cp -r "$here/build/demo-db/qvPrint.mdb" "$here/build/demo-db/parameter" "$demo/"
cd "$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display found: starting Ardvale on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1440x900x24" ./ardvale
fi
exec ./ardvale
