#!/usr/bin/env bash
# Every program answers --help and --version and refuses any other option: for each
# program given (by its path), with no display and no platform chosen, in an empty
# folder, --help prints its use ("Uso: ...") and --version "<name> VERSION", both with
# exit 0; an unknown option, long or short, ends with exit 2 and a message on stderr;
# and none of them leaves a file behind.
# Usage: scripts/check-options.sh VERSION PROGRAM...
set -uo pipefail
version=$1
shift
scratch=$(mktemp -d /tmp/kavor-opciones.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fallos=0
falla() {
  echo "check-options: $*" >&2
  fallos=$((fallos + 1))
}
for programa in "$@"; do
  programa=$(realpath "$programa")
  nombre=$(basename "$programa")
  carpeta="$scratch/$nombre"
  mkdir -p "$carpeta/config" "$carpeta/run"
  chmod 700 "$carpeta/run"
  corre() {
    (cd "$carpeta" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$carpeta/config" \
      XDG_RUNTIME_DIR="$carpeta/run" timeout 20 "$programa" "$@" >"$scratch/out" 2>"$scratch/err")
  }
  corre --help
  estado=$?
  [[ $estado -eq 0 ]] || falla "$nombre --help: exit $estado"
  grep -q '^Uso:' "$scratch/out" || falla "$nombre --help: no line 'Uso: ...' on stdout"
  corre --version
  estado=$?
  [[ $estado -eq 0 ]] || falla "$nombre --version: exit $estado"
  [[ "$(cat "$scratch/out")" == "$nombre $version" ]] ||
    falla "$nombre --version printed '$(head -c 200 "$scratch/out")', not '$nombre $version'"
  for opcion in --no-existe -x; do
    corre "$opcion"
    estado=$?
    [[ $estado -eq 2 ]] || falla "$nombre $opcion: exit $estado, not 2"
    [[ -s "$scratch/err" ]] || falla "$nombre $opcion: no message on stderr"
  done
  dejado=$(cd "$carpeta" && find . -mindepth 1 -not -path './config*' -not -path './run*')
  [[ -z "$dejado" ]] || falla "$nombre left files behind: $dejado"
done
[[ $fallos -eq 0 ]] || exit 1
echo "check-options: $# programs answer --help and --version and refuse unknown options"
