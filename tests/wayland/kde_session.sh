# A headless KDE Plasma session (KWin on a virtual output, KDE's portal back end) in
# place of sway, for the scripts that source this instead of session.sh: the same user,
# bus, runtime folder and helpers, with the parts that talk to the desktop done KWin's
# way. The pointer and keys go through KWin's fake input (the pointer tool), windows are
# found and placed by small KWin scripts, and the screen is read through KWin's own
# screenshot interface (kwin_shot). Colours to pick from are shown by colour_window.
#   caller: <script> <tintora> <wl_pointer> <kwin_shot> <colour_window>
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
kwin_shot=$3
colour_program=$4
notification_sink=${5:-}
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5

kwin_version() { "$dir/kwin_wayland" --version | grep -o '[0-9][0-9.]*' | head -n 1; }

# kwin_eval <javascript expression>: its value, worked out inside KWin (a script loaded
# and started over D-Bus, which prints it into KWin's log under a mark of its own).
# The helpers of kde-test-helpers.js are there to use.
kwin_eval() {
    local mark script reply line
    mark=tintora-$$-$RANDOM$RANDOM
    script=$dir/$mark.js
    {
        cat "$(dirname "${BASH_SOURCE[0]}")/kde-test-helpers.js"
        printf 'print("%s " + JSON.stringify(%s));\n' "$mark" "$1"
    } >"$script"
    reply=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$script" "$mark" 2>&1) || { echo "$reply" >&2; return 1; }
    gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.start >/dev/null
    for _ in $(seq 100); do
        line=$(grep -a -m1 "^js: $mark " "$dir/kwin.log" || true)
        [ -z "$line" ] || break
        sleep 0.05
    done
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null 2>&1 || true
    rm -f "$script"
    [ -n "$line" ] || { echo "KWin did not run $1" >&2; return 1; }
    jq -r . <<<"${line#"js: $mark "}"
}

# start_desktop: KWin on one virtual 1920 x 1080 output, and the desktop portal with
# KDE's back end.
start_desktop() {
    # KWin lets a program use its fake input, or its screenshots, only when a launcher
    # names the program's real path and the interface; it reads the launchers as it
    # starts. The program's own (the copy launch_app starts) says what the installed
    # launcher says.
    mkdir -p "$HOME/.local/share/applications" "$HOME/Pictures"
    printf '[Desktop Entry]\nType=Application\nName=Tintora test pointer\nExec=%s\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n' \
        "$(readlink -f "$wl_pointer")" >"$HOME/.local/share/applications/tintora-test-pointer.desktop"
    printf '[Desktop Entry]\nType=Application\nName=Tintora test screenshots\nExec=%s\nNoDisplay=true\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n' \
        "$(readlink -f "$kwin_shot")" >"$HOME/.local/share/applications/tintora-test-shot.desktop"
    printf '[Desktop Entry]\nType=Application\nName=Tintora\nExec=%s --pick\nNoDisplay=true\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n' \
        "$(readlink -f "$dir")/tintora" >"$HOME/.local/share/applications/tintora-test-app.desktop"
    # The installed binary carries a file capability that an unprivileged start is
    # refused with here; a plain copy runs as the user.
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    # Scripts' output in its log (kwin_eval).
    env -u QT_QPA_PLATFORM QT_LOGGING_RULES="kwin_scripting.debug=true" \
        "$dir/kwin_wayland" --virtual --width 1920 --height 1080 --socket wayland-0 --no-lockscreen \
        >"$dir/kwin.log" 2>&1 &
    kwin_pid=$!
    pids+=("$kwin_pid")
    export WAYLAND_DISPLAY=wayland-0
    wait_for '[ -S "$XDG_RUNTIME_DIR/wayland-0" ] && gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1' \
        "KWin did not start"
    dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE KDE_FULL_SESSION KDE_SESSION_VERSION
    start_portal
}

# start_colour_desktop: KWin with two windows, #FF8000 and #0080FF, meeting at x = 960.
start_colour_desktop() {
    start_desktop
    echo "KWin $(kwin_version)"
    colour_window left ff8000 0 100 960 900
    colour_window right 0080ff 960 100 960 900
}

# The pointer and keys through KWin's fake input; positions are KWin's own.
start_pointer() {
    mkfifo "$dir/pointer.in" "$dir/pointer.out"
    "$wl_pointer" <"$dir/pointer.in" >"$dir/pointer.out" 2>"$dir/pointer.log" &
    pids+=($!)
    exec {pointer_in}>"$dir/pointer.in"
    exec {pointer_out}<"$dir/pointer.out"
    pointer sync
}
pointer_layout() { :; }
press_key() { pointer key "$1"; sleep 0.05; }

# window_rect <pid> <title start>: x y w h of its first shown window, or nothing.
window_rect() { kwin_eval "tintoraTest.rect($1, '$2')"; }
windows_titled() { kwin_eval "tintoraTest.count($1, '$2')"; }
# close_window <pid> <title start>: closed as the desktop closes a window.
close_window() { kwin_eval "tintoraTest.close($1, '$2')" >/dev/null; }
main_corner() {
    local x y w h
    read -r x y w h <<<"$(window_rect "$app_pid" Tintora)"
    echo "$x $y"
}

# start_app: the program in the fresh folder, with the session's home (where KDE's
# portal looks for the Pictures folder, as the program does).
start_app() {
    launch_app "$HOME"
    wait_for "kill -0 $app_pid && [ -n \"\$(window_rect $app_pid Tintora)\" ]" "the main window did not appear"
}

# place_main <x> <y>: the main window's corner there.
place_main() {
    wait_for "[ \"\$(kwin_eval \"tintoraTest.place($app_pid, 'Tintora', $1, $2)\")\" = true ]" \
        "the main window was not moved to $1,$2"
}

# colour_window <title> <RRGGBB> <x> <y> <w> <h>: a window of that colour there.
colour_window() {
    QT_QPA_PLATFORM=wayland "$colour_program" "$1" "$2" >/dev/null 2>&1 &
    pids+=($!)
    wait_for "[ \"\$(kwin_eval \"tintoraTest.placeTitled('$1', $3, $4, $5, $6)\")\" = true ]" \
        "the $1 window did not appear"
}

# shot: the screen as KWin shows it, into $dir/shot.ppm (for shot_colour).
shot() { "$kwin_shot" "$dir/shot.ppm" || fail "KWin took no screenshot"; }
failure_shot() {
    "$kwin_shot" "$1"
    cp "$dir/kwin.log" "$dir/app.log" "$dir/portal.log" "$(dirname "$1")/" 2>/dev/null
}

# measuring_windows: how many of the program's windows cover the screen.
measuring_windows() { kwin_eval "tintoraTest.fullscreen($app_pid)"; }
frozen_views() { windows_titled "$app_pid" 取色; }
# focused_window: "<pid> <title>" of the window with the keyboard.
focused_window() { kwin_eval 'tintoraTest.focused()'; }
# wait_frozen: until a frozen view is shown and has the keyboard.
wait_frozen() {
    wait_for '[ "$(frozen_views)" -ge 1 ]' "the frozen view did not appear"
    for _ in $(seq 30); do
        [ "$(kwin_eval 'tintoraTest.focused()')" = "$app_pid 取色" ] && break
        sleep 0.1
    done
    sleep 0.3
}

# check_picture_source: the picture came from KWin itself (the program's launcher names
# its screenshot interface): the portal was not asked.
check_picture_source() {
    [ "$(grep -ac 'member=Screenshot' "$dir/portal.log")" = 0 ] || fail "the portal was asked for a picture KWin gives"
}
