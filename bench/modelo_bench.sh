#!/usr/bin/env bash
# Times the results model of the prestressed bench deck (10 spans, 51 sections, 9
# stages, 20 tendon groups: a report of about 1 MB and its tables): kavor-resumen reads
# the whole folder into the model and prints its summary; beside it, the same program
# started for --version only (the cost of a start) and a trivial process.
# Usage: bench/modelo_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
engine="$build/bin/kavor2"
resumen="$build/bin/kavor-resumen"
for p in "$engine" "$resumen"; do
  [[ -x "$p" ]] || { echo "build $(basename "$p") first (cmake --build $build --target kavor2 kavor-resumen)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/kavor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_decks.py" "$work"
(cd "$work/ps" && "$engine")
echo "report: $(stat -c %s "$work/ps/kavor.res") bytes, $(wc -l <"$work/ps/kavor.res") lines"
"$resumen" "$work/ps" >/dev/null
hyperfine -N --warmup 5 --runs 50 \
  -n trivial-process 'true' \
  -n resumen-start "$resumen --version" \
  -n model-of-ps-10-spans "$resumen $work/ps"
