# Shared helpers of tools/measure_*.sh: a private virtual X server, a fresh data directory and
# CPU and memory readings from /proc. Sourced, not run.

BUILD=${BUILD:-build/bench}
GAME=${GAME:-$BUILD/brassvale}
BARE=${BARE:-$BUILD/tools/bare_window}
TICKS=$(getconf CLK_TCK)
declare -a MEASURE_PIDS=()

need() {  # need <file>...
  for f in "$@"; do
    if [ ! -x "$f" ]; then
      echo "Missing $f; build it first (BUILD=$BUILD)." >&2
      exit 1
    fi
  done
}

start_xvfb() {  # a virtual X server on a free display, portrait like a phone
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)." >&2; exit 1; }
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  DISPLAY=:$(tr -d '\n' <"$fdfile")
  export DISPLAY
  rm -f "$fdfile"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

fresh_data_home() {  # data and settings of its own, so no save or window place of the player's is touched
  DATA_HOME=$(mktemp -d)
  export XDG_DATA_HOME=$DATA_HOME
  export XDG_CONFIG_HOME=$DATA_HOME/config
}

launch() {  # launch <program> [args]: starts it in the background, sets LAUNCHED
  "$@" >/dev/null 2>&1 &
  LAUNCHED=$!
  MEASURE_PIDS+=("$LAUNCHED")
}

stop_pid() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {
  for p in "${MEASURE_PIDS[@]}"; do stop_pid "$p"; done
  [ -n "${XVFB_PID:-}" ] && stop_pid "$XVFB_PID"
  [ -n "${DATA_HOME:-}" ] && rm -rf "$DATA_HOME"
  return 0
}
trap cleanup EXIT

cpu_ticks() {  # user + system clock ticks of a process so far
  # Fields after the command name's closing parenthesis: utime and stime are the 12th and 13th.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

now_s() { date +%s.%N; }

cpu_share() {  # cpu_share <pid> <seconds>: share of one core over that time, e.g. 0.031
  local t0 c0 t1 c1
  t0=$(now_s); c0=$(cpu_ticks "$1")
  sleep "$2"
  t1=$(now_s); c1=$(cpu_ticks "$1")
  awk -v c="$((c1 - c0))" -v hz="$TICKS" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')" \
    'BEGIN{printf "%.4f", c / hz / t}'
}

rss_mb() {  # resident memory of a process in MB
  awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"
}

window_of() {  # window_of <pid>: waits for the process's window and prints its id
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1) && [ -n "$id" ] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
