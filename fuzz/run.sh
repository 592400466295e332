#!/usr/bin/env bash
# Runs the engine fuzzer for the given number of seconds from a corpus seeded with the
# bundled example decks. Usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-30}
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
for deck in "$root"/examples/*/kavor.dat; do
  cp "$deck" "$corpus/$(basename "$(dirname "$deck")").dat"
done
ASAN_OPTIONS=detect_leaks=1 "$build/bin/fuzz_engine" -max_total_time="$seconds" -max_len=20000 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
