#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, so window tests can run in parallel without
# a desktop. Display numbers are tried from a high one picked by process id (never :0, which a
# program without DISPLAY would open); Xvfb's lock file settles races between parallel runs, and it
# reports on -displayfd once it is ready. It listens on a local socket only. Listing tests needs no
# display.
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
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

first=$((100 + $$ % 3000))
display=
for ((n = first; n < first + 40; n++)); do
    [ -e "/tmp/.X$n-lock" ] && continue

    rm -f "$work/ready"
    mkfifo "$work/ready"
    Xvfb ":$n" -displayfd 3 -screen 0 "${MUROK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$work/ready" >"$work/xvfb.log" 2>&1 &
    xvfb=$!

    # The number arrives once the server is up; end of file means it gave up (display taken).
    if read -r -t 20 display <"$work/ready" && [ -n "$display" ]; then
        break
    fi

    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
    display=
done

if [ -z "$display" ]; then
    echo "run-under-xvfb.sh: could not start Xvfb:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display"
"$@"
