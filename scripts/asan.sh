#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs all of them
# once, in one process: any invalid memory access, leak or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROK_BUILD_TESTS=ON \
    -DMUROK_SANITIZER=address,undefined
cmake --build "$build" --parallel "${MUROK_JOBS:-$(nproc)}" --target murok_unit_tests

ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$build/tests/murok_unit_tests"
