#!/usr/bin/env bash
# Picks started from outside the window on a Wayland desktop (sway), the way a key
# bound to `tintora --pick` starts them: the frozen picture leaves the main window out;
# the frozen view takes the keys with the window shown, in the scratchpad, and at a
# first start (whose window comes after the pick); the crosshair is where the pointer
# is, never a guessed middle; a pick with the window out of sight ends with a
# notification; and a frozen view the desktop closes is a pick given up, after which
# picking goes on; a pick asked for while a dialog is open waits for it.
#   outside.sh <tintora> <wl_pointer> <notification_sink>
source "$(dirname "$0")/session.sh"
notification_sink=$3

start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
start_pointer
"$notification_sink" >"$dir/notifications" 2>&1 &
pids+=($!)
wait_for "grep -q ready '$dir/notifications'" "the notification service did not start"

# main_shown: the main window is on the screen.
main_shown() {
    local rect
    rect=$(window_rect ".pid == $app_pid and (.name | startswith(\"Tintora\")) and .visible")
    [ -n "$rect" ] && [ "$rect" != "null null null null" ]
}
# pick_from_outside: tintora --pick, handed to the running copy.
pick_from_outside() {
    (cd "$dir" && HOME=$dir ./tintora --pick) || fail "tintora --pick did not hand the pick over"
}

# The crosshair starts where the pointer is: Enter with the pointer still picks the
# picture's pixel there. The picture is sway's own capture asked for without the
# pointer (overlay_cursor 0, read off the wire); the tests' compositor draws its pointer
# into every picture all the same, as into grim's, which a hardware cursor would not be.
QT_LOGGING_RULES="tintora.*.debug=true" TINTORA_WL_DEBUG=client start_app
swaymsg "[pid=$app_pid] move position 300 500" >/dev/null
pointer move 100 150
sleep 0.3
shot
under_pointer=$(shot_colour 100 150)
pick_from_outside
wait_frozen
wtype -k Return
wait_for '[ "$(frozen_views)" -eq 0 ]' "Enter did not pick"
click_main $copy_web_x $copy_web_y
expect_clipboard "$under_pointer"
# (libwayland writes objects as name@id, from 1.23 on as name#id.)
grep -aEq 'zwlr_screencopy_manager_v1[@#][0-9]+\.capture_output\(new id zwlr_screencopy_frame_v1[@#][0-9]+, 0, wl_output[@#]' \
    "$dir/app.log" || fail "the picture was not sway's capture without the pointer"
# What a bug report would hold, with the logging asked for: the desktop chosen, the
# picture's route, the hand-over of the pick, its end.
for said in 'tintora.portal: desktop: Qt platform "wayland"' 'tintora.portal: screencopy without the pointer: taken' \
    'tintora.instance: a later start asks: a pick' 'tintora.pick: pick ended: picked'; do
    grep -aqF "$said" "$dir/app.log" || fail "the log does not say '$said'"
done

# The main window over the orange half is out of the picture of a pick from outside.
shot
[ "$(shot_colour 480 600)" != "#FF8000" ] || fail "the main window is not over 480,600"
pointer move 100 150
pick_from_outside
wait_frozen
pointer move 480 600
sleep 0.2
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "the click did not pick"
click_main $copy_web_x $copy_web_y
expect_clipboard "#FF8000"

# A frozen view closed by the desktop: given up, the colour from before kept, and the
# next pick works.
click_main $swatch_x $swatch_y
wait_frozen
pointer move 1500 300
swaymsg '[title="^取色$"] kill' >/dev/null
wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view stayed after the desktop closed it"
click_main $copy_web_x $copy_web_y
expect_clipboard "#FF8000"
click_main $swatch_x $swatch_y
wait_frozen
pointer move 1500 300
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "no pick after a closed frozen view"
click_main $copy_web_x $copy_web_y
expect_clipboard "#0080FF"

# While 保存颜色 is open a pick waits, and starts once it closes; the library is left
# as it was.
click_main $((1 + 220 + 32)) $((25 + 150 + 12))
wait_for '[ "$(swaymsg -t get_tree | jq "[.. | select(.name? == \"保存颜色\" and .visible? == true)] | length")" -eq 1 ]' \
    "no 保存颜色"
pick_from_outside
sleep 0.5
[ "$(frozen_views)" -eq 0 ] || fail "a pick started under the open dialog"
wtype -k Escape
wait_frozen
pointer move 400 300
sleep 0.2
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "the pick after the dialog did not end"
click_main $copy_web_x $copy_web_y
expect_clipboard "#FF8000"
[ "$(sqlite3 "$dir/store.lzd" 'SELECT COUNT(*) FROM Colors')" = 0 ] || fail "the library changed"

# In the scratchpad: the view takes the keys, the window stays away, and a
# notification names the colour.
swaymsg "[pid=$app_pid] move scratchpad" >/dev/null
sleep 0.3
pointer move 400 300
pick_from_outside
wait_frozen
wtype -k Return
wait_for '[ "$(frozen_views)" -eq 0 ]' "Enter did not pick with the window in the scratchpad"
wait_for "grep -aq '取色：#FF8000' '$dir/notifications'" "no notification of the pick"
main_shown && fail "the pick brought the window out of the scratchpad"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# A first start for a pick: the view comes first and takes the keys; Esc gives up, and
# the window comes after.
(cd "$dir" && HOME=$dir exec ./tintora --pick) >"$dir/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_frozen
main_shown && fail "the main window came before the pick"
wtype -k Escape
wait_for '[ "$(frozen_views)" -eq 0 ]' "Esc did not give up a first start's pick"
wait_for main_shown "the main window did not come after the pick"
echo "picks from outside on Wayland: ok"
