#!/usr/bin/env bash
# The frozen view's latency on a headless Wayland desktop (sway, the desktop portal and
# its wlroots back end, as in the Wayland tests), one 1920 x 1080 output.
#   bench/wayland_freeze.sh [build folder] [runs]
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export TINTORA_BENCH_RUNS=${2:-15}
exec "$root/tests/wayland/bench_freeze.sh" "$build/bin/bench_wayland_freeze" "$build/tests/bin/wl_pointer"
