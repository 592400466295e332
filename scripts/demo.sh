#!/usr/bin/env bash
# The main job: builds the engine and runs it on a bundled example deck in a scratch
# folder, then says where the report is and prints the run's summary. Only the engine
# and kavor-resumen are built (no Qt and no test framework needed: `deps.sh motor`
# installs a compiler, make and CMake), in a build folder of their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deck=${1:-ps-three-stage-opt3}
bash "$root/scripts/deps.sh" motor
build="$root/build-demo"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVOR_SEQUENCER=OFF -DKAVOR_VISOR_UI=OFF \
  -DKAVOR_TESTS=OFF >/dev/null
cmake --build "$build" --target kavor2 kavor-resumen -j"$(nproc)" >/dev/null
if [[ ! -f "$root/examples/$deck/kavor.dat" ]]; then
  echo "no hay ningún tablero de ejemplo $deck; los tableros son: $(ls "$root/examples" | tr '\n' ' ')" >&2
  exit 2
fi
work=$(mktemp -d /tmp/kavor-demo.XXXXXX)
cp "$root/examples/$deck/kavor.dat" "$work/kavor.dat"
(cd "$work" && "$build/bin/kavor2")
echo "tablero: examples/$deck/kavor.dat"
echo "informe: $work/kavor.res"
ls "$work"
echo
"$build/bin/kavor-resumen" "$work"
