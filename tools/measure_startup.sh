#!/usr/bin/env bash
# Start-up time: from the process's start to the first painted frame of its window, under Xvfb
# with no save file, over several runs. The time is counted from the kernel's record of the
# process's start, which is kept in whole clock ticks (10 ms): a run reads up to a tick long.
# usage: tools/measure_startup.sh [runs, default 7]   (BUILD=build/bench by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/measure_lib.sh
runs=${1:-7}
need "$GAME"
start_xvfb

# Other work on the machine stretches every run; the load is printed with the result.
load_before=$(cut -d' ' -f1 /proc/loadavg)
times=()
for _ in $(seq "$runs"); do
  fresh_data_home
  line=$(BRASSVALE_PROBE_STARTUP=1 timeout 20 "$GAME" 2>&1 >/dev/null | grep 'first frame painted' || true)
  rm -rf "$DATA_HOME"
  ms=$(echo "$line" | awk '{print $4}')
  [ -n "$ms" ] || { echo "The game did not report its first frame." >&2; exit 1; }
  times+=("$ms")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
fastest=$(echo "$sorted" | head -1)
echo "Start-up to the first painted frame, $runs runs: median $median ms, fastest $fastest ms" \
  "(runs: ${times[*]}; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after)"
