#!/usr/bin/env bash
# Instructions per frame on the main thread, counted by callgrind, of the game in a real window
# under Xvfb beside the bare window (tools/bare_window), in one run. The game is measured on
# three holds (made by tools/make_save): a new game, a late game, and a busy early game whose
# gold readout changes every frame; each left alone, then with the anvil tapped (by xdotool).
# Instruction counts do not depend on the machine's load, so readings of two builds compare.
#
# Frames under callgrind come far slower than the display's, so each is given a 60th of a second
# of game time (BRASSVALE_FRAME_SECONDS), as at 60 frames a second: what the game does five
# times a second then costs as much per frame as it would for real. The taps are paced by the
# frames the game ran while left alone, to come about once in four frames (15 taps a second at
# 60 frames a second); the taps a frame that were taken are printed with the reading.
# usage: tools/measure_frames.sh [seconds per reading, default 8]   (BUILD=build/bench by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/measure_lib.sh
seconds=${1:-8}
MAKE_SAVE=${MAKE_SAVE:-$BUILD/tools/make_save}
need "$GAME" "$BARE" "$MAKE_SAVE"
for tool in valgrind callgrind_control xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done
start_xvfb
export BRASSVALE_FRAME_SECONDS=0.0166667
out=$(mktemp -d)
trap 'cleanup; rm -rf "$out"' EXIT

# The main thread's instructions in a dump, the frames it ran and the taps it took.
totals_of() {  # totals_of <dump file>: prints "instructions frames taps"
  awk '
    /^(summary|totals):/ { if (!ir) ir = $2 }
    /^cfn=/ { callee = $0 }
    /^calls=/ {
      split($0, c, /[= ]/)
      if (callee ~ /FrameLoop::on_timeout\(\)/) frames += c[2]
      if (callee ~ /brassvale::Game::tap\(\)/) taps += c[2]
      callee = ""
    }
    END { printf "%d %d %d\n", ir, frames, taps }' "$1"
}

# The dump of the main thread for a dump number (callgrind names it <base>.<n>-01).
dump_file() { ls "$1".$2-01 2>/dev/null || ls "$1".$2 2>/dev/null; }

tap_for() {  # tap_for <window> <seconds> <seconds between taps>: presses the anvil
  local end=$(($(date +%s) + $2))
  while [ "$(date +%s)" -lt "$end" ]; do
    # Two spots 40 pixels apart, so that Qt takes no press for a double click.
    for x in 250 290; do
      xdotool mousemove --window "$1" "$x" 265 click 1
      sleep "$3"
    done
  done
}

measure() {  # measure <name> <tap: yes|no> <program>: sets READ_<name>
  local name=$1 tap=$2
  shift 2
  local base=$out/$name.cg
  launch valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
    --compress-strings=no --compress-pos=no --callgrind-out-file="$base" "$@"
  local pid=$LAUNCHED win
  win=$(window_of "$pid") || { echo "$name: no window appeared." >&2; exit 1; }
  sleep 2
  callgrind_control -i on "$pid" >/dev/null 2>&1
  sleep 2  # every cached look used once with the instrumentation on
  callgrind_control -z "$pid" >/dev/null 2>&1
  sleep "$seconds"
  callgrind_control -d alone "$pid" >/dev/null 2>&1
  local alone tapping="0 0 0"
  alone=$(totals_of "$(dump_file "$base" 1)")
  if [ "$tap" = yes ]; then
    callgrind_control -z "$pid" >/dev/null 2>&1
    # Four frames' time at the pace the game kept while left alone.
    local every
    every=$(echo "$alone" | awk -v s="$seconds" '{ e = $2 > 0 ? 4 * s / $2 : 0.25; print (e < 0.1 ? 0.1 : e) }')
    tap_for "$win" "$seconds" "$every"
    callgrind_control -d tapping "$pid" >/dev/null 2>&1
    tapping=$(totals_of "$(dump_file "$base" 2)")
  fi
  stop_pid "$pid"
  printf -v "READ_$name" '%s %s' "$alone" "$tapping"
}

