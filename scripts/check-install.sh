#!/usr/bin/env bash
# Checks what a build installs and packages, never touching the system: installs BUILD
# into a scratch DESTDIR and checks the tree, runs --version of every installed program
# with no display, validates the desktop entries and the man pages, makes the Debian
# package with cpack and checks its fields, its files and the programs it extracts to.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d /tmp/kavor-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

# The programs this build made (kavor-visor, kavor-resumen and kavor-revisar where their targets exist).
programs=()
for p in kavor2 Sorvane sorvane-batch kavor-visor kavor-resumen kavor-revisar; do
  [[ -x "$build/bin/$p" ]] && programs+=("$p")
done
[[ " ${programs[*]} " == *" kavor2 "* ]] || fail "the build has no kavor2"

echo "-- install into a DESTDIR (prefix /usr)"
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /usr >/dev/null
tree="$scratch/dest/usr"
expected=(share/kavor2/plantillas/1vano/KAVOR.DAT share/kavor2/plantillas/2vanos/KAVOR.DAT
          share/kavor2/plantillas/3vanos/KAVOR.DAT)
for deck in "$root"/examples/*/; do
  deck=$(basename "$deck")
  [[ $deck == sequencer ]] || expected+=("share/kavor2/ejemplos/$deck/kavor.dat")
  [[ ! -f "$root/examples/$deck/kavor-anotado.dat" ]] || expected+=("share/kavor2/ejemplos/$deck/kavor-anotado.dat")
done
for guide in "$root"/docs/*.md; do expected+=("share/doc/kavor2/$(basename "$guide")"); done
for p in "${programs[@]}"; do expected+=("bin/$p" "share/man/man1/$p.1"); done
# The charts module of sorvane-batch, where the build has it.
[[ -f "$build/lib/sorvane/graficos.so" ]] && expected+=(lib/sorvane/graficos.so)
desktops=()
[[ -x "$build/bin/Sorvane" ]] && desktops+=(sorvane.desktop)
[[ -x "$build/bin/kavor-visor" ]] && desktops+=(kavor-visor.desktop)
for d in "${desktops[@]}"; do expected+=("share/applications/$d"); done
((${#desktops[@]} == 0)) || expected+=(share/icons/hicolor/scalable/apps/kavor2.svg)
for f in "${expected[@]}"; do [[ -f "$tree/$f" ]] || fail "not installed: $f"; done
# Nothing else: no test program, no stray file.
extra=$(cd "$tree" && find . -type f | sed 's|^\./||' | sort | comm -13 <(printf '%s\n' "${expected[@]}" | sort) - |
        grep -v '^share/doc/kavor2/.*\.png$' || true)
[[ -z $extra ]] || fail "installed but not expected: $extra"
echo "   ${#expected[@]} files where they belong"

# Each program's first line is "NAME VERSION", with no display and no platform chosen.
run_versions() {
  local bin=$1
  for p in "${programs[@]}"; do
    local first
    first=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$p" --version | head -n 1)
    [[ $first == "$p $version" ]] || fail "$bin/$p --version printed \"$first\""
  done
}
run_versions "$tree/bin"
echo "   --version: ${programs[*]}"

echo "-- desktop entries and man pages"
# Every entry and page of packaging/, also those of programs this build lacks.
for d in "$root"/packaging/*.desktop; do desktop-file-validate "$d"; done
for page in "$root"/packaging/man/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done
echo "   $(ls "$root"/packaging/*.desktop | wc -l) entries valid, $(ls "$root"/packaging/man/*.1 | wc -l) pages clean"

echo "-- Debian package"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$build/paquetes/kavor2_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no package $deb"
info=$(dpkg-deb -I "$deb")
for field in "Package: kavor2" "Version: $version" "Maintainer: " "Description: " "qt6-translations-l10n" "libc6"; do
  grep -qF -- "$field" <<<"$info" || fail "dpkg-deb -I lacks \"$field\""
done
if [[ -x "$build/bin/Sorvane" ]]; then
  grep -q 'Depends:.*libqt6widgets6' <<<"$info" || fail "no Qt Widgets dependency"
fi
grep '^ Depends:' <<<"$info"
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -qF -- "./usr/$f" <<<"$listing" || fail "the package lacks /usr/$f"
done
dpkg-deb -x "$deb" "$scratch/extracted"
run_versions "$scratch/extracted/usr/bin"
echo "   $(basename "$deb"): $(wc -l <<<"$listing") entries; extracted programs run"

# The packaged sorvane-batch finds its charts module: a two-step sweep with charts, with
# the packaged engine and template, no display.
if [[ -f "$build/lib/sorvane/graficos.so" ]]; then
  usr="$scratch/extracted/usr" sweep="$scratch/barrido"
  mkdir -p "$sweep" && mkdir -m 700 "$scratch/runtime"
  cp "$usr/share/kavor2/plantillas/1vano/KAVOR.DAT" "$sweep/"
  (cd "$sweep" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$scratch/config" \
     XDG_RUNTIME_DIR="$scratch/runtime" "$usr/bin/sorvane-batch" --engine "$usr/bin/kavor2" \
     --luz 20 20 1 --h 0,8 0,85 0,05 --graficos graficos >"$scratch/barrido.log" 2>&1) ||
    { cat "$scratch/barrido.log" >&2; fail "the packaged sorvane-batch failed its sweep with charts"; }
  for chart in panc cordones mapa margen; do
    [[ -s "$sweep/graficos/$chart.png" && -s "$sweep/graficos/$chart.svg" ]] ||
      fail "the packaged sorvane-batch drew no $chart chart"
  done
  echo "   the packaged sorvane-batch draws its charts through lib/sorvane/graficos.so"
fi
