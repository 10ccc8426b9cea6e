#!/usr/bin/env bash
# The frozen view's latency on a headless Wayland desktop of the Wayland tests, one
# 1920 x 1080 output: sway with the desktop portal and its wlroots back end, or GNOME
# Shell with GNOME's back end.
#   bench/wayland_freeze.sh [build folder] [runs] [sway|gnome]
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export TINTORA_BENCH_RUNS=${2:-15}
session=$root/tests/wayland/bench_freeze.sh
[ "${3:-sway}" = gnome ] && session=$root/tests/wayland/bench_freeze_gnome.sh
exec "$session" "$build/bin/bench_wayland_freeze" "$build/tests/bin/wl_pointer"
