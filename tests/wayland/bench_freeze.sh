#!/usr/bin/env bash
# The session part of bench/wayland_freeze.sh: the benchmark on the tests' desktop.
#   bench_freeze.sh <bench_wayland_freeze> <wl_pointer>
source "$(dirname "$0")/session.sh"
start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
# The pointer over the picture, where a pick from outside puts its crosshair.
start_pointer
pointer move 480 600
cp "$tintora" "$dir/bench" # away from the build folder's marker: files under HOME
(cd "$dir" && HOME=$dir ./bench "${TINTORA_BENCH_RUNS:-15}")
