#!/usr/bin/env bash
# Runs the fuzzer of the deck model and the review for the given number of seconds,
# from a corpus seeded with the bundled example decks, plain and annotated.
# Usage: fuzz/run_deck.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-30}
corpus="$build/fuzz-corpus-deck"
mkdir -p "$corpus"
for deck in "$root"/examples/*/*.dat "$root"/examples/sequencer/*/KAVOR.DAT; do
  cp "$deck" "$corpus/$(basename "$(dirname "$deck")")-$(basename "$deck")"
done
ASAN_OPTIONS=detect_leaks=1 "$build/bin/fuzz_deck" -max_total_time="$seconds" -max_len=20000 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
