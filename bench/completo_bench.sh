#!/usr/bin/env bash
# kavor2 --completo (which writes SECCIONES.TXT, the results of every stage slot at
# every control section) against kavor2 without it, on the two benchmark decks (ten
# spans, 51 control sections, nine stages; reinforced, and prestressed with 20 tendon
# groups). The two run in the deck's folder in rounds that alternate them (hyperfine,
# both commands in every round); the ratio of each round's median wall times gives the
# figure, as the median over the rounds ("cpu": the same with user + system time).
# Target on the prestressed deck: <= 1.5.
# Usage: bench/completo_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-7}
engine="$build/bin/kavor2"
[[ -x "$engine" ]] || { echo "build kavor2 first (cmake --build $build --target kavor2)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 2; }
work=$(mktemp -d /tmp/kavor-completo-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_decks.py" "$work/decks"

printf '%-6s %12s %12s %10s %7s %7s %7s\n' deck "plain ms" "completo ms" "file KB" ratio cpu target
for name in rc ps; do
  run="$work/decks/$name"
  for k in $(seq "$rounds"); do
    (cd "$run" && hyperfine -N --warmup 3 --runs 30 --export-json "$work/$name-r$k.json" \
      -n plain "$engine" -n completo "$engine --completo" >/dev/null 2>&1)
  done
  size=$(( $(stat -c %s "$run/SECCIONES.TXT") / 1024 ))
  read -r plain full wall cpu < <(python3 "$root/bench/interleaved_ratio.py" plain completo "$work/$name"-r*.json)
  target=-; [[ $name == ps ]] && target=1.5
  awk -v n="$name" -v p="$plain" -v f="$full" -v s="$size" -v w="$wall" -v c="$cpu" -v t="$target" \
    'BEGIN { printf "%-6s %12.3f %12.3f %10d %7.2f %7.2f %7s\n", n, p * 1e3, f * 1e3, s, w, c, t }'
done
