#!/usr/bin/env bash
# Resident memory after a minute of play under Xvfb: the anvil is tapped a few times a second
# (with xdotool) and the tabs are visited once; without xdotool the game is left alone.
# usage: tools/measure_memory.sh [seconds, default 60]   (BUILD=build/bench by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/measure_lib.sh
seconds=${1:-60}
need "$GAME"
start_xvfb
fresh_data_home

launch "$GAME"
pid=$LAUNCHED
sleep 2
start_rss=$(rss_mb "$pid")
how="left alone (xdotool is not installed)"
if command -v xdotool >/dev/null && win=$(window_of "$pid"); then
  how="tapping the anvil 5 times a second and visiting every tab"
  # In the 540 x 960 window the anvil stage spans y 139 to 379 and the tab bar sits at y 408,
  # six buttons 88 pixels apart.
  end=$(($(date +%s) + seconds))
  tab=0
  while [ "$(date +%s)" -lt "$end" ]; do
    for _ in 1 2 3 4 5; do
      xdotool mousemove --window "$win" 270 265 click 1
      sleep 0.2
    done
    xdotool mousemove --window "$win" $((51 + 88 * (tab % 6))) 408 click 1
    tab=$((tab + 1))
  done
else
  sleep "$seconds"
fi
echo "Resident memory: $start_rss MB at start, $(rss_mb "$pid") MB after $seconds s of play ($how)"
