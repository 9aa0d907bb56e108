#!/usr/bin/env bash
# Opens the built VST3's editor through the host harness in a real window on a private X display,
# at 100 % and 200 % (or the sizes given), and writes the pictures the README shows.
#   scripts/screenshots.sh [BUILD_DIR] [SIZES]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
sizes=${2:-100,200}
home=$(mktemp -d /tmp/murok-screenshots-XXXXXX)
trap 'rm -rf "$home"' EXIT

# A fresh HOME: factory presets and the default interface size, as on a first start.
HOME="$home" MUROK_XVFB_SCREEN=2200x1400x24 \
    tests/support/run-under-xvfb.sh "$build/tools/murok-host" screenshot --sizes "$sizes" --out-dir docs/images
