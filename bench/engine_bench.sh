#!/usr/bin/env bash
# Times a whole run of kavor2 on a 10-span, 51-section, 9-stage deck (reinforced and
# prestressed with 20 tendon groups) beside the start of a trivial process.
# Usage: bench/engine_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
engine="$build/bin/kavor2"
[[ -x "$engine" ]] || { echo "build kavor2 first (cmake --build $build --target kavor2)" >&2; exit 2; }
work=$(mktemp -d /tmp/kavor-bench.XXXXXX)
python3 "$root/bench/make_decks.py" "$work"
hyperfine -N --warmup 5 --runs 50 \
  -n trivial-process 'true' \
  -n rc-10-spans "bash -c 'cd $work/rc && exec $engine'" \
  -n ps-10-spans-20-groups "bash -c 'cd $work/ps && exec $engine'" \
  -n bash-start "bash -c 'cd $work/rc && exec true'"
