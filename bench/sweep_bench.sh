#!/usr/bin/env bash
# The sweep's benchmark: bench/sweep_bench.py (see its heading for what it measures).
# Usage: bench/sweep_bench.sh [BUILD_DIR] [--rondas N] [--sin-grande]
exec python3 "$(dirname "$0")/sweep_bench.py" "$@"
