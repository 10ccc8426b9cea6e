#!/usr/bin/env bash
# The session part of wayland_freeze.sh (run again by session.sh as needed).
source "$(dirname "$0")/../tests/wayland/session.sh"
start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
cp "$tintora" "$dir/bench" # away from the build folder's marker: files under HOME
(cd "$dir" && HOME=$dir ./bench "${TINTORA_BENCH_RUNS:-15}")
