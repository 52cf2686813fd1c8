#!/bin/sh
# Builds everything, builds the sample course and starts tovi on it.
#   run.sh [1|2|3]      the world to play: 1 Home (the default), 2 City, 3 World
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LEVEL=${1:-1}
case "$LEVEL" in
    1) PROFILE=bin ;;
    2|3) PROFILE=bin$LEVEL ;;
    *) echo "usage: $0 [1|2|3]" >&2; exit 2 ;;
esac
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$ROOT/tools/sample-course/build.sh" "$ROOT/build/sample-course"
# The profile names the course's roots by drive letters, as an installed course does;
# the drive map puts them on the tree's three folders.
TOVI_DRIVES=$(cat "$ROOT/build/sample-course/drives")
export TOVI_DRIVES
cd "$ROOT/build/sample-course/$PROFILE"
exec "$ROOT/build/bin/tovi"
