#!/usr/bin/env bash
# The engine against its I/O floor: for the two benchmark decks (ten spans, 51
# control sections, nine stages; reinforced, and prestressed with 20 tendon groups) and
# the small example decks, kavor2 beside a program that only reads kavor.dat and writes
# the same bytes to the same files (bench/make_floor.py builds one per deck from the
# engine's own output). The two run in the deck's folder, in rounds that alternate them
# (hyperfine, both commands in every round); the ratio of each round's median wall
# times gives the figure, as the median over the rounds ("cpu": the same with user +
# system time, which suffers less from a busy machine). Targets: bench decks <= 2,
# small decks <= 1.5.
# Usage: bench/engine_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-7}
engine="$build/bin/kavor2"
[[ -x "$engine" ]] || { echo "build kavor2 first (cmake --build $build --target kavor2)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 2; }
work=$(mktemp -d /tmp/kavor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_decks.py" "$work/decks"
decks=(bench:rc bench:ps)
for d in "$root"/examples/*/kavor.dat; do decks+=("small:$(basename "$(dirname "$d")")"); done

printf '%-22s %-6s %10s %10s %7s %7s %7s\n' deck kind "kavor2 ms" "floor ms" ratio "cpu" target
for entry in "${decks[@]}"; do
  kind=${entry%%:*} name=${entry#*:}
  src="$work/decks/$name/kavor.dat"
  [[ $kind == small ]] && src="$root/examples/$name/kavor.dat"
  ref="$work/$name/ref" run="$work/$name/run"
  mkdir -p "$ref" "$run"
  cp "$src" "$ref/kavor.dat"
  cp "$src" "$run/kavor.dat"
  (cd "$ref" && "$engine" >/dev/null 2>&1) || true
  python3 "$root/bench/make_floor.py" "$ref" "$work/$name/floor.cpp"
  # Linked as kavor2 is (statically), so that the floor starts as cheaply as it does.
  c++ -std=c++20 -O2 -static "$work/$name/floor.cpp" -o "$work/$name/floor"
  for k in $(seq "$rounds"); do
    (cd "$run" && hyperfine -N --warmup 3 --runs 30 --export-json "$work/$name/r$k.json" \
      -n kavor2 "$engine" -n floor "$work/$name/floor" >/dev/null 2>&1)
  done
  # The floor wrote what the engine writes: the same files, byte for byte.
  for f in "$ref"/*; do cmp -s "$f" "$run/$(basename "$f")" || { echo "$name: $(basename "$f") differs" >&2; exit 1; }; done
  read -r flo eng wall cpu < <(python3 "$root/bench/interleaved_ratio.py" floor kavor2 "$work/$name"/r*.json)
  target=1.5; [[ $kind == bench ]] && target=2.0
  awk -v n="$name" -v k="$kind" -v e="$eng" -v f="$flo" -v w="$wall" -v c="$cpu" -v t="$target" \
    'BEGIN { printf "%-22s %-6s %10.3f %10.3f %7.2f %7.2f %7.1f\n", n, k, e * 1e3, f * 1e3, w, c, t }'
done
