#!/usr/bin/env bash
# Fails, listing them, when C++ sources of the tree are not laid out as .clang-format says. The
# tree is formatted with one clang-format, Debian's clang-format-14, since other versions lay
# out some constructs differently. With --fix, formats the listed files in place instead.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
    echo "$formatter is not installed: run scripts/install-deps.sh" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find classlib src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
# One run over all files; each place it would change is reported as "file:line:column: error".
mapfile -t unformatted < <("$formatter" --dry-run --Werror "${files[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
[ ${#unformatted[@]} -eq 0 ] && exit 0
if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${unformatted[@]}"
    echo "Formatted ${#unformatted[@]} files."
    exit 0
fi
echo "These files are not formatted as .clang-format says (scripts/check-format.sh --fix formats them):" >&2
printf '  %s\n' "${unformatted[@]}" >&2
exit 1
