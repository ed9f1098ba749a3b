#!/usr/bin/env bash
# The running game's CPU use when left alone, in a real window under Xvfb, side by side with the
# floor of the toolkit: a bare Qt window that repaints a 540 x 300 area every frame
# (tools/bare_window). Both run at once and are read over the same seconds, so other work on
# the machine weighs on both alike; each reading is taken in several rounds, the launch order
# turned each round, and the median is printed.
#
# The game is read on the holds that tools/make_save writes: a new game, a late game, a busy
# early game whose gold readout changes every frame (for about 13 s after its start, so that
# reading lasts at most 10 s), and a late game whose window cannot be seen: unmapped (what a
# window manager does to minimise it) or covered entirely by the bare window.
# usage: tools/measure_cpu.sh [seconds, default 30] [rounds, default 3]   (BUILD=build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/measure_lib.sh
seconds=${1:-30}
rounds=${2:-3}
warmup=3
MAKE_SAVE=${MAKE_SAVE:-$BUILD/tools/make_save}
need "$GAME" "$BARE" "$MAKE_SAVE"
command -v xdotool >/dev/null || { echo "xdotool is not installed." >&2; exit 1; }
start_xvfb

hold() {  # hold <make_save arguments>: a fresh data directory with that save in it
  [ -n "${DATA_HOME:-}" ] && rm -rf "$DATA_HOME"
  fresh_data_home
  "$MAKE_SAVE" "$@" >/dev/null
}

# One round: both programs started (in the order given), the window arranged as the state asks,
# then both read over the same seconds. Prints "game bare" shares of one core.
round() {  # round <state> <seconds> <first: game|bare>
  local state=$1 s=$2 game bare gwin bwin
  if [ "$3" = game ]; then
    launch "$GAME"; game=$LAUNCHED; gwin=$(window_of "$game")
    launch "$BARE"; bare=$LAUNCHED; bwin=$(window_of "$bare")
  else
    launch "$BARE"; bare=$LAUNCHED; bwin=$(window_of "$bare")
    launch "$GAME"; game=$LAUNCHED; gwin=$(window_of "$game")
  fi
  case "$state" in
    minimised)  # both unmapped, as a window manager minimises them
      xdotool windowunmap "$gwin"
      xdotool windowunmap "$bwin" ;;
    covered)  # the bare window exactly over the game's
      xdotool windowmove "$gwin" 0 0
      xdotool windowmove "$bwin" 0 0
      xdotool windowraise "$bwin" ;;
    *)  # side by side, neither covering the other
      xdotool windowmove "$gwin" 0 0
      xdotool windowmove "$bwin" 540 0 ;;
  esac
  sleep "$warmup"
  local t0 g0 b0 t1 g1 b1
  t0=$(now_s); g0=$(cpu_ticks "$game"); b0=$(cpu_ticks "$bare")
  sleep "$s"
  t1=$(now_s); g1=$(cpu_ticks "$game"); b1=$(cpu_ticks "$bare")
  stop_pid "$game"
  stop_pid "$bare"
  awk -v g="$((g1 - g0))" -v b="$((b1 - b0))" -v hz="$TICKS" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.5f %.5f\n", g / hz / (t1 - t0), b / hz / (t1 - t0) }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

measure() {  # measure <label> <state> <seconds> <make_save arguments>
  local label=$1 state=$2 s=$3 games=() bares=() first
  shift 3
  for i in $(seq "$rounds"); do
    hold "$@"
    first=$([ $((i % 2)) -eq 1 ] && echo game || echo bare)
    read -r g b < <(round "$state" "$s" "$first")
    games+=("$g"); bares+=("$b")
  done
  local g b
  g=$(printf '%s\n' "${games[@]}" | median)
  b=$(printf '%s\n' "${bares[@]}" | median)
  awk -v l="$label" -v g="$g" -v b="$b" -v s="$s" -v n="$rounds" 'BEGIN {
    printf "%-44s game %5.2f%%  bare window %5.2f%%", l, g * 100, b * 100
    if (b > 0) printf "  ratio %.2f", g / b
    printf "  (%d s, median of %d)\n", s, n
  }'
}

busy_seconds=$((seconds < 10 ? seconds : 10))
echo "CPU, share of one core (load average $(cut -d' ' -f1 /proc/loadavg) at the start):"
measure "new game" shown "$seconds" new
measure "late game" shown "$seconds" late
measure "busy early game (gold changes every frame)" shown "$busy_seconds" busy 660
measure "late game, minimised (unmapped)" minimised "$seconds" late
measure "late game, covered by another window" covered "$seconds" late
echo "(load average $(cut -d' ' -f1 /proc/loadavg) at the end)"
