#!/usr/bin/env bash
# Builds the threading tests with ThreadSanitizer and runs them: the tests in which several threads drive
# one processor at once (audio with automation, host state calls, A/B switches and poller ticks) and
# the state clipboard shared by two editors, and the grit picture decoded on a thread of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/tsan
# -O1 with line tables only: ThreadSanitizer's reports need no more.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROK_SANITIZER=thread \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build "$build" --parallel "$(nproc)" --target murok_threading_tests

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/tests/murok_threading_tests"
