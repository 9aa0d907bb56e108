#!/usr/bin/env bash
# Configures and builds, in build/fuzz, the given targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (JUCE included) and the fuzzers' coverage hooks. The unit tests
# (scripts/asan.sh) and the fuzzers (scripts/fuzz.sh) share this one build, so CI compiles JUCE
# and the plug-in under the sanitizers once. At -O1 with line tables only, which keeps it short.
#   scripts/sanitizer-build.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."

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
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DMUROK_BUILD_FUZZERS=ON -DMUROK_BUILD_TESTS=ON -DMUROK_SANITIZER=address,undefined
cmake --build "$build" --parallel "${MUROK_JOBS:-$(nproc)}" --target "$@"
