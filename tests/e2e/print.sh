#!/usr/bin/env bash
# Picks started from outside the window, on a screen whose every pixel encodes its own
# position: `tintora --pick --print` (a lens follows the pointer; a click, Enter after
# the arrow keys, Esc), also at 200 %, touching no file of the program; and
# `tintora --pick` handing the pick to a running copy, which stores it.
#   print.sh <tintora> <position_image>
source "$(dirname "$0")/lib.sh"
start_own_server 1920x1080
show_positions "$2" 1920 1080
cp "$1" "$dir/tintora"
cp "$(dirname "$1")/tintora.portable" "$dir/"

# print_pick <out file> [options...]: starts a printed pick in the background and
# waits for its lens (130 x 118 logical pixels: 260 x 236 at 200 %).
print_pick() {
    start_print_pick "$@"
    wait_for 'xwininfo -root -tree | grep -E "130x118|260x236" >/dev/null' "the lens did not appear"
}
# lens_clear <x> <y>: the lens covers none of the 32 x 24 block read around x, y.
lens_clear() {
    local geometry lx ly
    geometry=$(xwininfo -root -tree | awk '/130x118\+/ { print $(NF - 1); exit }')
    IFS=+ read -r _ lx ly <<<"$geometry"
    if [ $((lx + 130)) -gt $(($1 - 16)) ] && [ "$lx" -lt $(($1 + 16)) ] \
        && [ $((ly + 118)) -gt $(($2 - 12)) ] && [ "$ly" -lt $(($2 + 12)) ]; then
        fail "the lens at $lx,$ly covers the block around $1,$2"
    fi
}

# A click picks the pixel under the pointer: printed in the web form, exit 0.
print_pick "$dir/one"
xdotool mousemove 700 333
sleep 0.3
lens_clear 700 333
xdotool click 1
finished "$print_pid" 0
[ "$(cat "$dir/one")" = "$(position_colour 700 333)" ] || fail "printed '$(cat "$dir/one")', expected $(position_colour 700 333)"

# Near the bottom-right corner the lens goes above left of the pointer; arrow keys nudge
# by a device pixel, Enter picks; --format rgb.
print_pick "$dir/two" --format rgb
xdotool mousemove 1900 1070
sleep 0.3
lens_clear 1900 1070
xdotool key Left key Left key shift+Up
sleep 0.2
xdotool key Return
finished "$print_pid" 0
IFS=, read -r r g b <<<"$(printf '%d,%d,%d' $((1898 % 256)) $((1060 % 256)) $((16 * (1898 / 256) + 1060 / 256)))"
[ "$(cat "$dir/two")" = "RGB($r,$g,$b)" ] || fail "printed '$(cat "$dir/two")', expected RGB($r,$g,$b)"

# Esc gives up: nothing printed, exit 1.
print_pick "$dir/three"
xdotool key Escape
finished "$print_pid" 1
[ ! -s "$dir/three" ] || fail "printed '$(cat "$dir/three")' after Esc"

# Nothing of the program's own was written.
for file in HisColors.dat store.lzd tintora.ini; do
    [ ! -e "$dir/$file" ] || fail "a printed pick wrote $file"
done

# At 200 %: the device pixel's colour.
echo "Xft.dpi: 192" | xrdb -merge
print_pick "$dir/four"
xdotool mousemove 1201 801
sleep 0.3
xdotool click 1
finished "$print_pid" 0
[ "$(cat "$dir/four")" = "$(position_colour 1201 801)" ] || fail "at 200 %: printed '$(cat "$dir/four")', expected $(position_colour 1201 801)"
echo "Xft.dpi: 96" | xrdb -merge

# tintora --pick with a copy running: that copy picks, shows and stores the colour.
start_app "$1"
(cd "$dir" && HOME=$dir ./tintora --pick) || fail "the second start did not hand the pick over"
wait_for 'xwininfo -root -tree | grep -E "130x118|260x236" >/dev/null' "the running copy's lens did not appear"
xdotool mousemove 900 500
sleep 0.3
xdotool click 1
copy_form web && expect_clipboard "$(position_colour 900 500)"
xdotool mousemove $((client_x + 364 - 12)) 13 click 1
wait_for '! kill -0 $app_pid 2>/dev/null' "the app did not end on close"
bytes=$(od -An -tx1 -v "$dir/HisColors.dat" | tr -d ' \n')
want=$(position_colour 900 500 | tr -d '#' | tr 'A-F' 'a-f')
[ "${bytes:22:6}" = "$want" ] || fail "slot 0 in the file: ${bytes:22:6}, expected $want"

# tintora --pick with no copy running: this start becomes the copy, and picks.
(cd "$dir" && HOME=$dir exec ./tintora --pick) &
app_pid=$!
pids+=("$app_pid")
wait_for 'xwininfo -root -tree | grep "130x118" >/dev/null' "the new copy's lens did not appear"
xdotool mousemove 1000 600
sleep 0.3
xdotool click 1
copy_form web && expect_clipboard "$(position_colour 1000 600)"
echo "print: ok"
