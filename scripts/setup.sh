#!/usr/bin/env bash
# Installs what building and testing muROK needs (Debian 12). As root it installs with apt-get;
# otherwise it only says what is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config juce-modules-source libgtest-dev libbenchmark-dev libpugixml-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
