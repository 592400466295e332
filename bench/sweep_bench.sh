#!/usr/bin/env bash
# Times the default design sweep of sorvane-batch (one span, 20 to 30 m by 1, 0.8 to
# 1.5 m by 0.05: 165 steps, 330 engine runs) with --dt 0, beside the 330 engine runs
# alone on the same step files (each step's first-pass and second-pass input, one
# folder per run, one process start per run as in the sweep).
# Usage: bench/sweep_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
engine="$build/bin/kavor2"
batch="$build/bin/sorvane-batch"
for p in "$engine" "$batch"; do
  [[ -x "$p" ]] || { echo "build $(basename "$p") first (cmake --build $build)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/sweep-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sweep"
cp "$root/examples/sequencer/1vano/KAVOR.DAT" "$work/sweep/"

# One sweep to get the step files of both passes.
"$batch" --dir "$work/sweep" --engine "$engine" --dt 0 2>/dev/null
n=0
for dat in "$work"/sweep/Secuencia/KVR_*.DAT; do
  n=$((n + 1))
  mkdir -p "$work/runs/$n.2" "$work/runs/$n.1"
  cp "$dat" "$work/runs/$n.2/kavor.dat"
  # The first pass: option 3 and no adopted-force records (lines 17+n and 20+2n of the
  # second pass, n = 1 span).
  sed -e '3s/^4/3/' -e '18d' -e '22d' "$dat" > "$work/runs/$n.1/kavor.dat"
done
echo "$n steps, $((2 * n)) engine runs" >&2

hyperfine -N --warmup 1 --runs 5 \
  -n "sorvane-batch default sweep --dt 0" \
  "bash -c 'cd $work/sweep && exec $batch --engine $engine --dt 0 2>/dev/null'" \
  -n "kavor2 x $((2 * n)) alone" \
  "bash -c 'for d in $work/runs/*; do cd \$d && $engine; done'"
