#!/usr/bin/env bash
# Builds and runs every test: a normal build with all tests (engine, sequencer
# library, console front end and windows); what it installs and packages (into scratch
# folders only); every command of the README and the guides; a second build of the
# engine and the sequencer library under AddressSanitizer and UBSan; a short fuzz run.
# Every build treats compiler warnings as errors (KAVOR_WERROR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/deps.sh"

echo "== build and test"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOR_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== install, desktop entries, man pages and the Debian package"
bash "$root/scripts/check-install.sh" "$root/build"

echo "== the commands of the README and the guides, as written"
bash "$root/scripts/check-docs.sh"

echo "== sanitizer build and test"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKAVOR_WERROR=ON -DKAVOR_SANITIZE=ON -DKAVOR_SEQUENCER_UI=OFF -DKAVOR_VISOR_UI=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== fuzz (short run)"
if [[ -f "$root/fuzz/CMakeLists.txt" ]]; then
  cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOR_WERROR=ON \
    -DKAVOR_FUZZ=ON -DKAVOR_SEQUENCER=OFF -DKAVOR_VISOR_UI=OFF >/dev/null
  cmake --build "$root/build-fuzz" --target fuzz_engine fuzz_tabla_resultados fuzz_modelo fuzz_deck kavor2 -j"$jobs"
  bash "$root/fuzz/run.sh" "$root/build-fuzz" 30
  bash "$root/fuzz/run_tabla.sh" "$root/build-fuzz" 15
  bash "$root/fuzz/run_modelo.sh" "$root/build-fuzz" 20
  bash "$root/fuzz/run_deck.sh" "$root/build-fuzz" 20
fi
echo "== all tests passed"
