#!/usr/bin/env bash
# Sets up, builds the plug-in, the host harness and the tests (Debug), and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/test
jobs=$(nproc)
# Line tables only: failures still point at file and line, and the build takes a quarter less.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMUROK_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build "$build" --parallel "$jobs"

ctest --test-dir "$build" --parallel "$jobs" --output-on-failure

# As root every file is writable, so the permission tests skip themselves there; run them again
# as an ordinary user, who sees read-only folders as a user does.
if [ "$(id -u)" -eq 0 ]; then
    user=murok-tester
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    home=$(mktemp -d /tmp/murok-user-home-XXXXXX)
    chown "$user" "$home"
    for tests in murok_unit_tests murok_ui_tests; do
        runuser -u "$user" -- env HOME="$home" "$build/tests/$tests" --gtest_filter='*Permission*'
    done
    rm -rf "$home"
fi
