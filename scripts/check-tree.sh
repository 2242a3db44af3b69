#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Checks the tree's house rules: every C and C++ file formatted by the tree's
# .clang-format (clang-format 14), and every source file carrying its SPDX
# licence line near the top. Exits 1 and names each file that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
while IFS= read -r -d '' file; do
    if ! clang-format-14 --style=file "$file" | cmp -s - "$file"; then
        echo "not formatted: $file (clang-format-14 -i $file)"
        status=1
    fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h')

while IFS= read -r -d '' file; do
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ISC'; then
        echo "no SPDX line: $file"
        status=1
    fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' '*.sh' '*.py' \
    '*.lua' '*.map' '.ci/run')

exit "$status"
