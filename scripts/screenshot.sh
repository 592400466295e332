#!/usr/bin/env bash
# Renders Sorvane's sweep window, caught during a design sweep of the bundled one-span
# template, into docs/sorvane-sweep.png, and the menu into docs/sorvane-menu.png. Needs no display: the windows are drawn on Qt's
# offscreen platform. BUILD (default build-screenshot) is the build folder to use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-screenshot}
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kavor2 sorvane-batch sorvane-screenshot -j"$(nproc)" >/dev/null
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" "$root/docs/sorvane-sweep.png" \
  "$build/bin/kavor2" "$root/examples/sequencer/1vano/KAVOR.DAT"
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" --menu "$root/docs/sorvane-menu.png"
# The charts window of the default design sweep of the one-span template.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/sequencer/1vano/KAVOR.DAT" "$work/"
"$build/bin/sorvane-batch" --dir "$work" --engine "$build/bin/kavor2" --dt 0 >/dev/null 2>&1
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" --graficos "$root/docs/sorvane-graficos.png" "$work/Secuencia"
echo "written: docs/sorvane-sweep.png, docs/sorvane-menu.png and docs/sorvane-graficos.png"
