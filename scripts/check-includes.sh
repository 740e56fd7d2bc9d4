#!/usr/bin/env bash
# The include rule of the game folders, as an allow-list. A game file may include:
#   - the C++ standard library (<vector>, <cmath>, ...);
#   - the platform's public headers (src/platform/*.h, not its internals, detail/ or backend/);
#   - headers of its own folder;
#   - headers of another game folder, from a .cpp file only (headers stay independent of each other).
# Anything else (outside libraries, backends, the app) is refused with the file and line.
set -euo pipefail
cd "$(dirname "$0")/.."

game_folders=(liner gameflow people world volcano)
# Public platform headers that are internal all the same: the world itself and the scene file format.
platform_internal=" World.h SceneFormat.h SceneValues.h "
std_headers=" algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem format
forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector version "
std_headers=${std_headers//$'\n'/ }

is_game_folder() {
    local f
    for f in "${game_folders[@]}"; do [ "$f" = "$1" ] && return 0; done
    return 1
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
bad=0
report() {
    echo "$1:$2: $3" >&2
    bad=1
}

for folder in "${game_folders[@]}"; do
    [ -d "src/$folder" ] || continue
    while IFS= read -r -d '' file; do
        n=0
        while IFS= read -r line; do
            n=$((n + 1))
            [[ "$line" =~ $include_re ]] || continue
            kind=${BASH_REMATCH[1]}
            name=${BASH_REMATCH[2]}
            if [ "$kind" = "<" ]; then
                [[ "$std_headers" == *" $name "* ]] || report "$file" "$n" "<$name> is not a standard library header"
                continue
            fi
            top=${name%%/*}
            rest=${name#*/}
            if [ "$top" = "$name" ]; then
                report "$file" "$n" "\"$name\": include by folder (\"$folder/$name\")"
            elif [ "$top" = platform ]; then
                if [[ "$rest" == */* ]]; then
                    report "$file" "$n" "\"$name\" is inside the platform (only its public headers are for the game)"
                elif [[ "$platform_internal" == *" $rest "* ]]; then
                    report "$file" "$n" "\"$name\" is internal to the platform; use the component's own calls"
                elif [ ! -f "src/$name" ]; then
                    report "$file" "$n" "\"$name\" does not exist"
                fi
            elif [ "$top" = "$folder" ]; then
                [ -f "src/$name" ] || report "$file" "$n" "\"$name\" does not exist"
            elif is_game_folder "$top"; then
                [[ "$file" == *.cpp ]] || report "$file" "$n" "\"$name\": a header includes another game folder's header (move the include to the .cpp)"
                [ -f "src/$name" ] || report "$file" "$n" "\"$name\" does not exist"
            else
                report "$file" "$n" "\"$name\" is not a platform, standard or game header"
            fi
        done < "$file"
    done < <(find "src/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
done

if [ "$bad" -ne 0 ]; then
    echo "include check: game code includes something the allow-list above does not permit" >&2
    exit 1
fi
echo "include check: ok"
