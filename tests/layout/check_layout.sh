#!/bin/bash
# The program's layout, checked: which folder of src/ may include which (the table
# below, also in the README), that the rules built into tintora_rules include no widget
# and nothing outside the rules, that the current colour is written and read in the main
# window alone, and that no source file grows past 500 lines.
#   check_layout.sh SOURCE_DIR QTWIDGETS_INCLUDE_DIR    (exit 0: all kept)
#   check_layout.sh --graph SOURCE_DIR                  (folder -> folder include counts)
set -u

if [ "${1:-}" = "--graph" ]; then
    cd "$2/src" || exit 2
    for dir in */; do
        dir=${dir%/}
        grep -ho '#include "[a-z]*/' "$dir"/* | sed 's/#include "//; s#/##' | grep -vx "$dir" | sort | uniq -c |
            while read -r count target; do echo "$dir -> $target $count"; done
    done
    exit 0
fi

source_dir=$1
widgets_dir=$2
cd "$source_dir" || exit 2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What each folder may include besides itself: every folder only below it.
declare -A may=(
    [color]=""
    [platform]="color"
    [core]="color platform"
    [controls]="color core platform"
    [pick]="color core controls platform"
    [library]="color core controls"
    [measure]="color core controls platform pick"
    [palette]="color core controls platform"
    [reference]="color core controls"
    [about]="color core controls"
    [main]="color core controls platform pick library measure palette reference about"
    [app]="color core controls platform pick library measure palette reference about main"
)

for path in src/*/*; do
    dir=$(basename "$(dirname "$path")")
    if [ -z "${may[$dir]+set}" ]; then
        fail "$path: the folder $dir is not in the table"
        continue
    fi
    while IFS=: read -r line target; do
        folder=${target%%/*}
        [ "$folder" = "$dir" ] && continue
        case " ${may[$dir]} " in
        *" $folder "*) ;;
        *) fail "$path:$line includes $target ($dir may include: ${may[$dir]:-nothing})" ;;
        esac
    done < <(grep -no '#include "[a-z]*/[A-Za-z_]*\.h"' "$path" | sed 's/#include "//; s/"$//')
done

# The rules: the units of tintora_rules, their headers, and the header-only parts they share.
mapfile -t rule_units < <(sed -n '/^add_library(tintora_rules/,/^)/p' CMakeLists.txt | grep -o 'src/[A-Za-z_/]*\.\(cpp\|h\)' | sed 's/\.\(cpp\|h\)$//' | sort -u)
[ ${#rule_units[@]} -gt 5 ] || fail "no rule units found in CMakeLists.txt"
rule_headers=" color/Color.h core/Errors.h "
for unit in "${rule_units[@]}"; do rule_headers+="${unit#src/}.h "; done
for unit in "${rule_units[@]}"; do
    for path in "$unit.h" "$unit.cpp"; do
        [ -f "$path" ] || continue
        while IFS=: read -r line target; do
            case "$rule_headers" in
            *" $target "*) ;;
            *) fail "$path:$line: a rule includes $target, which is not a rule" ;;
            esac
        done < <(grep -no '#include "[a-z]*/[A-Za-z_]*\.h"' "$path" | sed 's/#include "//; s/"$//')
        while IFS=: read -r line header; do
            name=${header#QtWidgets/}
            if [ "$header" != "$name" ] || [ -e "$widgets_dir/$name" ]; then
                fail "$path:$line: a rule includes the widget header <$header>"
            fi
        done < <(grep -no '#include <Q[A-Za-z/]*>' "$path" | sed 's/#include <//; s/>$//')
    done
done

# The current colour: one global, written and read by the main window alone.
while read -r path; do
    case "$path" in
    src/main/mainRGB*|src/core/global.*) ;;
    *) fail "$path uses CurrentColor: only the main window may (it owns the refresh)" ;;
    esac
done < <(grep -lw 'CurrentColor' src/*/*)

while read -r lines path; do
    [ "$path" = total ] && continue
    [ "$lines" -gt 500 ] && fail "$path has $lines lines (at most 500)"
done < <(wc -l src/*/*)

if [ "$failures" -gt 0 ]; then
    echo "$failures layout rule(s) broken"
    exit 1
fi
echo "layout kept: ${#rule_units[@]} rule units, $(ls src | wc -l) folders"
