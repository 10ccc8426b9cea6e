#!/usr/bin/env bash
# A Wayland desktop without a screenshot portal: sway's own capture still gives the
# frozen view; where the program must use the portal (TINTORA_CAPTURE=portal, as on a
# desktop with no capture of its own) a click on the swatch and 屏幕测距 each say so in
# a box; the colour stays as it was and the main window comes back.
#   noportal.sh <tintora> <wl_pointer>
source "$(dirname "$0")/session.sh"

start_desktop 1
output HEADLESS-1 1 0 0
start_pointer

# A session bus that offers no services at all: no portal can be started on it.
cat >"$dir/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=3 3>"$dir/bus.address" &
pids+=($!)
wait_for '[ -s "$dir/bus.address" ]' "the bare session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus.address")
export DBUS_SESSION_BUS_ADDRESS

boxes() { # the program's message boxes on the screen
    swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .name? == \"提示\" and .visible? == true)] | length"
}

start_app
swaymsg "[pid=$app_pid] move position 1460 0" >/dev/null
sleep 0.3
click_main $swatch_x $swatch_y
wait_frozen
[ "$(boxes)" -eq 0 ] || fail "a box came although sway's own capture needs no portal"
wtype -k Escape
wait_for '[ "$(frozen_views)" -eq 0 ]' "Esc did not give up the pick"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

export TINTORA_CAPTURE=portal
start_app
swaymsg "[pid=$app_pid] move position 1460 0" >/dev/null
sleep 0.3
click_main $swatch_x $swatch_y
wait_for '[ "$(boxes)" -eq 1 ]' "no box says that the screen cannot be read"
[ "$(swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .name? == \"取色\")] | length")" -eq 0 ] ||
    fail "a frozen view opened without a picture"
wtype -k Return
wait_for '[ "$(boxes)" -eq 0 ]' "Enter did not close the box"
click_main $copy_web_x $copy_web_y
expect_clipboard "#FFFFFF"

click_main 325 216 # 屏幕测距
wait_for '[ "$(boxes)" -eq 1 ]' "no box says that the screen cannot be measured"
wtype -k Return
wait_for '[ "$(boxes)" -eq 0 ]' "Enter did not close the box"
wait_for "[ \"\$(window_rect '.pid == $app_pid and .visible and (.name | startswith(\"Tintora\"))')\" != '' ]" \
    "the main window did not come back"

# A printed pick: exit 2, nothing on stdout, one line on stderr saying why.
code=0
(cd "$dir" && HOME=$dir timeout 20 ./tintora --pick --print) >"$dir/printed" 2>"$dir/printed.err" || code=$?
[ "$code" = 2 ] || fail "a printed pick without a portal ended with $code"
[ ! -s "$dir/printed" ] || fail "a printed pick without a portal printed '$(cat "$dir/printed")'"
[ "$(grep -c '^tintora: ' "$dir/printed.err")" = 1 ] || fail "no one-line reason: $(cat "$dir/printed.err")"
echo "no portal on Wayland: ok"
