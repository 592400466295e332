#!/usr/bin/env bash
# Runs every command of README.md and docs/*.md as written: each `sh` block of a file, in
# order, in one shell, each block starting in the repository folder, with a scratch home
# folder (so ~/... stays in it, and the settings too). Window programs (Sorvane, kavor-visor
# without --pdf, --json, --help or --version) run under `xvfb-run -a`: they must open and
# still be running after a few seconds, and are then ended. Blocks marked `sh manual`
# (installing into the system) and calls of scripts/test.sh (this test's caller) are
# left out. Needs the build folder BUILD (default build/) made by scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d /tmp/kavor-docs.XXXXXX)
# What the commands leave at the top of the repository (a PDF, a JSON file) goes again.
before=$(ls -A "$root")
cleanup() {
  rm -rf "$scratch"
  for f in $(ls -A "$root"); do
    grep -qxF -- "$f" <<<"$before" || rm -rf -- "${root:?}/$f"
  done
}
trap cleanup EXIT

# One shell script per document.
python3 - "$root" "$scratch" <<'PY'
import pathlib, re, shlex, sys
root, scratch = map(pathlib.Path, sys.argv[1:3])
# A window program is called by its path: ".../bin/Sorvane" (a target name is no call).
window = re.compile(r'(\S*/(?:Sorvane|kavor-visor)"?)(?=\s|$)')
for doc in [root / "README.md", *sorted((root / "docs").glob("*.md"))]:
    lines, block, skip = [], None, False
    for n, line in enumerate(doc.read_text(encoding="utf-8").splitlines(), 1):
        fence = re.match(r"^```(.*)$", line)
        if fence and block is None:
            info = fence.group(1).split()
            block, skip = (info[:1] == ["sh"]), "manual" in info
            # Every block starts in the repository folder, as a reader would run it;
            # what the blocks set (repo=...) carries over to the next ones.
            if block and not skip:
                lines.append(f"cd {shlex.quote(str(root))}")
            continue
        if fence:
            block = None
            continue
        if not block or skip or not line.strip() or "scripts/test.sh" in line:
            continue
        command = line
        if window.search(line) and not re.search(r"--(pdf|json|help|version)\b", line):
            command = window.sub(r"ventana \1", line, count=1)
        lines.append(f"echo {shlex.quote(f'{doc.name}:{n}: {line}')}")
        lines.append(command)
    name = doc.relative_to(root).as_posix().replace("/", "_")
    (scratch / f"{name}.sh").write_text("\n".join(lines) + "\n", encoding="utf-8")
PY

# A window program opens on a virtual display and is still running 4 s later.
ventana() {
  xvfb-run -a bash -c '"$@" >/dev/null 2>&1 & p=$!; sleep 4
    if kill -0 $p 2>/dev/null; then kill $p; wait $p 2>/dev/null || true; exit 0; fi
    wait $p; echo "check-docs: $1 ended before its window was up (status $?)" >&2; exit 1' ventana "$@"
}
export -f ventana

for script in "$scratch"/*.sh; do
  doc=$(basename "$script" .sh)
  home="$scratch/home-$doc"
  mkdir -p "$home"
  echo "-- $doc"
  (cd "$root" && HOME="$home" XDG_CONFIG_HOME="$home/.config" bash -euo pipefail "$script") \
    >"$scratch/$doc.log" 2>&1 || { tail -n 30 "$scratch/$doc.log" >&2; echo "check-docs: a command of $doc failed" >&2; exit 1; }
  echo "   commands run: $(grep -c '^[A-Za-z_/.-]*\.md:[0-9]*: ' "$scratch/$doc.log" || true)"
done
