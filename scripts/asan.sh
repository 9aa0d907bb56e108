#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UBSan (clang, in build/fuzz, the build the fuzzers
# share: scripts/sanitizer-build.sh) and runs all of them once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/sanitizer-build.sh murok_unit_tests

ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    build/fuzz/tests/murok_unit_tests
