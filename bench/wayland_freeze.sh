#!/usr/bin/env bash
# The frozen view's latency on a headless Wayland desktop of the Wayland tests, one
# 1920 x 1080 output: sway with the desktop portal and its wlroots back end, GNOME Shell
# with GNOME's back end, or KWin (KDE Plasma 5) with KDE's.
#   bench/wayland_freeze.sh [build folder] [runs] [sway|gnome|kde]
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export TINTORA_BENCH_RUNS=${2:-15}
tools=("$build/tests/bin/wl_pointer")
case ${3:-sway} in
    sway) session=$root/tests/wayland/bench_freeze.sh ;;
    gnome) session=$root/tests/wayland/bench_freeze_gnome.sh ;;
    kde)
        session=$root/tests/wayland/bench_freeze_kde.sh
        tools+=("$build/tests/bin/kwin_shot" "$build/tests/bin/colour_window")
        ;;
    *) echo "usage: $0 [build folder] [runs] [sway|gnome|kde]" >&2; exit 2 ;;
esac
exec "$session" "$build/bin/bench_wayland_freeze" "${tools[@]}"
