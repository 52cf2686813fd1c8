#!/bin/sh
# Builds everything, builds the sample course and starts tovi on it.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ ! -x "$ROOT/build/bin/tovi" ]; then
    echo "The libraries are built; the program tovi does not exist yet, so there is nothing to run."
    exit 0
fi
"$ROOT/tools/sample-course/build.sh" "$ROOT/build/sample-course"
cd "$ROOT/build/sample-course/bin"
exec "$ROOT/build/bin/tovi"
