#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need on Debian 12, skipping
# what is already there (lld lays the engine's run code out together; without it the engine
# is linked as before). Runs apt-get update at most once. `deps.sh motor` installs only
# what the engine and kavor-resumen need to build (the demo): a compiler, make and CMake.
set -euo pipefail

if [[ ${1:-} == motor ]]; then
  packages=(g++ make cmake)
else
  packages=(g++ make cmake libgtest-dev libgmock-dev clang libclang-rt-14-dev lld qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n hyperfine python3 fonts-dejavu-core poppler-utils desktop-file-utils dpkg-dev file xvfb xauth groff-base)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "faltan paquetes: ${missing[*]} (ejecute este programa como root para instalarlos)" >&2
    exit 1
  fi
  echo "instalando: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
