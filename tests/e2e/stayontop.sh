#!/usr/bin/env bash
# Stay-on-top under a real window manager with a notification area: the window stays
# above an active window while on, drops behind it when switched off from the system
# menu, rises again when on, and keeps it after every way back from the tray. A message
# box comes up above it, centred on the screen.
source "$(dirname "$0")/lib.sh"

start_openbox
start_tray_host
start_app "$1"
wait_for_icon
display -size 300x300 xc:red &
pids+=("$!")
other=$(xdotool search --sync --onlyvisible --class display | head -n 1)
xdotool windowmove "$other" 50 50

# stacked_above <upper> <lower>: whether the manager stacks the first window above the second.
stacked_above() {
    local list upper lower
    list=$(xprop -root _NET_CLIENT_LIST_STACKING)
    list=${list#*#}
    upper=$(printf '0x%x' "$1")
    lower=$(printf '0x%x' "$2")
    [[ "$list" == *"$lower"*"$upper"* ]]
}

expect() { # <top|below> <what>: after the other window is activated
    xdotool windowactivate --sync "$other"
    sleep 0.3
    if [ "$1" = top ]; then
        stacked_above "$win" "$other" || fail "$2: the window is not above the active window"
        xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "$2: not marked above"
    else
        stacked_above "$other" "$win" || fail "$2: the window is not below the active window"
        xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && fail "$2: still marked above"
    fi
    return 0
}

toggle_from_system_menu() { # the icon button, then the second item
    xdotool mousemove 10 12 click 1
    sleep 0.3
    xdotool key Down Down Return
    sleep 0.3
}

to_tray() { # the minimise button
    xdotool mousemove 331 13 click 1
    wait_for hidden "minimise did not go to the tray"
}

# back_from_tray <how>: waits for the main window to show again. Qt makes a new native
# window when stay-on-top has changed since the last show, so it is looked up afresh.
back_from_tray() {
    win=$(shown_window '^Tintora\(')
    [ -n "$win" ] || fail "$1 did not bring the window back"
}

expect top "at start"
toggle_from_system_menu
expect below "switched off"
toggle_from_system_menu
expect top "switched on again"

to_tray
xdotool mousemove "$ix" "$iy" click 1
back_from_tray "a click on the icon"
expect top "back by a click on the icon"

to_tray
xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 60 1
back_from_tray "a double click on the icon"
expect top "back by a double click on the icon"

to_tray
tray_menu Down Return
back_from_tray 显示
expect top "back by 显示"

# Switched off, it stays off through the tray.
toggle_from_system_menu
to_tray
xdotool mousemove "$ix" "$iy" click 1
back_from_tray "a click on the icon (off)"
expect below "off, back by a click on the icon"
toggle_from_system_menu
expect top "on again after the tray"

# 颜色参考 is a window of its own: not in the main window's layer above the others, so
# another program activated after it comes above it.
click_client $((220 + 32)) $((179 + 12))
panel=$(shown_window '^颜色参照表$')
[ -n "$panel" ] || fail "颜色参考 did not open"
xprop -id "$panel" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && fail "颜色参照表 is marked above"
xprop -id "$panel" WM_TRANSIENT_FOR | grep -q 'window id' && fail "颜色参照表 is stacked with the main window"
xdotool windowactivate --sync "$other"
sleep 0.3
stacked_above "$other" "$panel" || fail "颜色参照表 stays above a program activated after it"
stacked_above "$win" "$other" || fail "the main window is no longer on top"
# Closed with 确定, the default button (its corner lies under this test's tray).
xdotool windowactivate --sync "$panel"
xdotool key Return
wait_for '! xwininfo -id "$panel" 2>/dev/null | grep -q IsViewable' "确定 did not close 颜色参照表"

# Another program holds the library locked: the error box of 保存颜色 comes up above the
# window, centred on the screen, after a wait of about a second.
mkfifo "$dir/locker"
sqlite3 "$dir/store.lzd" <"$dir/locker" >/dev/null 2>&1 &
pids+=("$!")
exec 3>"$dir/locker"
echo "BEGIN EXCLUSIVE;" >&3
sleep 0.5
xdotool windowmove "$win" 640 400
sleep 0.3
xdotool mousemove $((640 + client_x + 220 + 32)) $((400 + client_y + 150 + 12)) click 1
box=$(shown_window '^Tintora $')
[ -n "$box" ] || fail "no error box"
sleep 0.3
stacked_above "$box" "$win" || fail "the error box is not above the main window"
eval "$(xdotool getwindowgeometry --shell "$box")"
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 960)) -ge -30 ] && [ $((centre_x - 960)) -le 30 ] || fail "the box is not centred across ($centre_x)"
[ $((centre_y - 540)) -ge -40 ] && [ $((centre_y - 540)) -le 40 ] || fail "the box is not centred down ($centre_y)"
xdotool key Return
wait_for '! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable' "the box did not close"
# The session's end (SIGTERM) ends the program also while 颜色参照表 is open: a window
# that only hides on closing must not hold the run.
xdotool mousemove $((640 + client_x + 220 + 32)) $((400 + client_y + 179 + 12)) click 1 # where the box test left it
[ -n "$(shown_window '^颜色参照表$')" ] || fail "颜色参考 did not open again"
kill -s TERM "$app_pid"
wait_for '! kill -0 "$app_pid" 2>/dev/null' "the program did not end on SIGTERM with 颜色参照表 open"
echo "stay-on-top: ok"
