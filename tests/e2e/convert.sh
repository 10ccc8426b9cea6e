#!/usr/bin/env bash
# The command line without a screen: conversions in every form, the help, the version,
# and what is refused (exit 2, one reason on stderr, nothing on stdout).
#   convert.sh <tintora>
set -euo pipefail
tintora=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
unset DISPLAY WAYLAND_DISPLAY

expect() { # <expected output> <arguments...>
    local want=$1 got
    shift
    got=$("$tintora" "$@") || fail "tintora $*: exit $?"
    [ "$got" = "$want" ] || fail "tintora $*: '$got', expected '$want'"
}
expect 'oklch(0.7319 0.1858 52.98)' --format oklch '#FF8000'
expect 'rgb(255 128 0)' --format css-rgb 'RGB(255,128,0)'
expect 'hsl(30.1 100% 50%)' --format=css-hsl 255,128,0
expect 'rebeccapurple' --format name '#663399'
expect 'darkorange' --format name '#ff8000'
expect '#FF8000' --format web 'hsl(30 100% 50%)'
expect '#FF8000' --format web ' 255 , 128 , 0 '
# What was left out of the colour is said on stderr; the answer alone on stdout.
note=$("$tintora" --format web '#FF800080' 2>&1 >/dev/null)
[ "$note" = "tintora: 透明度已略去" ] || fail "the opacity left out was not said: '$note'"
note=$("$tintora" --format name '#ff8000' 2>&1 >/dev/null)
[[ "$note" == *"最接近"* ]] || fail "the nearest name was not said to be the nearest: '$note'"
expect '$000080FF' --format delphi '#FF8000'

refused() { # <arguments...>
    local code=0
    "$tintora" "$@" >"$out" 2>"$err" || code=$?
    [ "$code" = 2 ] || fail "tintora $*: exit $code, expected 2"
    [ ! -s "$out" ] || fail "tintora $*: printed '$(cat "$out")'"
    grep -q '^tintora: ' "$err" || fail "tintora $*: no reason on stderr"
}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
refused --format oklch '#FF80F'
refused --format web -1,0,0
grep -q '不是颜色' "$err" || fail "-1,0,0 was not said to be no colour: $(cat "$err")"
refused --format hsv '#FF8000'
refused '#FF8000'
refused --bogus

"$tintora" --help | grep -q -- '--format' || fail "the help does not name --format"
[ "$("$tintora" --version)" = "tintora 1.1.2" ] || fail "the version is '$("$tintora" --version)'"
echo "convert: ok"
