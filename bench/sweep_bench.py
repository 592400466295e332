#!/usr/bin/env python3
"""The sweep against its targets, as ratios measured in one interleaved run.

The bare runs: the 330 engine runs of the default design sweep of sorvane-batch (one
span, 20 to 30 m by 1, 0.8 to 1.5 m by 0.05: 165 steps; each step's first-pass and
second-pass input, one folder per run), started with no sweep around them, one process
start per run: "solo" one after the other from a shell loop, "solo-N" from as many
threads as there are processors, each starting its next run as soon as its last ends.

1. The default sweep with --jobs = the processors against solo-N: target <= 1.5.
2. --jobs 1 against solo: target <= 1.1.
3. A 10 000-step sweep (100 spans by 100 depths of the same template, --si, 20 000
   engine runs) against solo-N's runs at the same rate, 20 000 / 330 x solo-N: target
   <= 1.5, and its time (target <= 2.5 s on a 15-processor machine of this kind when
   it is quiet); its peak memory <= 200 MB, and its rows on disk while it runs.
4. --jobs = the processors against --jobs 1: target <= 0.3.

The timed commands run in turn, round after round, so that a change in the machine's
load touches them alike; the medians are compared.
Usage: bench/sweep_bench.py [BUILD_DIR] [--rondas N] [--sin-grande]
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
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


def barrido_grande(batch, motor, carpeta, args):
    """The 10 000-step sweep in `carpeta`, its rows counted while it runs; returns
    (seconds, exit status, peak RSS in MB, row counts seen while it ran, rows at the end)."""
    tabla = os.path.join(carpeta, "Secuencia", "Secuencia.txt")
    inicio = time.perf_counter()
    p = subprocess.Popen([batch, "--engine", motor, *args], cwd=carpeta,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    durante = []
    acabado = threading.Event()

    def mirar():
        while not acabado.wait(0.05):
            if os.path.exists(tabla):
                with open(tabla, "rb") as f:
                    durante.append(f.read().count(b"\n") - 1)

    mirando = threading.Thread(target=mirar)
    mirando.start()
    _, estado, uso = os.wait4(p.pid, 0)
    segundos = time.perf_counter() - inicio
    acabado.set()
    mirando.join()
    with open(tabla, "rb") as f:
        filas = f.read().count(b"\n") - 1
    entre = [x for x in durante if 0 < x < filas]
    return segundos, os.waitstatus_to_exitcode(estado), uso.ru_maxrss / 1024.0, entre, filas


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


def cpu():
    """User + system seconds of this process and of every child it has waited for."""
    yo = resource.getrusage(resource.RUSAGE_SELF)
    hijos = resource.getrusage(resource.RUSAGE_CHILDREN)
    return yo.ru_utime + yo.ru_stime + hijos.ru_utime + hijos.ru_stime


def correr_a_la_vez(motor, carpetas, hilos):
    """Runs the engine once in each folder, from `hilos` threads side by side."""
    siguiente = iter(carpetas)
    candado = threading.Lock()
    fallos = []

    def hilo():
        while True:
            with candado:
                d = next(siguiente, None)
            if d is None:
                return
            if subprocess.run([motor], cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
                fallos.append(d)

    todos = [threading.Thread(target=hilo) for _ in range(hilos)]
    for t in todos:
        t.start()
    for t in todos:
        t.join()
    if fallos:
        sys.exit(f"the engine failed in {fallos[0]}")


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
        carpetas = sorted(os.path.join(corridas, d) for d in os.listdir(corridas))
        grande = os.path.join(trabajo, "grande")
        os.makedirs(grande)
        shutil.copy(PLANTILLA, os.path.join(grande, "KAVOR.DAT"))
        args_grande = ["--si", "--luz", "20", "39,8", "0,2", "--h", "0,8", "1,79", "0,01"]
        corridas_grande = 2 * 100 * 100
        tiempos = {"jobs=N": [], "jobs=1": [], "solo": [], "solo-N": []}
        if not o.sin_grande:
            tiempos["grande"] = []
        grande_visto = None
        cpus = {k: [] for k in tiempos}
        for ronda in range(o.rondas):
            for clave in tiempos:
                antes = cpu()
                if clave == "solo":
                    inicio = time.perf_counter()
                    subprocess.run(["bash", "-c", solo], check=True)
                    tiempos[clave].append(time.perf_counter() - inicio)
                elif clave == "solo-N":
                    inicio = time.perf_counter()
                    correr_a_la_vez(motor, carpetas, n)
                    tiempos[clave].append(time.perf_counter() - inicio)
                elif clave == "grande":
                    s, estado, pico, entre, filas = barrido_grande(batch, motor, grande, args_grande)
                    if estado != 0:
                        sys.exit(f"the 10 000-step sweep ended with status {estado}")
                    tiempos[clave].append(s)
                    if grande_visto is None or pico > grande_visto[0]:
                        grande_visto = (pico, entre, filas)
                else:
                    trabajos = str(n) if clave == "jobs=N" else "1"
                    s, estado, _ = barrido(batch, motor, carpeta, "--jobs", trabajos)
                    if estado != 0:
                        sys.exit(f"the sweep {clave} ended with status {estado}")
                    tiempos[clave].append(s)
                cpus[clave].append(cpu() - antes)
        m = {k: statistics.median(v) for k, v in tiempos.items()}
        print(f"{pasos} steps, {2 * pasos} engine runs, {o.rondas} interleaved rounds, {n} processors")
        c = {k: statistics.median(v) for k, v in cpus.items()}
        for k, v in tiempos.items():
            print(f"  {k:7s} median {m[k]:.3f} s   (min {min(v):.3f}, max {max(v):.3f}; "
                  f"user + system {c[k]:.3f} s)")

        def linea(texto, r, objetivo):
            print(f"  {texto:38s} = {r:.3f}   (target <= {objetivo}) {'ok' if r <= objetivo else 'MISSED'}")

        linea(f"--jobs {n} / {2 * pasos} runs from {n} threads", m["jobs=N"] / m["solo-N"], 1.5)
        linea(f"--jobs 1 / {2 * pasos} runs one after another", m["jobs=1"] / m["solo"], 1.1)
        if "grande" in m:
            desnudas = m["solo-N"] * corridas_grande / (2 * pasos)
            linea(f"10 000 steps / {corridas_grande} runs at solo-N's rate", m["grande"] / desnudas, 1.5)
            print(f"  10 000 steps in {m['grande']:.2f} s (target <= 2.5 s on a quiet 15-processor machine); "
                  f"{corridas_grande} bare runs at solo-N's rate: {desnudas:.2f} s")
        linea(f"--jobs {n} / --jobs 1", m["jobs=N"] / m["jobs=1"], 0.3)
        print(f"  (user + system time, which a busy machine touches less: --jobs {n} / solo-N "
              f"{c['jobs=N'] / c['solo-N']:.3f}, --jobs 1 / solo {c['jobs=1'] / c['solo']:.3f}"
              + (f", 10 000 steps / {corridas_grande} runs at solo-N's rate "
                 f"{c['grande'] / (c['solo-N'] * corridas_grande / (2 * pasos)):.3f}" if "grande" in c else "")
              + ")")
        if grande_visto is not None:
            pico, entre, filas = grande_visto
            print(f"  10 000-step sweep: {filas} rows, peak memory {pico:.0f} MB (target <= 200) "
                  f"{'ok' if pico <= 200 else 'MISSED'}; rows on disk while it ran: "
                  f"{entre[:3]}{'...' if len(entre) > 3 else ''} ({'streamed' if entre else 'NOT SEEN'})")
        print(f"  (solo-N / solo = {m['solo-N'] / m['solo']:.3f}: what the machine gives side by side now; "
              f"cat /proc/loadavg: {open('/proc/loadavg').read().strip()})")
    finally:
        shutil.rmtree(trabajo, ignore_errors=True)


if __name__ == "__main__":
    main()
