#!/usr/bin/env bash
# Installs what building and testing muROK needs (Debian 12). As root it installs with apt-get;
# otherwise it only says what is missing.
set -euo pipefail

# xvfb and xauth: the window tests run on a private X display (tests/support/run-under-xvfb.sh);
# x11-apps: xwd grabs the editor window for the host harness's screenshots.
# clang-format: scripts/check-format.sh checks the sources against .clang-format.
# locales: the slider-entry tests also read numbers under a comma-decimal locale.
# libfontconfig-dev: the interface finds installed faces for characters its own fonts lack;
# fonts-dejavu-core and fonts-droid-fallback are those faces in the snapshot tests.
packages=(g++ clang-format cmake ninja-build pkg-config juce-modules-source libgtest-dev libbenchmark-dev libpugixml-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback xvfb xauth x11-apps locales)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Makes the comma-decimal locale that those tests switch to.
make_test_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    [ "$(id -u)" -eq 0 ] && localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || true
}

if [ ${#missing[@]} -eq 0 ]; then
    make_test_locale
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

make_test_locale
