#!/usr/bin/env python3
"""How kavor-visor's time and memory grow with the size of the report it reads.

A run of a bundled example deck gives a report; the report repeated 10 and 160 times
(as a report saved twice into one file, or a damaged one, can be) is read by
`kavor-visor --pdf` and `kavor-visor --json`, the two sizes in turn (interleaved, so
that the machine's load falls on both alike). Printed: the median time and the peak
memory of each, and the ratio of the times of 160 and 10 copies. A reading that grows
with the square of the report gave 16^2 = 256 here; one in proportion to it at most 16.
The reader takes one run per report, so the copies after the first cost only their
reading into lines: the ratio stays far below 16.

Usage: bench/visor_crecimiento.py [BUILD_DIR] [RUNS]"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
visor = os.path.join(build, "bin", "kavor-visor")
kavor2 = os.path.join(build, "bin", "kavor2")
for p in (visor, kavor2):
    if not os.access(p, os.X_OK):
        sys.exit(f"build {os.path.basename(p)} first (cmake --build {build})")

work = tempfile.mkdtemp(prefix="visor-crecimiento.")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work, HOME=work)
try:
    base = os.path.join(work, "base")
    os.makedirs(base)
    shutil.copy(os.path.join(root, "examples", "ps-two-span", "kavor.dat"), base)
    subprocess.run([kavor2], cwd=base, check=True, capture_output=True)
    report = open(os.path.join(base, "kavor.res"), "rb").read()
    folders = {}
    for copies in (10, 160):
        d = os.path.join(work, f"x{copies}")
        shutil.copytree(base, d)
        with open(os.path.join(d, "kavor.res"), "wb") as f:
            f.write(report * copies)
        folders[copies] = d

    def once(mode, copies):
        out = os.path.join(work, f"salida-{copies}.{mode}")
        start = time.perf_counter()
        p = subprocess.Popen([visor, "--" + mode, out, folders[copies]], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"kavor-visor --{mode} on {copies} copies failed")
        return elapsed, usage.ru_maxrss / 1024.0

    print(f"report: {len(report)} bytes; copies 10 and 160: {10 * len(report)} and {160 * len(report)} bytes")
    for mode in ("pdf", "json"):
        times = {10: [], 160: []}
        memory = {10: 0.0, 160: 0.0}
        once(mode, 10)  # warm-up: fonts and caches
        for _ in range(runs):
            for copies in (10, 160):
                t, m = once(mode, copies)
                times[copies].append(t)
                memory[copies] = max(memory[copies], m)
        t10, t160 = statistics.median(times[10]), statistics.median(times[160])
        print(f"--{mode}: 10 copies {t10:.3f} s, {memory[10]:.0f} MB; 160 copies {t160:.3f} s, {memory[160]:.0f} MB; "
              f"ratio {t160 / t10:.2f} (proportional: at most 16; square: 256)")
finally:
    shutil.rmtree(work, ignore_errors=True)
