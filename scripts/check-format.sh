#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says; fixes nothing. To format:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Every source is formatted."
