#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs all of them
# once, in one process: any invalid memory access, leak or undefined behaviour fails the run. Among
# them are the editor stress run (EditorStress: the editor opened and closed fifty times under host
# automation) and the state, preset and editor tests. CI runs it after the ThreadSanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# -O1 and line tables only: what ASan's reports need, and the signal chain's flattened kernels
# compile in a quarter of the time they take at -O2 -g (about 7 instead of 27 minutes of one core).
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROK_BUILD_TESTS=ON \
    -DMUROK_SANITIZER=address,undefined \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build "$build" --parallel "${MUROK_JOBS:-$(nproc)}" --target murok_unit_tests

# The allocation-counting tests skip themselves here: ASan owns malloc in this build.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$build/tests/murok_unit_tests"
