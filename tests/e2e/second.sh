#!/usr/bin/env bash
# A second start while the program runs: the running window comes back (also from the
# tray), the second copy ends within seconds, and the first one's history is intact.
#   second.sh <tintora>
source "$(dirname "$0")/lib.sh"
start_own_server 1280x800
start_tray_host
start_app "$1"
wait_for_icon

start_second() {
    (cd "$dir" && HOME=$dir DESKTOP_STARTUP_ID=${1:-} exec ./tintora) >/dev/null 2>&1 &
    second=$!
    pids+=("$second")
    wait_for '! kill -0 "$second" 2>/dev/null' "the second copy did not end"
    wait "$second" || fail "the second copy ended with an error"
}

# Shown: it stays the one window.
start_second
[ "$(xdotool search --onlyvisible --name '^Tintora\(' | wc -l)" = 1 ] || fail "two main windows"

# In the tray: the second start brings it back.
click_client $((9 + 29 + 20)) $((4 + 23 + 9)) # R: 33
xdotool key ctrl+a type 33
xdotool mousemove 331 13 click 1 # minimise: to the tray
wait_for hidden "minimise did not go to the tray"
# The launcher's startup id is handed over: the running copy's window carries it, which
# lets the window manager bring it forward, and the launcher's startup feedback is ended
# (a "remove" message on the root window).
stdbuf -oL xev -root -event property >"$dir/root-events" 2>&1 &
pids+=($!)
sleep 0.3
start_second tintora-second-start_TIME0
wait_for shown "the second start did not bring the window back from the tray"
wait_for "grep -q '_NET_STARTUP_INFO_BEGIN' '$dir/root-events'" "the running copy did not end the second start's startup feedback"
xprop -id "$win" _NET_STARTUP_ID | grep -q '"tintora-second-start_TIME0"' ||
    fail "the window came back without the second start's startup id"
kill -0 "$app_pid" || fail "the first copy ended"

# On another display of the same user (a second seat, VNC, a nested session) a start
# runs a copy of its own there, and the first one keeps running.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset 3>"$dir/display2" >/dev/null 2>&1 &
pids+=($!)
wait_for '[ -s "$dir/display2" ]' "the second X server did not start"
other=:$(cat "$dir/display2")
(cd "$dir" && HOME=$dir DISPLAY=$other exec ./tintora) >/dev/null 2>&1 &
other_pid=$!
pids+=("$other_pid")
wait_for "DISPLAY=$other xdotool search --onlyvisible --name '^Tintora\(' >/dev/null 2>&1" \
    "no window of its own on the other display"
kill -0 "$other_pid" || fail "the copy on the other display ended"
kill -0 "$app_pid" || fail "the first copy ended when another display started one"
kill -s TERM "$other_pid"
wait_for '! kill -0 "$other_pid" 2>/dev/null' "the copy on the other display did not end"

kill -s TERM "$app_pid"
wait_for '! kill -0 "$app_pid" 2>/dev/null' "the first copy did not end"
[ "$(od -An -tx1 -N3 "$dir/HisColors.dat" | tr -d ' \n')" = "21ffff" ] || fail "the first copy's history was not kept"
echo "second start: ok"
