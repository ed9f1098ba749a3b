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
    # Presses alternate between two spots 40 pixels apart: Qt takes a second press at the
    # same spot within the double-click time for a double click.
    for x in 250 290 250 290 250; do
      xdotool mousemove --window "$win" "$x" 265 click 1
      sleep 0.2
    done
    xdotool mousemove --window "$win" $((51 + 88 * (tab % 6))) 408 click 1
    tab=$((tab + 1))
  done
else
  sleep "$seconds"
fi
rss=$(rss_mb "$pid")
# The autosave shows whether the taps landed.
taps=$(grep -o '"taps": *[0-9]*' "$DATA_HOME/brassvale/brassvale.json" 2>/dev/null | grep -o '[0-9]*$' || echo "?")
echo "Resident memory: $start_rss MB at start, $rss MB after $seconds s of play ($how; $taps taps saved)"
