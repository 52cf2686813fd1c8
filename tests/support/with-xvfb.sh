#!/bin/sh
# Runs a command under an X server of its own, 1280 x 1024 at 24 bits:
#   with-xvfb.sh command [arguments...]
# Xvfb picks a free display number itself (-displayfd), so tests that start servers side
# by side never land on the same one (xvfb-run -a can give two of them one number).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb-XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ $tries -ge 300 ]; then
        echo "with-xvfb: the X server did not start" >&2
        cat "$dir/log" >&2
        kill "$server" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
