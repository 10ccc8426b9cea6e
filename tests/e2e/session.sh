#!/usr/bin/env bash
# The history survives the ways a session ends: SIGTERM, SIGHUP and SIGINT close the
# program as its close button does, and a display server that dies still leaves the
# history written. A history file that is there but cannot be read is left as it is,
# and a FIFO in its place blocks neither start nor exit.
#   session.sh <tintora>
source "$(dirname "$0")/lib.sh"
start_own_server 800x600

set_red() { # <value>: types it into the R editor (edit group at 9,4; R at 29,23)
    click_client $((9 + 29 + 20)) $((4 + 23 + 9))
    xdotool key ctrl+a type "$1"
    sleep 0.2
}

history_head() { od -An -tx1 -N3 "$dir/HisColors.dat" | tr -d ' \n'; }

ended() { ! kill -0 "$app_pid" 2>/dev/null; }

for signal in TERM HUP INT; do
    rm -f "$dir/HisColors.dat"
    start_app "$1"
    set_red 10
    kill -s "$signal" "$app_pid"
    wait_for ended "SIG$signal did not end the program"
    [ "$(history_head)" = "0affff" ] || fail "SIG$signal: the history holds $(history_head)"
done

# A FIFO where the history file belongs: start and close go by without blocking, and
# it stays a FIFO.
rm -f "$dir/HisColors.dat"
mkfifo "$dir/HisColors.dat"
start_app "$1"
xdotool mousemove $((client_x + 364 - 12)) 13 click 1 # the title bar's close button
wait_for ended "the program did not end with a FIFO in the history's place"
[ -p "$dir/HisColors.dat" ] || fail "the FIFO was replaced"
rm -f "$dir/HisColors.dat"

# A file this user may not read: left alone, though the folder would let it be replaced.
if id nobody >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
    printf '\x01\x02\x03' >"$dir/HisColors.dat"
    chmod 600 "$dir/HisColors.dat"
    chmod 777 "$dir"
    cp "$1" "$dir/tintora"
    [ -f "$dir/store.lzd" ] || cp "$(dirname "$1")/../tests/store-template.lzd" "$dir/store.lzd"
    chmod 666 "$dir/store.lzd"
    (cd "$dir" && exec runuser -u nobody -- env HOME="$dir" XDG_RUNTIME_DIR= ./tintora) >/dev/null 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    win=$(shown_window '^Tintora\(')
    [ -n "$win" ] || fail "the program did not start as another user"
    kill -s TERM "$app_pid"
    wait_for ended "the program did not end"
    [ "$(history_head)" = "010203" ] && [ "$(stat -c %s "$dir/HisColors.dat")" = 3 ] ||
        fail "the unreadable history file was overwritten"
    rm -f "$dir/HisColors.dat"
    chmod 700 "$dir"
fi

# The display server goes away under the program: the history is written all the same.
start_app "$1"
set_red 20
kill "$xserver_pid"
wait_for ended "the program did not end with its display"
[ "$(history_head)" = "14ffff" ] || fail "after the display died the history holds $(history_head)"
echo "session: ok"
