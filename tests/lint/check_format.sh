#!/usr/bin/env bash
# The sources as .clang-format lays them out: clang-format's dry run over src/, tests/,
# bench/ and tools/, naming every file it would change. The tree is kept formatted by
# clang-format 14 (Debian 12's); another version lays some lines out differently, so
# the check is skipped there.
#   check_format.sh <clang-format> <source folder>
set -euo pipefail
formatter=$1
cd "$2"
version=$("$formatter" --version | grep -o 'version [0-9]*' | grep -o '[0-9]*')
if [ "$version" != 14 ]; then
    echo "SKIP: clang-format $version here; the tree is kept by clang-format 14"
    exit 77
fi
differ=()
while IFS= read -r -d '' file; do
    "$formatter" --dry-run -Werror "$file" >/dev/null 2>&1 || differ+=("$file")
done < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#differ[@]} -gt 0 ]; then
    echo "FAIL: not as .clang-format lays them out (clang-format -i them):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "format: ok"
