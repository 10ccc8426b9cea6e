#!/usr/bin/env bash
# Palettes from the command line, on copies of an empty library: a GIMP palette in,
# the library out as GIMP, CSS and JSON, the JSON into a second library, and what is
# refused (exit 2, the reason on stderr, nothing written).
#   palette.sh <tintora> <empty store>
set -euo pipefail
tintora=$1
template=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The build's copy is portable: it opens store.lzd in the folder it is started from.
mkdir "$work/one" "$work/two"
cp "$template" "$work/one/store.lzd"
cp "$template" "$work/two/store.lzd"
cd "$work/one"

cat >in.gpl <<'GPL'
GIMP Palette
Name: Tango
Columns: 3
#
# comments and odd spacing, as palettes from elsewhere have them
252 233  79	Butter 1
  0   0   0	 0 0 0

 32  74 135 Sky Blue 3
GPL
out=$("$tintora" --import in.gpl) || fail "--import: exit $?"
[[ $out == *"读到 3 个颜色，导入 3 个"* ]] || fail "--import said '$out'"
out=$("$tintora" --import in.gpl) || fail "second --import: exit $?"
[[ $out == *"导入 0 个，跳过 3 个"* ]] || fail "second --import said '$out'"

"$tintora" --export out.gpl >/dev/null || fail "--export out.gpl: exit $?"
[ "$(head -1 out.gpl)" = "GIMP Palette" ] || fail "out.gpl starts with '$(head -1 out.gpl)'"
want=$(printf '252 233  79\tButter 1\n  0   0   0\t 0 0 0\n 32  74 135\tSky Blue 3')
[ "$(grep -v '^[A-Z#]' out.gpl)" = "$want" ] || fail "out.gpl's colours: $(cat out.gpl)"

"$tintora" --export out.css >/dev/null || fail "--export out.css: exit $?"
grep -qx '  --sky-blue-3: #204a87;' out.css || fail "out.css: $(cat out.css)"
grep -qx '  --0-0-0: #000000;' out.css || fail "out.css: $(cat out.css)"

out=$("$tintora" --export out.json) || fail "--export out.json: exit $?"
[[ $out == "已导出 3 个颜色到 $work/one/out.json" ]] || fail "--export said '$out'"
(cd "$work/two" && "$tintora" --import ../one/out.json >/dev/null && "$tintora" --export back.json >/dev/null) ||
    fail "the JSON into the second library"
cmp -s out.json ../two/back.json || fail "the second library differs: $(diff out.json ../two/back.json)"

refused() { # <word of the reason> <arguments...>
    local says=$1 code=0
    shift
    "$tintora" "$@" >out.txt 2>err.txt || code=$?
    [ "$code" = 2 ] || fail "tintora $*: exit $code, expected 2"
    [ ! -s out.txt ] || fail "tintora $*: printed '$(cat out.txt)'"
    grep -q "^tintora: .*$says" err.txt || fail "tintora $*: '$(cat err.txt)' does not say $says"
}
printf 'GIMP Palette\n1 2 3\tfine\n1 2\tbroken\n' >bad.gpl
before=$("$tintora" --export before.json && cat before.json)
refused '第 3 行' --import bad.gpl
refused 'CSS' --import out.css
refused '.gpl' --export out.png
refused 'missing.gpl' --import missing.gpl
refused '--export' --export
after=$("$tintora" --export before.json && cat before.json)
[ "$before" = "$after" ] || fail "a refused import changed the library"
(cd "$work" && refused 'store.lzd' --export x.gpl)
echo "palette: ok"
