#!/usr/bin/env bash
# The package on a machine that has never seen the source: a minimal Debian 12 root made with
# debootstrap from the archive apt already uses, the package installed there with apt, and the
# game run in it as an ordinary user under a virtual X server. It takes a screenshot
# (build/fresh-check/screen.png), ends the game with SIGTERM, checks that the save was written
# and what --version says, and prints how long each step took. Everything it made is unmounted
# and deleted on the way out, whatever happens. Needs root (debootstrap, mount, chroot).
# ./dev fresh-check builds the package first.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=bookworm  # Debian 12
out_dir=build/fresh-check
settle_seconds=4  # how long the game runs, once its window is up, before the screenshot

say() { printf '== %s\n' "$*"; }
fail() {
  printf 'fresh-check FAILED: %s\n' "$*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check needs root: it builds a Debian root with debootstrap, mounts /proc in it and chroots into it."
  exit 1
fi
for tool in debootstrap Xvfb xwdtopnm pnmtopng; do
  if ! command -v "$tool" >/dev/null; then
    echo "fresh-check needs $tool (Debian packages debootstrap, xvfb and netpbm): ./dev fresh-check installs them."
    exit 1
  fi
done
arch=$(dpkg --print-architecture)
deb=$(ls build/package/brassvale_*_"$arch".deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || fail "no package in build/package/; ./dev package makes it"
version=$(dpkg-deb -f "$deb" Version)

# The archive apt is configured with for Debian 12 itself (not its updates or security suites).
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
  awk -v s="$suite" '$2 == s { print $1; exit }')
[ -n "$mirror" ] || fail "apt has no source for Debian's $suite suite to debootstrap from"

tmp=$(mktemp -d /var/tmp/brassvale-fresh.XXXXXX)
root=$tmp/root
game_pid=
xvfb_pid=

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

cleanup() {
  local status=$? t0
  set +e
  t0=$(now)
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # Anything else still running inside the root was started from here (the game's helpers,
  # an install step): end it, so that the mounts can go.
  if [ -d "$root" ]; then
    for proc in /proc/[0-9]*; do
      [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "${proc#/proc/}" 2>/dev/null
    done
  fi
  # Deepest first; a lazy unmount for anything still busy.
  findmnt -rn -o TARGET | grep -F "$tmp/" | sort -r | while read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  if findmnt -rn -o TARGET | grep -qF "$tmp/"; then
    echo "fresh-check: $tmp is still mounted; left in place." >&2
  else
    rm -rf --one-file-system "$tmp"
    echo "  clean-up        $(elapsed "$t0") s (everything unmounted and deleted)"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start=$(now)
mkdir -p "$out_dir"
rm -f "$out_dir"/screen.png "$out_dir"/*.log

say "debootstrap $suite ($mirror) into $root"
t=$(now)
# A second try from scratch when the first fails (a download cut short, say).
for attempt in 1 2; do
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$out_dir/debootstrap.log" 2>&1 && break
  tail -n 20 "$out_dir/debootstrap.log"
  [ "$attempt" -eq 2 ] && fail "debootstrap did not finish"
  echo "debootstrap failed; trying once more."
  findmnt -rn -o TARGET | grep -F "$root/" | sort -r | xargs -r umount -l
  rm -rf --one-file-system "$root"
done
t_debootstrap=$(elapsed "$t")

# What a machine has at boot: /proc, a name server, and no services started by package scripts.
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
# apt in the root reaches the archive as this machine's apt does: through the same proxy, and
# accepting an archive snapshot past its Valid-Until date when this machine's apt does.
{
  for option in Acquire::http::Proxy Acquire::Check-Valid-Until Acquire::Check-Date; do
    value=$(apt-config dump "$option" | awk -v o="$option" '$1 == o { print $2 }')
    [ -n "$value" ] && printf '%s %s\n' "$option" "$value"
  done
  printf 'Acquire::Retries "3";\n'
} >"$root/etc/apt/apt.conf.d/80fresh-check"

say "apt install $(basename "$deb")"
t=$(now)
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
in_root apt-get update -q >"$out_dir/apt.log" 2>&1 ||
  { tail -n 20 "$out_dir/apt.log"; fail "apt-get update failed in the new root"; }
# Without the packages that are only recommended: what the package depends on must be enough.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$deb")" \
  >>"$out_dir/apt.log" 2>&1 || { tail -n 20 "$out_dir/apt.log"; fail "the package did not install"; }
t_install=$(elapsed "$t")
installed=$(grep -oE '[0-9]+ newly installed' "$out_dir/apt.log" | grep -oE '^[0-9]+' || echo "?")
[ -x "$root/usr/games/brassvale" ] || fail "the package installed no /usr/games/brassvale"

in_root useradd --create-home --shell /bin/bash player
# A login session's runtime folder, as a desktop login would make it.
uid=$(in_root id -u player)
install -d -m 0700 -o "$uid" -g "$uid" "$root/run/user/$uid"
player_env=(env -i HOME=/home/player USER=player LOGNAME=player XDG_RUNTIME_DIR="/run/user/$uid"
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8)
as_player() { chroot --userspec=player:player "$root" "${player_env[@]}" "$@"; }

# The X server runs outside the root, so that the root holds only what the package brought in;
# the game reaches it through its abstract socket, which a chroot does not hide.
display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || fail "no free X display number"
mkdir -p "$tmp/fb"
Xvfb ":$display" -screen 0 540x960x24 -fbdir "$tmp/fb" -nolisten tcp >"$out_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start"

save=$root/home/player/.local/share/brassvale/brassvale.json
say "run the game as player on display :$display"
t=$(now)
# Started directly, not through a function: chroot and env hand their process on to the game,
# so that this is the game's own process id.
chroot --userspec=player:player "$root" "${player_env[@]}" DISPLAY=":$display" \
  /usr/games/brassvale >"$out_dir/game.log" 2>&1 &
game_pid=$!
# The game takes over SIGTERM once its window and lifecycle wiring stand (until chroot has
# handed the process on, it is still a copy of this shell, which catches SIGTERM too).
catches_sigterm() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$root/usr/games/brassvale" ] || return 1
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
for _ in $(seq 300); do
  catches_sigterm "$game_pid" && break
  kill -0 "$game_pid" 2>/dev/null || { cat "$out_dir/game.log"; fail "the game ended at start-up"; }
  sleep 0.1
done
catches_sigterm "$game_pid" || { cat "$out_dir/game.log"; fail "the game's window did not come up in 30 s"; }
t_window=$(elapsed "$t")
sleep "$settle_seconds"
xwdtopnm "$tmp/fb/Xvfb_screen0" 2>/dev/null | pnmtopng >"$out_dir/screen.png"

# A second start on the same save hands over to the first and leaves the save alone.
second=$(as_player DISPLAY=":$display" /usr/games/brassvale 2>&1) ||
  fail "a second start ended with status $?: $second"
case "$second" in
  *"already running"*) ;;
  *) fail "a second start did not hand over to the first: $second" ;;
esac
[ ! -e "$save" ] || fail "the save was written before the game was asked to end"

say "SIGTERM"
kill -TERM "$game_pid"
for _ in $(seq 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 15 s of SIGTERM"
status=0
wait "$game_pid" || status=$?
game_pid=
t_game=$(elapsed "$t")
[ "$status" -eq 0 ] || { cat "$out_dir/game.log"; fail "the game ended with status $status"; }
[ -s "$save" ] || fail "no save at ${save#"$root"}"
grep -q '"v"' "$save" || fail "the save holds no version: $(head -c 200 "$save")"
[ ! -e "${save%.json}.lock" ] || fail "the game left its lock file behind"

reported=$(as_player /usr/games/brassvale --version)
[ "$reported" = "Brassvale $version" ] || fail "--version says '$reported', the package is $version"

echo
echo "fresh-check passed: $(basename "$deb") on a new Debian 12 root"
echo "  debootstrap     ${t_debootstrap} s"
echo "  apt install     ${t_install} s ($installed packages)"
echo "  window up       ${t_window} s"
echo "  game run        ${t_game} s (screenshot after ${settle_seconds} s, second start, SIGTERM)"
echo "  total           $(elapsed "$start") s"
echo "  save            ${save#"$root"} ($(stat -c %s "$save") bytes)"
echo "  --version       $reported"
echo "  screenshot      $out_dir/screen.png"
[ -s "$out_dir/game.log" ] && echo "  the game said:" && sed 's/^/    /' "$out_dir/game.log"
exit 0
