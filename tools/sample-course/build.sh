#!/bin/sh
# Builds the sample course into <folder>: the same tree on every build, made again only
# when the builder itself changed (its files' checksum is kept in <folder>/.builder).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <folder>" >&2
    exit 2
fi
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$1
mkdir -p "$(dirname "$OUT")"
OUT=$(cd "$(dirname "$OUT")" && pwd)/$(basename "$OUT")

# The mascot's animations are written by the program's own writer, built beside the course
# (run.sh and the tests build into <build>/bin and the course into <build>/sample-course).
ANIWRITE=${TOVI_ANIWRITE:-$(dirname "$OUT")/bin/aniwrite}
if [ ! -x "$ANIWRITE" ]; then
    echo "$0: $ANIWRITE is missing: build the target aniwrite first, or set TOVI_ANIWRITE" >&2
    exit 1
fi

STAMP=$( (cd "$HERE" && cat build.sh ./*.py && cat "$ANIWRITE") | sha256sum | cut -d' ' -f1)
if [ -f "$OUT/.builder" ] && [ "$(cat "$OUT/.builder")" = "$STAMP" ]; then
    exit 0
fi

# Built beside the target and moved into place, so that an interrupted build never
# leaves a tree that looks finished. Debian's python3 carries Pillow.
WORK="$OUT.building.$$"
trap 'rm -rf "$WORK"' EXIT INT TERM
rm -rf "$WORK"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/course.py" "$WORK"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/entering.py" "$WORK"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/choosing.py" "$WORK"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/startup.py" "$WORK" "$ANIWRITE"
# Last of the content: the City's and the World's hard-disk copies take what they share.
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/entering.py" --level-copies "$WORK"
# The drive map names the folder the tree ends up in.
sed "s|$WORK|$OUT|g" "$WORK/drives" > "$WORK/drives.new" && mv "$WORK/drives.new" "$WORK/drives"
echo "$STAMP" > "$WORK/.builder"
rm -rf "$OUT"
mv "$WORK" "$OUT"
trap - EXIT INT TERM
