#!/usr/bin/env bash
# Source files as .clang-format prints them (src/ and tests/). `scripts/check-format.sh --fix` reformats them.
# Files still being split or moved elsewhere wait in `pending` until that work is in; then drop them from it.
set -euo pipefail
cd "$(dirname "$0")/.."
pending='^src/platform/(World\.(h|cpp)|backend/)'
mapfile -t files < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' | grep -Ev "$pending")
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! clang-format "$f" | cmp -s - "$f"; then
        echo "$f: not formatted (run scripts/check-format.sh --fix)" >&2
        bad=1
    fi
done
[ "$bad" -eq 0 ] && echo "format check: ok"
exit "$bad"
