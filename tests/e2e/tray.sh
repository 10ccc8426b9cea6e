#!/usr/bin/env bash
# The tray icon with a notification area present: hide and restore through it, minimise
# to it, survive a restart of the notification area, and exit from it while hidden.
source "$(dirname "$0")/lib.sh"

start_tray_host
start_app "$1"
wait_for_icon

# 隐藏 is the first item enabled while the window is shown; a click brings it back.
tray_menu Down Return
wait_for hidden "隐藏 did not hide the window"
xdotool mousemove "$ix" "$iy" click 1
wait_for shown "a click on the icon did not bring the window back"

# The minimise button sends the window to the tray; 显示 is then the first item.
xdotool mousemove 331 13 click 1
wait_for hidden "minimise did not go to the tray"
tray_menu Down Return
wait_for shown "显示 did not show the window"

# The notification area goes away and comes back: the icon docks again.
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null || true
start_tray_host
wait_for_icon "the icon did not come back with the notification area"

# 退出 (the last item) while hidden still ends the run and writes the history.
rm -f "$dir/HisColors.dat"
tray_menu Down Return
wait_for hidden "隐藏 did not hide the window"
tray_menu Up Return
wait_for '! kill -0 "$app_pid" 2>/dev/null' "退出 did not end the program"
[ -f "$dir/HisColors.dat" ] || fail "no history written at exit"
[ -z "$(icon_centre)" ] || fail "an icon was left behind"
echo "tray: ok"
