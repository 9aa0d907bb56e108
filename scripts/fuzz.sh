#!/usr/bin/env bash
# Builds every libFuzzer target (clang, ASan + UBSan, JUCE included) and runs each for SECONDS
# (default 30) on a scratch copy of its seed corpus. Fails on any crash, leak, timeout, memory
# blow-up or sanitizer report; the input that caused it is kept in build/fuzz/run/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}

scripts/setup.sh
packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DMUROK_BUILD_FUZZERS=ON -DMUROK_BUILD_TESTS=OFF -DMUROK_SANITIZER=address,undefined
cmake --build "$build" --parallel "${MUROK_JOBS:-$(nproc)}" --target murok_fuzzers

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

status=0
shopt -s nullglob
for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    run="$build/run/$name"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$run/corpus/"

    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
             -print_final_stats=1 -artifact_prefix="$run/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")

    echo "== fuzzing $name for ${seconds} s"
    if ! "$build/fuzz/murok_fuzz_$name" "${options[@]}" "$run/corpus" >"$run/log.txt" 2>&1; then
        echo "FAILED: $name (see $run/log.txt)"
        tail -n 60 "$run/log.txt"
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$run/log.txt" || true
    fi
done

exit $status
