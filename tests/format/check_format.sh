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
bad=0
for f in $files; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "format: $f is not formatted"
        bad=1
    fi
done
exit $bad
