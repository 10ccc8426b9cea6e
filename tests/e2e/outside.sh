#!/usr/bin/env bash
# Picks started from outside the window, the way a desktop key starts them, with a
# window manager and a notification area, on a screen whose every pixel encodes its
# own position: the lens takes the keys whatever was in front (a first start, the
# window in the tray, a second --pick during a pick); a jump onto where the lens stood
# shows what is under the pointer, not the lens; a pick asked for while a dialog is open
# waits for it; a second printed pick waits its turn; the wheel zooms a drag wherever
# the pointer is; and without a display every start says so and ends with 2.
#   outside.sh <tintora> <position_image> <notification_sink>
source "$(dirname "$0")/lib.sh"

# No display at all, or one with no server behind it: one line, exit 2, no abort.
cp "$1" "$dir/tintora"
cp "$(dirname "$1")/tintora.portable" "$dir/"
for display in "" ":97"; do
    for args in "--pick --print" "--pick" ""; do
        code=0
        # shellcheck disable=SC2086 # the options are words
        (cd "$dir" && env -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$dir" ./tintora $args \
            >"$dir/out" 2>"$dir/err") || code=$?
        [ "$code" = 2 ] || fail "DISPLAY='$display' tintora $args: exit $code, expected 2 ($(cat "$dir/err"))"
        [ "$(wc -l <"$dir/err")" = 1 ] && grep -q '^tintora: 无法连接到桌面的显示服务' "$dir/err" \
            || fail "DISPLAY='$display' tintora $args said: $(cat "$dir/err")"
    done
done

start_own_server 1920x1080
show_positions "$2" 1920 1080
start_openbox
# A private session bus: the notification a hidden window's pick ends with is watched.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$dir/bus" 4>"$dir/bus.pid"
pids+=("$(cat "$dir/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
export DBUS_SESSION_BUS_ADDRESS
"$3" >"$dir/notifications" 2>&1 &
pids+=("$!")
wait_for "grep -q ready '$dir/notifications'" "the notification service did not start"

lens_count() { xwininfo -root -tree | grep -c ' 130x118+' || true; }
# lens_geometry: the lens's place on the screen, "X Y".
lens_geometry() {
    xwininfo -root -tree | awk '/130x118\+/ && !found { split($(NF - 1), p, "+"); print p[2], p[3]; found = 1 }'
}
wait_lens() { wait_for '[ "$(lens_count)" = 1 ]' "${1:-the lens did not appear}"; }
wait_no_lens() { wait_for '[ "$(lens_count)" = 0 ]' "${1:-the lens stayed}"; }

# A jump onto the place the lens stood: the lens shows the screen there, never itself,
# and the click picks what it shows. Its picture holds the block around the pointer
# four times enlarged; block pixel (10, 5) is the lens's pixel (1 + 42, 1 + 22).
start_print_pick "$dir/jump"
wait_lens
xdotool mousemove 851 451
sleep 0.3
read -r lx ly <<<"$(lens_geometry)"
xdotool mousemove $((lx + 40)) $((ly + 40))
want=$(position_colour $((lx + 40 - 16 + 10)) $((ly + 40 - 12 + 5)))
# lens_shows: the lens has moved and its picture holds the pixel wanted ($shown: what it holds).
lens_shows() {
    read -r nx ny <<<"$(lens_geometry)"
    [ "$nx,$ny" != "$lx,$ly" ] || return 1
    shown=$(screen_colour $((nx + 43)) $((ny + 23)))
    [ "$shown" = "$want" ]
}
wait_for lens_shows "after the jump the lens does not show the screen under the pointer ($want)"
xdotool click 1
finished "$print_pid" 0
[ "$(cat "$dir/jump")" = "$(position_colour $((lx + 40)) $((ly + 40)))" ] || fail "picked $(cat "$dir/jump")"

# A second printed pick waits until the first is over, then picks on its own.
start_print_pick "$dir/first"
first_pid=$print_pid
wait_lens
start_print_pick "$dir/second"
second_pid=$print_pid
sleep 1
kill -0 "$second_pid" 2>/dev/null || fail "the second pick ended while the first was up ($(cat "$dir/second.err"))"
[ "$(lens_count)" = 1 ] || fail "two lenses at once"
xdotool key Escape
finished "$first_pid" 1
wait_lens "the second pick's lens did not follow"
xdotool mousemove 640 360
sleep 0.3
xdotool click 1
finished "$second_pid" 0
[ "$(cat "$dir/second")" = "$(position_colour 640 360)" ] || fail "the second pick printed $(cat "$dir/second")"

# A first start for a pick: the lens comes first and takes the keys; the window comes
# after the pick, with the pick.
cp "$(dirname "$1")/../tests/store-template.lzd" "$dir/store.lzd"
(cd "$dir" && HOME=$dir exec ./tintora --pick) &
app_pid=$!
pids+=("$app_pid")
wait_lens "a first start's lens did not appear"
[ -z "$(xdotool search --onlyvisible --name '^Tintora\(' 2>/dev/null)" ] || fail "the window came before the pick"
xdotool mousemove 700 333
sleep 0.3
xdotool key Right Right Down Return
win=$(shown_window '^Tintora\(')
[ -n "$win" ] || fail "the window did not come after the pick"
copy_form web && expect_clipboard "$(position_colour 702 334)"

# A second --pick during a pick: the lens keeps the keys; Esc gives up, and what was
# shown before stays.
(cd "$dir" && HOME=$dir ./tintora --pick) || fail "the second start did not hand the pick over"
wait_lens
(cd "$dir" && HOME=$dir ./tintora --pick) || fail "the third start did not hand the pick over"
sleep 0.3
[ "$(lens_count)" = 1 ] || fail "a repeated --pick made a second lens"
xdotool mousemove 900 500
sleep 0.2
xdotool key Escape
wait_no_lens "Esc did not end a repeated pick"
copy_form web && expect_clipboard "$(position_colour 702 334)"

# While 保存颜色 is open a pick waits, and starts once it closes; the dialog and the
# library are left as they were.
click_client $((220 + 32)) $((150 + 12))
[ -n "$(shown_window '^保存颜色$')" ] || fail "no 保存颜色"
(cd "$dir" && HOME=$dir ./tintora --pick) || fail "the start during the dialog did not hand the pick over"
sleep 0.5
[ "$(lens_count)" = 0 ] || fail "a pick started under the open dialog"
xdotool key Escape
wait_for '[ -z "$(xdotool search --onlyvisible --name "^保存颜色$" 2>/dev/null)" ]' "Esc did not close the dialog"
wait_lens "the pick did not start after the dialog closed"
xdotool mousemove 1000 600
sleep 0.3
xdotool key Return
wait_no_lens
copy_form web && expect_clipboard "$(position_colour 1000 600)"
[ "$(sqlite3 "$dir/store.lzd" 'SELECT COUNT(*) FROM Colors')" = 0 ] || fail "the library changed"

# The wheel during a drag from the swatch zooms wherever the pointer is: the
# magnifier (at 225,50 on the screen) shows block pixel (5, 2) of 16 x 12 at 43,19.
swatch_x=$((client_x + 220 + 96 + 18))
swatch_y=$((client_y + 4 + 104 + 17))
xdotool mousemove $swatch_x $swatch_y mousedown 1
xdotool mousemove 700 500 mousemove 800 600
sleep 0.2
xdotool click 4
sleep 0.2
xdotool mousemove 801 600
sleep 0.2
xdotool mouseup 1
want=$(position_colour $((801 - 8 + 5)) $((600 - 6 + 2)))
magnifier_zoomed() {
    shown=$(screen_colour $((client_x + 224 + 43)) $((client_y + 25 + 19)))
    [ "$shown" = "$want" ]
}
wait_for magnifier_zoomed "the wheel off the swatch did not zoom in the magnifier"

# In the tray: the pick leaves the window there, takes the keys, and says in a
# notification what it picked.
start_tray_host
wait_for_icon
xdotool mousemove 331 13 click 1
wait_for hidden "minimise did not go to the tray"
(cd "$dir" && HOME=$dir ./tintora --pick) || fail "the start did not hand the pick over"
wait_lens "the pick from the tray showed no lens"
xdotool mousemove 1200 700
sleep 0.3
xdotool key Left Return
wait_no_lens "Enter did not pick from the tray"
hidden || fail "the pick brought the window out of the tray"
wait_for "grep -q '取色：$(position_colour 1199 700)|已存入历史记录' '$dir/notifications'" \
    "no notification of the pick: $(cat "$dir/notifications")"
xdotool mousemove "$ix" "$iy" click 1
wait_for shown "a click on the icon did not bring the window back"
copy_form web && expect_clipboard "$(position_colour 1199 700)"
echo "outside: ok"
