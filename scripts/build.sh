#!/bin/sh
# Configures (once) and builds one build folder.
#   build.sh <folder> [cmake options...]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=$1
shift
if [ ! -f "$DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$DIR" -G Ninja "$@" >/dev/null
else
    cmake "$DIR" "$@" >/dev/null
fi
cmake --build "$DIR" -j "$(nproc)"
