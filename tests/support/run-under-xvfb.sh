#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, so window tests can run in parallel without
# a desktop. Xvfb picks a free display number itself (-displayfd), which avoids the race between
# parallel xvfb-run -a calls; it listens on a local socket only. Listing tests needs no display.
set -euo pipefail

for arg in "$@"; do
    [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

if ! command -v Xvfb >/dev/null; then
    echo "run-under-xvfb.sh: Xvfb is missing (apt-get install xvfb xauth)" >&2
    exit 1
fi

work=$(mktemp -d /tmp/murok-xvfb-XXXXXX)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb=$!

if ! read -r -t 20 display <"$work/displayfd"; then
    echo "run-under-xvfb.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display"
"$@"
