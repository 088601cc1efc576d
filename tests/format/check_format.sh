#!/usr/bin/env bash
# Fails when a C++ file of the repository is not as clang-format (the
# version Debian 12 ships, with the repository's .clang-format) writes it,
# and names each such file. To mend: clang-format -i FILE...
set -u
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed (scripts/deps installs it)"
    exit 1
fi
cd "$root" || exit 1
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
# One run over every file; each place it would change is printed as FILE:LINE:COL.
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
