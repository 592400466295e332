#!/usr/bin/env python3
"""The sweep against its targets, as ratios measured in one interleaved run.

1. The default design sweep of sorvane-batch (one span, 20 to 30 m by 1, 0.8 to 1.5 m by
   0.05: 165 steps, 330 engine runs) with --jobs = the processors, against --jobs 1:
   target ratio <= 0.3.
2. --jobs 1 against the same 330 engine runs alone (each step's first-pass and
   second-pass input, one folder per run, one process start per run from a shell loop):
   target ratio <= 1.15.
3. A 10 000-step sweep (100 spans by 100 depths of the one-span bench template, --si):
   peak memory of sorvane-batch <= 200 MB, and its rows on disk while it runs.

The three timed commands of part 1 and 2 run in turn, round after round, so that a
change in the machine's load touches them alike; the medians are compared.
Usage: bench/sweep_bench.py [BUILD_DIR] [--rondas N] [--sin-grande]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLANTILLA = os.path.join(RAIZ, "examples", "sequencer", "1vano", "KAVOR.DAT")


def procesadores():
    return len(os.sched_getaffinity(0))


def barrido(batch, motor, carpeta, *args, env=None):
    """Runs sorvane-batch in `carpeta`; returns (seconds, exit status, peak RSS in MB)."""
    inicio = time.perf_counter()
    p = subprocess.Popen([batch, "--engine", motor, *args], cwd=carpeta,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, estado, uso = os.wait4(p.pid, 0)
    segundos = time.perf_counter() - inicio
    p.returncode = os.waitstatus_to_exitcode(estado)
    return segundos, p.returncode, uso.ru_maxrss / 1024.0


def preparar_corridas(batch, motor, trabajo):
    """The 330 engine inputs of the default sweep, one folder each."""
    semilla = os.path.join(trabajo, "semilla")
    os.makedirs(semilla)
    shutil.copy(PLANTILLA, os.path.join(semilla, "KAVOR.DAT"))
    _, estado, _ = barrido(batch, motor, semilla, "--jobs", str(procesadores()))
    if estado != 0:
        sys.exit(f"the seed sweep ended with status {estado}")
    corridas = os.path.join(trabajo, "corridas")
    n = 0
    secuencia = os.path.join(semilla, "Secuencia")
    for nombre in sorted(os.listdir(secuencia)):
        if not re.fullmatch(r"KVR_\d+x\d+\.DAT", nombre):
            continue
        with open(os.path.join(secuencia, nombre)) as f:
            segunda = f.read().split("\n")
        # The first pass: option 3 and no adopted-force records (lines 17 + n and
        # 20 + 2n of the one-span second pass).
        primera = list(segunda)
        primera[2] = "3" + primera[2][1:]
        del primera[21]
        del primera[17]
        for k, texto in ((1, primera), (2, segunda)):
            d = os.path.join(corridas, f"{n:04d}.{k}")
            os.makedirs(d)
            with open(os.path.join(d, "kavor.dat"), "w") as f:
                f.write("\n".join(texto))
        n += 1
    return corridas, n


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("build", nargs="?", default=os.path.join(RAIZ, "build"))
    a.add_argument("--rondas", type=int, default=7)
    a.add_argument("--sin-grande", action="store_true", help="without the 10 000-step sweep")
    o = a.parse_args()
    o.build = os.path.abspath(o.build)
    motor = os.path.join(o.build, "bin", "kavor2")
    batch = os.path.join(o.build, "bin", "sorvane-batch")
    for p in (motor, batch):
        if not os.access(p, os.X_OK):
            sys.exit(f"build {os.path.basename(p)} first (cmake --build {o.build})")

    trabajo = tempfile.mkdtemp(prefix="sweep-bench.")
    try:
        corridas, pasos = preparar_corridas(batch, motor, trabajo)
        solo = f"for d in {corridas}/*; do cd $d && {motor} || exit 1; done"
        carpeta = os.path.join(trabajo, "barrido")
        os.makedirs(carpeta)
        shutil.copy(PLANTILLA, os.path.join(carpeta, "KAVOR.DAT"))
        n = procesadores()
        # The same runs alone, N at a time: what side-by-side runs can gain on this
        # machine now, for the reading of the first ratio.
        solo_n = (f"ls -d {corridas}/* | xargs -P {procesadores()} -n 1 "
                  f"sh -c 'cd \"$1\" && exec {motor}' _")
        tiempos = {"jobs=N": [], "jobs=1": [], "solo": [], "solo-N": []}
        for ronda in range(o.rondas):
            for clave in tiempos:
                if clave.startswith("solo"):
                    inicio = time.perf_counter()
                    subprocess.run(["bash", "-c", solo if clave == "solo" else solo_n], check=True)
                    tiempos[clave].append(time.perf_counter() - inicio)
                else:
                    trabajos = str(n) if clave == "jobs=N" else "1"
                    s, estado, _ = barrido(batch, motor, carpeta, "--jobs", trabajos)
                    if estado != 0:
                        sys.exit(f"the sweep {clave} ended with status {estado}")
                    tiempos[clave].append(s)
        m = {k: statistics.median(v) for k, v in tiempos.items()}
        print(f"{pasos} steps, {2 * pasos} engine runs, {o.rondas} interleaved rounds, {n} processors")
        for k, v in tiempos.items():
            print(f"  {k:7s} median {m[k]:.3f} s   (min {min(v):.3f}, max {max(v):.3f})")
        r1 = m["jobs=N"] / m["jobs=1"]
        r2 = m["jobs=1"] / m["solo"]
        print(f"  --jobs {n} / --jobs 1            = {r1:.3f}   (target <= 0.30) {'ok' if r1 <= 0.3 else 'MISSED'}")
        print(f"  --jobs 1 / {2 * pasos} runs alone     = {r2:.3f}   (target <= 1.15) {'ok' if r2 <= 1.15 else 'MISSED'}")
        print(f"  (the runs alone, {n} at a time / one at a time = {m['solo-N'] / m['solo']:.3f}: "
              f"what the machine gives side by side now; cat /proc/loadavg: {open('/proc/loadavg').read().strip()})")

        if not o.sin_grande:
            grande = os.path.join(trabajo, "grande")
            os.makedirs(grande)
            shutil.copy(PLANTILLA, os.path.join(grande, "KAVOR.DAT"))
            args = [batch, "--engine", motor, "--si", "--luz", "20", "39,8", "0,2", "--h", "0,8", "1,79", "0,01"]
            tabla = os.path.join(grande, "Secuencia", "Secuencia.txt")
            inicio = time.perf_counter()
            p = subprocess.Popen(args, cwd=grande, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            durante = []
            while True:
                pid, estado, uso = os.wait4(p.pid, os.WNOHANG)
                if pid != 0:
                    break
                time.sleep(0.5)
                if os.path.exists(tabla):
                    with open(tabla, "rb") as f:
                        durante.append(f.read().count(b"\n") - 1)
            segundos = time.perf_counter() - inicio
            p.returncode = os.waitstatus_to_exitcode(estado)
            pico = uso.ru_maxrss / 1024.0
            with open(tabla, "rb") as f:
                filas = f.read().count(b"\n") - 1
            entre = [x for x in durante if 0 < x < filas]
            print(f"10 000-step sweep: status {p.returncode}, {filas} rows in {segundos:.1f} s, "
                  f"peak memory {pico:.0f} MB (target <= 200) {'ok' if pico <= 200 else 'MISSED'}; "
                  f"rows on disk while it ran: {entre[:3]}{'...' if len(entre) > 3 else ''} "
                  f"({'streamed' if entre else 'NOT SEEN'})")
    finally:
        shutil.rmtree(trabajo, ignore_errors=True)


if __name__ == "__main__":
    main()
