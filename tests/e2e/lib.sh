# Shared by the end-to-end scripts: starts the real application in a fresh folder on
# the X server of $DISPLAY and drives it like a user, with xdotool and xclip.
# Window coordinates: the main window sits at 0,0; its client area starts below the
# 1-pixel border and the 24-pixel title bar.
set -euo pipefail

client_x=1
client_y=25
pids=()
dir=$(mktemp -d)

cleanup() {
    # Last started first: the programs before the X server they run on.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_app <tintora executable>: copies it and its store.lzd into the fresh folder and
# starts it there.
start_app() {
    [ "$1" -ef "$dir/tintora" ] || cp "$1" "$dir/tintora"
    # As run from the build folder: the marker that keeps the files beside the program.
    [ -f "$dir/tintora.portable" ] || cp "$(dirname "$1")/tintora.portable" "$dir/"
    # As installed: an empty colour library beside the program (without one, a box
    # comes first). The build's pristine copy, not the one a developer has filled.
    [ -f "$dir/store.lzd" ] || cp "$(dirname "$1")/../tests/store-template.lzd" "$dir/store.lzd"
    (cd "$dir" && HOME=$dir exec ./tintora) &
    app_pid=$!
    pids+=("$app_pid")
    win=""
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
        win=$(xdotool search --onlyvisible --name '^Tintora\(' 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && return 0
        sleep 0.1
    done
    fail "the main window did not appear"
}

# click_client <x> <y>: a left click at a point of the main window's client area.
click_client() {
    xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1
}

# expect_clipboard <text>: waits until the clipboard holds exactly that text.
expect_clipboard() {
    local got=""
    for _ in $(seq 50); do
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "clipboard holds '$got', expected '$1'"
}

# copy_form <web|rgb|delphi>: presses that form's 复制 button (output group at 9,127).
copy_form() {
    local y
    case $1 in
    web) y=25 ;;
    rgb) y=56 ;;
    delphi) y=88 ;;
    esac
    click_client $((9 + 147 + 24)) $((127 + y + 11))
}

# wait_for <condition> <failure message>: polls a shell condition for up to 5 s.
wait_for() {
    for _ in $(seq 50); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "$2"
}

# start_openbox: a window manager, ready once its check window is alive and named (a
# manager that ran before leaves the root property behind, pointing at a window that
# is gone).
start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=("$!")
    wait_for openbox_ready "the window manager did not start"
}
openbox_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox
}

# start_tray_host: a notification area along the bottom right (its window: $panel).
start_tray_host() {
    trayer --edge bottom --align right --widthtype pixel --width 200 --height 24 >/dev/null 2>&1 &
    pids+=("$!")
    tray_pid=$!
    panel=$(xdotool search --sync --name '^panel$' | head -n 1)
}

# icon_centre: the screen position of the middle of our docked icon, or nothing.
icon_centre() {
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/"Tintora"/ { split($NF, p, "+"); print p[2] + 11, p[3] + 11 }'
}

# wait_for_icon: waits until our icon is docked and sets $ix, $iy to its middle.
wait_for_icon() {
    wait_for '[ -n "$(icon_centre)" ]' "${1:-the icon never docked}"
    read -r ix iy <<<"$(icon_centre)"
}

# A window that closes while xdotool looks at it makes xdotool fail: not an error here.
our_windows() { { xdotool search --onlyvisible --class tintora 2>/dev/null || true; } | sort; }

# tray_menu <keys...>: opens the icon's menu with the right button, then picks an item
# by keys.
tray_menu() {
    local before menu=""
    before=$(our_windows)
    sleep 0.3 # let the program settle from the last step, as a hand would
    xdotool mousemove "$ix" "$iy" click 3
    for _ in $(seq 50); do
        menu=$(comm -13 <(echo "$before") <(our_windows) | head -n 1)
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "the right button did not open the menu"
    sleep 0.2
    xdotool key "$@"
    wait_for '! xwininfo -id "$menu" 2>/dev/null | grep -q IsViewable' "the menu did not close"
}

# shown_window <name pattern>: waits up to 5 s for a shown window so named and prints its
# id, or prints nothing.
shown_window() {
    local found=""
    for _ in $(seq 50); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}

shown() { xwininfo -id "$win" 2>/dev/null | grep -q 'IsViewable'; }
hidden() { xwininfo -id "$win" 2>/dev/null | grep -q 'IsUnMapped'; }

# start_own_server <WxH> [xvfb options...]: a private X server of that size for this
# script alone (the scaled and multi-monitor runs need screens of their own).
start_own_server() {
    local size=$1
    shift
    Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset "$@" 3>"$dir/display" >/dev/null 2>&1 &
    xserver_pid=$!
    pids+=("$xserver_pid")
    wait_for '[ -s "$dir/display" ]' "the private X server did not start"
    export DISPLAY=":$(cat "$dir/display")"
}

# show_positions <position_image> <W> <H>: the root window shows a picture in which
# every pixel's colour says where it is (decode with position_colour).
show_positions() {
    "$1" "$2" "$3" >"$dir/positions.ppm"
    display -window root "$dir/positions.ppm" || true # sets the root and exits non-zero
}

# start_print_pick <out file> [options...]: `tintora --pick --print` from the fresh
# folder (a copy there already), in the background; its pid in $print_pid, what it
# prints in the file and what it says in <out file>.err.
start_print_pick() {
    local out=$1
    shift
    (cd "$dir" && HOME=$dir exec ./tintora --pick --print "$@" >"$out" 2>"$out.err") &
    print_pid=$!
    pids+=("$print_pid")
}
# finished <pid> <code>: that printed pick ended with that exit code.
finished() {
    local code=0
    wait_for "! kill -0 $1 2>/dev/null" "the printed pick did not end"
    wait "$1" || code=$?
    [ "$code" = "$2" ] || fail "exit code $code, expected $2 ($(cat "$dir"/*.err 2>/dev/null))"
}

# position_colour <x> <y>: the colour position_image gives that device pixel, "#RRGGBB".
position_colour() {
    printf '#%02X%02X%02X' $(($1 % 256)) $(($2 % 256)) $((16 * ($1 / 256) + $2 / 256))
}

# screen_colour <x> <y>: the colour on the screen there, "#RRGGBB".
screen_colour() {
    import -window root -crop 1x1+"$1"+"$2" -depth 8 txt:- | awk 'NR == 2 { print toupper($3) }'
}
