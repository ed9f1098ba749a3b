#!/usr/bin/env bash
# The running game's CPU use when left alone, in a real window under Xvfb, beside the floor of
# the toolkit: a bare Qt window that repaints a 540 x 300 area every frame.
# usage: tools/measure_cpu.sh [seconds, default 30]   (BUILD=build/bench by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/measure_lib.sh
seconds=${1:-30}
warmup=3
need "$GAME" "$BARE"
start_xvfb
fresh_data_home

measure() {  # measure <program>: prints its share of one core
  launch "$1"
  local pid=$LAUNCHED
  sleep "$warmup"
  cpu_share "$pid" "$seconds"
  stop_pid "$pid"
}

game=$(measure "$GAME")
bare=$(measure "$BARE")
awk -v g="$game" -v b="$bare" -v s="$seconds" 'BEGIN {
  printf "CPU over %d s, share of one core: game %.1f%%, bare window %.1f%%", s, g * 100, b * 100
  if (b > 0) printf ", ratio %.2f", g / b
  printf "\n"
}'
