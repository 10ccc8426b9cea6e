#!/usr/bin/env bash
# The program on a headless GNOME Shell, native on Wayland, as a GNOME user has it:
# picks through the frozen view (two known colours and the pixel where they meet), Esc,
# measuring a known distance, the title-bar drag, a second start from the shell's
# launcher, no screenshot file left in the user's folders, the portal's question attached
# to our window; and, with no permission stored and GNOME's question left unanswered, a
# box that says the desktop did not allow the screenshot or did not answer, with the main
# window back.
#   gnome.sh <tintora> <wl_pointer>
source "$(dirname "$0")/gnome_session.sh"
source "$(dirname "$0")/desktop_checks.sh"

start_colour_desktop
start_app
place_main 1500 760
watch_portal
touch "$dir/start-mark"

check_picks
check_picks_from_outside
check_pointer_left_out
check_dialog_and_pick
# Nothing of the portal's screenshots left in the user's folders, and the question
# would have been attached to our window.
check_no_screenshots_left shell-shot.png
! grep -q "Failed to associate portal window" "$dir/portal-gnome.log" ||
    fail "GNOME's portal could not attach its window to ours: $(grep -m1 'Failed to associate' "$dir/portal-gnome.log")"
check_measuring
check_title_drag

# A second start from the shell's launcher, the window minimised: the running copy
# comes forward with the launcher's token, and the second copy ends.
shell_eval "global.tintoraTest.minimize($app_pid, 'Tintora')" >/dev/null
wait_for '[ -z "$(window_rect $app_pid Tintora)" ]' "the main window was not minimised"
shell_eval "global.tintoraTest.launch('sh -c \"cd $dir && HOME=$dir exec ./tintora\"')" >/dev/null ||
    fail "the shell could not start a second copy"
wait_for '[ "$(shell_eval "global.tintoraTest.focused()")" = "$app_pid Tintora(朱砚) V1.1.2" ]' \
    "a second start did not bring the main window forward (focused: $(shell_eval 'global.tintoraTest.focused()'))"
wait_for '[ "$(running_copies)" -eq 1 ]' "the second copy did not end"

# No permission stored and GNOME's question left unanswered: after the portal gives up,
# the box says the desktop did not allow the screenshot or did not answer, and the main
# window is back.
screenshot_permission "" unset
place_main 1500 760
click_main $swatch_x $swatch_y
# GNOME 48 gives up after 25 s; GNOME 43 asks for ever, and the program withdraws its
# request after a minute.
for _ in $(seq 90); do
    [ "$(windows_titled "$app_pid" 提示)" -eq 1 ] && break
    sleep 1
done
[ "$(windows_titled "$app_pid" 提示)" -eq 1 ] || fail "no box after GNOME's question went unanswered"
[ "$(frozen_views)" -eq 0 ] || fail "a frozen view opened without a picture"
# GNOME 43 keeps its question up even after the request is withdrawn: the user says no.
if [ "$(shell_eval 'global.tintoraTest.modals()')" -gt 0 ]; then
    press_key Escape
    wait_for '[ "$(shell_eval "global.tintoraTest.modals()")" -eq 0 ]' "GNOME's question did not close on Esc"
fi
check_box_says "桌面没有允许截屏，或没有等到回答"

# Installed (no portable marker beside it, its launcher where the desktop finds it), the
# program registers under the launcher's id where the portal offers that (1.19 and
# later): the permission stored for that id alone lets it pick, without a question.
if gdbus introspect --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop |
    grep -q org.freedesktop.host.portal.Registry; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    id=example.tintora.Tintora
    mkdir -p "$HOME/.local/share/applications" "$dir/installed"
    cp "$tintora" "$dir/installed/tintora"
    cp "$(dirname "$tintora")/../tests/store-template.lzd" "$dir/installed/store.lzd"
    printf '[Desktop Entry]\nType=Application\nName=Tintora\nExec=%s\nTerminal=false\n' \
        "$dir/installed/tintora" >"$HOME/.local/share/applications/$id.desktop"
    screenshot_permission "" no
    screenshot_permission "$id" yes
    dbus-monitor --session "interface=org.freedesktop.host.portal.Registry" >"$dir/registry.log" 2>&1 &
    pids+=($!)
    # The portal learns of a new launcher through a file monitor: a moment for that.
    sleep 1
    (cd "$dir/installed" && exec ./tintora) >"$dir/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for "kill -0 $app_pid && [ -n \"\$(window_rect $app_pid Tintora)\" ]" "the installed program's window did not appear"
    place_main 1500 760
    pick 480 500
    expect_clipboard "#FF8000"
    grep -q "string \"$id\"" "$dir/registry.log" || fail "the installed program did not register as $id"
    echo "registered at the portal as $id"
else
    echo "this portal has no registry for host programs: the program goes on unregistered"
fi
echo "GNOME: ok"
