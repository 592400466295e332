#!/usr/bin/env bash
# Runs the fuzzer of the results model for the given number of seconds, from a corpus
# seeded with the reports and tables (SECCIONES.TXT among them) of fresh runs of the
# bundled example decks.
# Usage: fuzz/run_modelo.sh BUILD_DIR SECONDS [KAVOR2]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
engine=${3:-$build/bin/kavor2}
corpus="$build/fuzz-corpus-modelo"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deck in "$root"/examples/*/kavor.dat; do
  name=$(basename "$(dirname "$deck")")
  mkdir -p "$work/$name"
  cp "$deck" "$work/$name/kavor.dat"
  (cd "$work/$name" && "$engine" --completo >/dev/null 2>&1) || true  # SECCIONES.TXT too
  for f in "$work/$name"/*; do
    [[ "$(basename "$f")" == kavor.dat ]] || cp "$f" "$corpus/$name-$(basename "$f")"
  done
done
ASAN_OPTIONS=detect_leaks=1 "$build/bin/fuzz_modelo" -max_total_time="$seconds" -max_len=120000 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
