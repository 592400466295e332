#!/usr/bin/env bash
# The main job: builds the engine and runs it on a bundled example deck in a scratch
# folder, then says where the report is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deck=${1:-ps-three-stage-opt3}
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target kavor2 -j"$(nproc)" >/dev/null
if [[ ! -f "$root/examples/$deck/kavor.dat" ]]; then
  echo "no example deck $deck; the decks are: $(ls "$root/examples" | tr '\n' ' ')" >&2
  exit 2
fi
work=$(mktemp -d /tmp/kavor-demo.XXXXXX)
cp "$root/examples/$deck/kavor.dat" "$work/kavor.dat"
(cd "$work" && "$root/build/bin/kavor2")
echo "deck:   examples/$deck/kavor.dat"
echo "report: $work/kavor.res"
ls "$work"
