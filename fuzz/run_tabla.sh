#!/usr/bin/env bash
# Runs the fuzzer of the sweep's result tables for the given number of seconds from a
# corpus seeded with a design table and a lambda table. The first byte of an input
# chooses the kind (even: Secuencia.txt, odd: Lambda.txt).
# Usage: fuzz/run_tabla.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-30}
corpus="$build/fuzz-corpus-tabla"
mkdir -p "$corpus"
printf '%s\n%s\n%s\n' "0LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf" \
  "20 0,8 31675,71 0 0 0 0 -1 0 163 0 19563,28 18375,06 30652,37 26928,41" \
  "21 0,9 27940,3 -1 0 0 0 0 0 144 0 20426,41 19308,84 26975 23931,1" > "$corpus/secuencia"
printf '%s\n%s\n%s\n' "1LUZ   CANTO   LAMBDA" "20 0,8 0,3123" "20 0,9 -0,01" > "$corpus/lambda"
ASAN_OPTIONS=detect_leaks=1 "$build/bin/fuzz_tabla_resultados" -max_total_time="$seconds" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 8
