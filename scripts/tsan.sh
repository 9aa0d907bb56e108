#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer and runs the tests in which several threads drive one
# processor at once (audio with automation, host state calls, A/B switches and poller ticks) and
# the state clipboard shared by two editors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROK_SANITIZER=thread
cmake --build "$build" --parallel "$(nproc)" --target murok_unit_tests

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$build/tests/murok_unit_tests" --gtest_filter='Concurrency*:CompareStates*:MessageThreadPoller*:EditorStress*:StateClipboardConcurrency*'
