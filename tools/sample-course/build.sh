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

# The dot-to-dot pictures are written by the program's own writer too, built beside it.
DTDWRITE=$(dirname "$ANIWRITE")/dtdwrite
STAMP=$( (cd "$HERE" && cat build.sh ./*.py && cat "$ANIWRITE" && cat "$DTDWRITE" 2>/dev/null) | sha256sum | cut -d' ' -f1)
if [ -f "$OUT/.builder" ] && [ "$(cat "$OUT/.builder")" = "$STAMP" ]; then
    exit 0
fi

# Built beside the target and moved into place, so that an interrupted build never
# leaves a tree that looks finished. Debian's python3 carries Pillow.
WORK="$OUT.building.$$"
trap 'rm -rf "$WORK"' EXIT INT TERM
rm -rf "$WORK"
echo "Building the sample course into $OUT (a few minutes the first time)"
echo "  the course tree and its profile"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/course.py" "$WORK"
echo "  titles, identification, the worlds' home screens and places"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/entering.py" "$WORK"
echo "  exercise menu, score gauge and summary"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/choosing.py" "$WORK"
echo "  messages, fonts, cursors, the mascot, vocabulary and the other screens"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/startup.py" "$WORK" "$ANIWRITE"
# The games' and the speaking activities' content over the start-up placeholders: each
# group's shared module first, then its others.
for module in "$HERE"/games.py "$HERE"/games_*.py "$HERE"/speaking.py "$HERE"/speaking_*.py; do
    [ -f "$module" ] || continue
    echo "  $(basename "$module" .py)"
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$module" "$WORK" "$ANIWRITE"
done
# Last of the content: the City's and the World's hard-disk copies take what they share.
echo "  the City's and the World's copies"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$HERE/entering.py" --level-copies "$WORK"
# The drive map names the folder the tree ends up in.
sed "s|$WORK|$OUT|g" "$WORK/drives" > "$WORK/drives.new" && mv "$WORK/drives.new" "$WORK/drives"
echo "$STAMP" > "$WORK/.builder"
rm -rf "$OUT"
mv "$WORK" "$OUT"
trap - EXIT INT TERM
echo "Sample course ready"
