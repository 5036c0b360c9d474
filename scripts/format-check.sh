#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change any C or C++ source that git tracks.
# Usage: scripts/format-check.sh [--fix]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
command -v clang-format >/dev/null || "$here/scripts/install-packages.sh" clang-format
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
bad=$( (clang-format --dry-run --Werror "${sources[@]}" 2>&1 || true) | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
    echo "clang-format would change these files (scripts/format-check.sh --fix formats them):" >&2
    sed 's/^/  /' <<<"$bad" >&2
    exit 1
fi
echo "format-check: ${#sources[@]} files formatted"
