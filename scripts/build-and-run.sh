#!/usr/bin/env bash
# Sets up, builds the muROK VST3 module (Release), installs it into ~/.vst3 and runs it once through
# the host harness on a test signal.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMUROK_LTO=ON -DMUROK_COPY_TO_USER_VST3=ON
cmake --build "$build" --parallel "$(nproc)" --target muROK_VST3 murok-host

bundle="$HOME/.vst3/muROK.vst3"
out="$PWD/out"
mkdir -p "$out"
echo "Installed $bundle"
"$build/tools/murok-host" --plugin "$bundle" info
"$build/tools/murok-host" --plugin "$bundle" process --signal sine --seconds 2 \
    --set inGainDb=6 --out "$out/muROK-sine.wav" --state-out "$out/muROK-state.bin"
