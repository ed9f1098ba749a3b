#!/usr/bin/env bash
# Builds the Debian package into build/package/ (a Release build with Debian's hardening flags)
# and checks it with lintian, desktop-file-validate and appstreamcli; any finding fails.
# With --no-checks it only builds the package.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
checks=1
[ "${1:-}" = "--no-checks" ] && checks=0

# Every hardening feature Debian has: stack protector, fortified functions, format checks,
# read-only relocations bound at start-up, and a position-independent program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package -j "$jobs"
rm -f build/package/brassvale_*.deb
(cd build/package && cpack -G DEB >cpack.log 2>&1) || { cat build/package/cpack.log; exit 1; }
deb=$(ls build/package/brassvale_*.deb)
echo "Package: $deb"
[ "$checks" -eq 1 ] || exit 0

findings=0
report() {  # report <tool> <output>: any line it printed is a finding
  if [ -n "$2" ]; then
    echo "$1:"
    echo "$2" | sed 's/^/  /'
    findings=$((findings + 1))
  else
    echo "$1: clean"
  fi
}

# lintian's notice that it runs as root is about this machine, not the package.
report "lintian -I -E --pedantic" "$(lintian -I -E --pedantic --tag-display-limit 0 "$deb" 2>&1 |
  grep -v '^running with root privileges is not recommended!$' || true)"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
report "desktop-file-validate" \
  "$(desktop-file-validate "$tree"/usr/share/applications/*.desktop 2>&1)"
# The metainfo alone, and with the desktop entry and icons it names, pedantic hints included but
# one: the id's capital letter, kept because the desktop entry, the icons and the window's
# desktop name all share the one id.
appstream() {  # appstream <verb> <path>
  appstreamcli "$1" --no-net --pedantic --no-color "$2" 2>&1 |
    grep -v -e '^✔ Validation was successful' -e 'cid-contains-uppercase-letter' |
    grep -v -x -e '' -e '[^ ]*\.metainfo\.xml' || true
}
report "appstreamcli validate" "$(appstream validate "$tree"/usr/share/metainfo/*.xml)"
report "appstreamcli validate-tree" "$(appstream validate-tree "$tree")"

if [ "$findings" -ne 0 ]; then
  echo "The package has findings from $findings check(s)."
  exit 1
fi
echo "The package passes every check."
