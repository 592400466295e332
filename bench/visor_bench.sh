#!/usr/bin/env bash
# Times kavor-visor on the bench prestressed deck (ten spans, nine stages, 20 tendon
# groups; a 1 MB report): the whole A4 PDF report (target ≤ 2 s), and the window from
# its start to its first diagram drawn (target ≤ 1 s: kavor-visor-captura opens the
# window on the folder, draws the first diagram of the first stage, grabs it into a PNG
# and ends), beside the start of a trivial process. The run folder holds no
# SECCIONES.TXT: the window's time includes the viewer's own run of kavor2 --completo on
# a private copy of the deck (the values of every section); the same window over a copy
# of the folder with the file written beside it shows what that run costs. Offscreen: no
# display needed.
# Usage: bench/visor_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
for p in kavor2 kavor-visor kavor-visor-captura; do
  [[ -x "$build/bin/$p" ]] || { echo "build $p first (cmake --build $build)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/visor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_decks.py" "$work"
(cd "$work/ps" && "$build/bin/kavor2" >/dev/null)
mkdir -p "$work/ps-completo" && cp "$work/ps/kavor.dat" "$work/ps-completo/"
(cd "$work/ps-completo" && "$build/bin/kavor2" --completo >/dev/null)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
"$build/bin/kavor-visor" --pdf "$work/informe.pdf" "$work/ps"
echo "report: $(stat -c %s "$work/ps/kavor.res") bytes; PDF: $(pdfinfo "$work/informe.pdf" | awk '/^Pages:/ {print $2}') pages"
hyperfine -N --warmup 2 --runs 10 \
  -n trivial-process 'true' \
  -n pdf-report "$build/bin/kavor-visor --pdf $work/informe.pdf $work/ps" \
  -n window-first-diagram "$build/bin/kavor-visor-captura $work/ventana.png $work/ps" \
  -n window-first-diagram-with-file "$build/bin/kavor-visor-captura $work/ventana.png $work/ps-completo"
