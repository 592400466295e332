#!/usr/bin/env bash
# Renders Sorvane's sweep window, caught during a design sweep of the bundled one-span
# template, into docs/sorvane-sweep.png, the menu into docs/sorvane-menu.png and the charts window of
# a default sweep into docs/sorvane-graficos.png. Needs no display: the windows are drawn on Qt's
# offscreen platform. BUILD (default build-screenshot) is the build folder to use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-screenshot}
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
build=$(cd "$build" && pwd)
cmake --build "$build" --target kavor2 sorvane-batch sorvane-screenshot kavor-visor kavor-visor-captura -j"$(nproc)" >/dev/null
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" "$root/docs/sorvane-sweep.png" \
  "$build/bin/kavor2" "$root/examples/sequencer/1vano/KAVOR.DAT"
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" --menu "$root/docs/sorvane-menu.png"
# The charts window of the default design sweep of the one-span template.
work=$(mktemp -d)
cp "$root/examples/sequencer/1vano/KAVOR.DAT" "$work/"
"$build/bin/sorvane-batch" --dir "$work" --engine "$build/bin/kavor2" --dt 0 >/dev/null 2>&1
QT_QPA_PLATFORM=offscreen "$build/bin/sorvane-screenshot" --graficos "$root/docs/sorvane-graficos.png" "$work/Secuencia"
rm -rf "$work"
# kavor-visor on the two-span demo deck: the window on the fibre stresses of stage 1 and
# the first page of stage 1 in the PDF report.
run=$(mktemp -d /tmp/kavor-visor-captura.XXXXXX)
cp "$root/examples/ps-two-span/kavor.dat" "$run/"
(cd "$run" && "$build/bin/kavor2" >/dev/null)
QT_QPA_PLATFORM=offscreen "$build/bin/kavor-visor-captura" "$root/docs/kavor-visor.png" "$run" 1 12
"$build/bin/kavor-visor" --pdf "$run/memoria.pdf" "$run"
pdftoppm -r 70 -png -f 4 -l 4 -singlefile "$run/memoria.pdf" "$root/docs/kavor-visor-informe"
rm -rf "$run"
echo "written: docs/sorvane-sweep.png, docs/sorvane-menu.png, docs/sorvane-graficos.png, docs/kavor-visor.png and docs/kavor-visor-informe.png"
