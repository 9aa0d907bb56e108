#!/usr/bin/env bash
# Builds every libFuzzer target (clang, ASan + UBSan, JUCE included; scripts/sanitizer-build.sh) and
# runs them side by side, one per core, each for SECONDS (default 30) on a scratch copy of its seed
# corpus. Fails on any crash, leak, timeout, memory blow-up or sanitizer report; the input that
# caused it is kept in build/fuzz/run/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}

scripts/sanitizer-build.sh murok_fuzzers
build=build/fuzz

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"

# One target per core at a time; each writes its own log, printed once it ends.
fuzz_one() {
    local name=$1 run="$build/run/$1"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$run/corpus/"

    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix="$run/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")

    if ! "$build/fuzz/murok_fuzz_$name" "${options[@]}" "$run/corpus" >"$run/log.txt" 2>&1; then
        echo "== FAILED: $name (see $run/log.txt)"
        tail -n 60 "$run/log.txt"
        return 1
    fi
    echo "== fuzzed $name for ${seconds} s"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$run/log.txt" || true
}
export -f fuzz_one
export build seconds

names=()
for source in fuzz/*.cpp; do
    names+=("$(basename "$source" .cpp)")
done

printf '%s\n' "${names[@]}" | xargs -P "${MUROK_JOBS:-$(nproc)}" -I{} bash -c 'fuzz_one "$1"' _ {}