hold() {  # hold <name> [make_save arguments]: a fresh data directory with that save in it
  fresh_data_home
  "$MAKE_SAVE" "${@:2}" >/dev/null
}

startup() {  # startup <program>: main-thread instructions to the first frame, and of the whole run
  # The whole run (until the probe's quit has torn the program down) is the figure the game's
  # goal was set on; the part up to the probe's report of the first frame leaves the teardown out,
  # which for the bare window is about half of its run (Qt reads the font configuration then).
  local base=$out/start.cg.$RANDOM
  fresh_data_home
  BRASSVALE_PROBE_STARTUP=1 timeout 300 valgrind --tool=callgrind --separate-threads=yes \
    --dump-before='brassvale::StartupProbe::report*' \
    --callgrind-out-file="$base" "$1" >/dev/null 2>&1 || true
  rm -rf "$DATA_HOME"
  local first whole
  first=$(totals_of "$(dump_file "$base" 1)" | awk '{print $1}')
  whole=$(awk '/^(summary|totals):/ && !seen[FILENAME]++ { s += $2 } END { print s }' \
    "$(dump_file "$base" 1)" "$(ls "$base"-01 2>/dev/null || ls "$base")")
  echo "${first:-0} ${whole:-0}"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
# Start-up first: the program ends once its first frame is painted (BRASSVALE_PROBE_STARTUP).
START_bare_both=$(startup "$BARE")
START_game_both=$(startup "$GAME")
measure bare no "$BARE"
hold new new && measure new yes "$GAME"
hold late late && measure late yes "$GAME"
# 660 gold a second, 11 a frame: the readout (in steps of 10 up to 10,000) changes every frame
# for the first 800 frames, far more than callgrind runs here.
hold busy busy 660 && measure busy yes "$GAME"

read -r START_game_first START_game <<<"$START_game_both"
read -r START_bare_first START_bare <<<"$START_bare_both"
awk -v g="$START_game" -v b="$START_bare" -v gf="$START_game_first" -v bf="$START_bare_first" 'BEGIN {
  printf "Instructions before the first frame (main thread, new game), whole run to the quit: game %.0f M, bare window %.0f M", g / 1e6, b / 1e6
  if (b > 0) printf " (%.1f x bare)", g / b
  printf "\n  up to the first frame only, without the teardown: game %.0f M, bare window %.0f M", gf / 1e6, bf / 1e6
  if (bf > 0) printf " (%.1f x bare)", gf / bf
  printf "\n"
}'
echo "Instructions per frame on the main thread (callgrind; $seconds s a reading;" \
  "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after)"
# shellcheck disable=SC2154
printf '%s\n' "bare $READ_bare" "new $READ_new" "late $READ_late" "busy $READ_busy" | awk '
  function k(v) { return sprintf("%.0f k", v / 1000) }
  function x(v) { return bare > 0 ? sprintf(" (%.1f x bare)", v / bare) : "" }
  $1 == "bare" { bare = $3 > 0 ? $2 / $3 : 0 }
  {
    name[NR] = $1; alone[NR] = $3 > 0 ? $2 / $3 : 0; frames[NR] = $3
    tf[NR] = $6; tapping[NR] = $6 > 0 ? $5 / $6 : 0; taps[NR] = $7
  }
  END {
    label["bare"] = "bare window"; label["new"] = "new game"; label["late"] = "late game"
    label["busy"] = "busy early game (gold changes every frame)"
    for (i = 1; i <= NR; i++) {
      printf "%-44s left alone %7s%s  [%d frames]\n", label[name[i]], k(alone[i]),
        name[i] == "bare" ? "" : x(alone[i]), frames[i]
      if (tf[i] > 0)
        printf "%-44s tapping    %7s%s  [%d frames, %.2f taps a frame]\n", "", k(tapping[i]),
          x(tapping[i]), tf[i], taps[i] / tf[i]
    }
  }'
