#!/usr/bin/env python3
"""What kavor-visor and kavor-resumen write, with real processes on a fresh run folder:
an output that is one of the inputs (by its file: another path, a link, "..", a hard
link, standard output opened on it) is refused with exit 2 and nothing touched; a link
at the output's name is replaced, never written through; a write that fails (a folder
in the way, a missing folder, a file-size limit standing for a full disk, /dev/full)
gives exit 1, a Spanish message naming the file and the system's reason, no new file
and no scratch file left, and a file that was there before stays as it was; a FIFO as
the report does not hang them.

Usage: salidas_test.py KAVOR_VISOR KAVOR_RESUMEN KAVOR2 EXAMPLES_DIR"""
import hashlib
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

visor, resumen, kavor2, examples = sys.argv[1:5]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FALLO:", what, file=sys.stderr)


def digest(path):
    if os.path.islink(path):
        return "link:" + os.readlink(path)
    if os.path.isdir(path):
        return "dir:" + ",".join(sorted(os.listdir(path)))
    if not os.path.isfile(path):
        return "special"
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


work = tempfile.mkdtemp(prefix="kavor-salidas.")
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
env["HOME"] = work
env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
env["LC_ALL"] = "C.UTF-8"

base = os.path.join(work, "base")
os.makedirs(base)
shutil.copy(os.path.join(examples, "ps-two-span", "kavor.dat"), base)
subprocess.run([kavor2], cwd=base, capture_output=True, timeout=120, check=True)


def fresh(name):
    """A copy of the run folder, with a folder `sub` and a file `fuera/victima` outside it."""
    d = os.path.join(work, name)
    shutil.copytree(base, os.path.join(d, "run"))
    os.makedirs(os.path.join(d, "run", "sub"))
    os.makedirs(os.path.join(d, "fuera"))
    with open(os.path.join(d, "fuera", "victima"), "w") as f:
        f.write("no se toca\n")
    return d


def limit_file_size():
    # Stands for a full disk without root: a write past 20 KB fails with EFBIG.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))


# name, program and arguments ({d} the case's folder, {r} its run folder), preparation,
# how standard output is opened (None, or (path, mode)), file-size limit, expected
# status, parts of the message, the output that must exist afterwards as a regular file
# (or None).
R = "{r}"
cases = [
    ("--pdf sobre el informe", [visor, "--pdf", R + "/kavor.res", R], None, None, False, 2,
     ["kavor.res", "uno de los archivos que se leen"], None),
    ("--pdf sobre el informe por ..", [visor, "--pdf", R + "/sub/../kavor.res", R], None, None, False, 2,
     ["uno de los archivos que se leen"], None),
    ("--pdf a un enlace al informe", [visor, "--pdf", "{d}/memoria.pdf", R],
     lambda d, r: os.symlink(r + "/kavor.res", d + "/memoria.pdf"), None, False, 2,
     ["uno de los archivos que se leen"], None),
    ("--json sobre una tabla", [visor, "--json", R + "/GEOM.TXT", R], None, None, False, 2,
     ["GEOM.TXT", "uno de los archivos que se leen"], None),
    ("--json a un enlace duro de una tabla", [visor, "--json", "{d}/duro.json", R],
     lambda d, r: os.link(r + "/MOMENTAC.TXT", d + "/duro.json"), None, False, 2,
     ["uno de los archivos que se leen"], None),
    ("--json - añadido al informe", [visor, "--json", "-", R], None, (R + "/kavor.res", "ab"), False, 2,
     ["salida estándar", "uno de los archivos que se leen"], None),
    ("kavor-resumen añadido a FALLO.TXT", [resumen, R], None, (R + "/FALLO.TXT", "ab"), False, 2,
     ["salida estándar", "uno de los archivos que se leen"], None),
    ("--json a un enlace que sale de la carpeta", [visor, "--json", "{d}/enlace.json", R],
     lambda d, r: os.symlink(d + "/fuera/victima", d + "/enlace.json"), None, False, 0, [], "{d}/enlace.json"),
    ("--pdf a un enlace colgante", [visor, "--pdf", "{d}/colgante.pdf", R],
     lambda d, r: os.symlink(d + "/fuera/nueva.pdf", d + "/colgante.pdf"), None, False, 0, [], "{d}/colgante.pdf"),
    ("--json en una carpeta que no existe", [visor, "--json", "{d}/no/x.json", R], None, None, False, 1,
     ["no se puede escribir", "x.json", "no existe el archivo o la carpeta"], None),
    ("--json con una carpeta en su lugar", [visor, "--json", "{d}/fuera", R], None, None, False, 1,
     ["no se puede escribir", "fuera", "es una carpeta"], None),
    ("--pdf con una carpeta en su lugar", [visor, "--pdf", "{d}/fuera", R], None, None, False, 1,
     ["no se puede escribir", "fuera", "es una carpeta"], None),
    ("--pdf con el disco lleno", [visor, "--pdf", "{d}/fuera/victima", R], None, None, True, 1,
     ["no se puede escribir", "victima", "demasiado grande"], None),
    ("--json con el disco lleno", [visor, "--json", "{d}/fuera/victima", R], None, None, True, 1,
     ["no se puede escribir", "victima", "demasiado grande"], None),
    ("--json - a /dev/full", [visor, "--json", "-", R], None, ("/dev/full", "wb"), False, 1,
     ["salida estándar", "no queda espacio"], None),
    ("kavor-resumen a /dev/full", [resumen, R], None, ("/dev/full", "wb"), False, 1,
     ["salida estándar", "no queda espacio"], None),
    ("--json con una FIFO por informe", [visor, "--json", "{d}/x.json", R],
     lambda d, r: os.remove(r + "/kavor.res") or os.mkfifo(r + "/kavor.res"), None, False, 1,
     ["kavor.res", "es una FIFO"], None),
    ("kavor-resumen con una FIFO por informe", [resumen, R],
     lambda d, r: os.remove(r + "/kavor.res") or os.mkfifo(r + "/kavor.res"), None, False, 1,
     ["kavor.res", "es una FIFO"], None),
]

for k, (name, argv, prepare, stdout, limited, status, parts, made) in enumerate(cases):
    d = fresh(f"caso{k}")
    r = os.path.join(d, "run")
    if prepare:
        prepare(d, r)
    args = [a.replace("{d}", d).replace("{r}", r) for a in argv]
    made = made.replace("{d}", d) if made else None
    # Every file there before, as it was; the output is compared only where it must not change.
    before = {}
    for root, dirs, files in os.walk(d):
        for n in dirs + files:
            p = os.path.join(root, n)
            before[p] = digest(p)
    out = open(stdout[0].replace("{r}", r), stdout[1]) if stdout else subprocess.PIPE
    try:
        p = subprocess.run(args, env=env, stdout=out, stderr=subprocess.PIPE, timeout=60,
                           preexec_fn=limit_file_size if limited else None)
    except subprocess.TimeoutExpired:
        check(False, f"{name}: no termina")
        continue
    finally:
        if stdout:
            out.close()
    err = p.stderr.decode("utf-8", "replace")
    check(p.returncode == status, f"{name}: estado {p.returncode}, se esperaba {status} ({err[-300:]!r})")
    for part in parts:
        check(part in err, f"{name}: el mensaje dice {part!r} ({err[-300:]!r})")
    after = {}
    for root, dirs, files in os.walk(d):
        for n in dirs + files:
            q = os.path.join(root, n)
            after[q] = digest(q)
    for q, h in before.items():
        if q == made:
            continue
        check(after.get(q) == h, f"{name}: {os.path.relpath(q, d)} queda como estaba")
    new = sorted(os.path.relpath(q, d) for q in after if q not in before and q != made)
    check(new == [], f"{name}: nada nuevo en la carpeta ({new})")
    if made:
        check(os.path.isfile(made) and not os.path.islink(made) and os.path.getsize(made) > 0,
              f"{name}: {os.path.basename(made)} es ahora un archivo regular con la salida")
    check(not os.path.exists(os.path.join(d, "fuera", "nueva.pdf")), f"{name}: el destino del enlace colgante no se crea")

shutil.rmtree(work, ignore_errors=True)
if failures:
    print(f"{len(failures)} fallos", file=sys.stderr)
    sys.exit(1)
print(f"{len(cases)} casos correctos")
