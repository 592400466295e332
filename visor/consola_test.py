#!/usr/bin/env python3
"""kavor-visor's console modes on every bundled example deck, with no display and no
QT_QPA_PLATFORM: the PDF report (pages and text read back with pdfinfo and pdftotext),
the JSON (parsed back and checked against the rows of MOMENTAC.TXT, read here on their
own), the exit statuses and the help.

Usage: consola_test.py KAVOR_VISOR KAVOR2 EXAMPLES_DIR"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

visor, kavor2, examples = sys.argv[1:4]
failures = []
checks = 0


def check(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FALLO:", what, file=sys.stderr)


def run(args, env):
    return subprocess.run(args, env=env, capture_output=True, timeout=120)


def momentac_rows(path):
    """The rows of MOMENTAC.TXT: the lines after the column heading, seven values
    after span and section."""
    rows, started = [], False
    with open(path, encoding="cp1252") as f:
        for line in f:
            if line.startswith("Vano,"):
                started = True
                continue
            fields = line.split()
            if started and len(fields) == 9:
                rows.append([int(fields[0]), int(fields[1])] + [float(v) for v in fields[2:]])
    return rows


def coloured_pixels(pdf, page):
    """The pixels of a page rendered at 30 dpi whose red, green and blue differ."""
    ppm = subprocess.run(["pdftoppm", "-f", str(page), "-l", str(page), "-r", "30", pdf], capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6, width, height, maximum, then one blank and the pixels
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    pixels = ppm[pos + 1:]
    return sum(1 for k in range(0, len(pixels) - 2, 3) if max(pixels[k:k + 3]) - min(pixels[k:k + 3]) > 40)


work = tempfile.mkdtemp(prefix="kavor-visor-consola.")
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
env["HOME"] = work
env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
decks = sorted(d for d in os.listdir(examples) if os.path.isfile(os.path.join(examples, d, "kavor.dat")))
check(len(decks) >= 5, "hay ejemplos")
for deck in decks:
    folder = os.path.join(work, deck)
    os.makedirs(folder)
    shutil.copy(os.path.join(examples, deck, "kavor.dat"), folder)
    subprocess.run([kavor2], cwd=folder, capture_output=True, timeout=120)
    report = open(os.path.join(folder, "kavor.res"), encoding="cp1252").read()
    netapas = int(re.search(r"NUM\. ETAPAS CONSTRUCTIVAS\s+(\d+)", report).group(1))
    stages = 0 if "CARACTERISTICAS DE LOS MATERIALES" not in report else netapas + 1

    pdf = os.path.join(work, deck + ".pdf")
    r = run([visor, "--pdf", pdf, folder], env)
    check(r.returncode == 0, f"{deck}: --pdf termina con 0 ({r.returncode}, {r.stderr[-300:]!r})")
    check(b"QStandardPaths" not in r.stderr, f"{deck}: --pdf sin avisos de Qt")
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    check(abs(float(size.group(1)) - 595.3) < 1.5 and abs(float(size.group(2)) - 841.9) < 1.5, f"{deck}: A4 ({size.group(0)})")
    # cover, summary, then one part per stage at least
    check(pages >= 2 + stages, f"{deck}: {pages} páginas para {stages} etapas")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True).stdout.decode("utf-8")
    text = unicodedata.normalize("NFKC", text)
    title = report.split("\n")[2].strip()
    for expected in ["Memoria de cálculo", title, "Resumen", "Datos generales", f"Página 1 de {pages}",
                     f"Página {pages} de {pages}"]:
        check(expected in text, f"{deck}: el PDF contiene {expected!r}")
    check(len(re.findall(r"Página \d+ de \d+", text)) == pages, f"{deck}: cada página numerada")
    # The cover holds the drawing of the deck from its kavor.dat, in colour (the text of
    # the pages is black on white).
    check(coloured_pixels(pdf, 1) > 1000, f"{deck}: el dibujo del tablero en la portada")
    for n in range(1, netapas + 1) if stages else []:
        check(f"Etapa {n}" in text, f"{deck}: el PDF tiene la etapa {n}")
    if stages:
        check("Situación final" in text, f"{deck}: el PDF tiene la situación final")
    # Every stress check of the report, with its verdict.
    over_tension = report.count("TRACCION EN LOS SIGUIENTES PUNTOS")
    over_compression = report.count("COMPRESION EN LOS SIGUIENTES PUNTOS")
    check(text.count("Tracción ") >= over_tension and text.count("Compresión ") >= over_compression,
          f"{deck}: cada comprobación de tensiones en el resumen")
    if "HIPOTESIS DE CARGA" in report and "TENSION " in report.split("SIGUIENTES PUNTOS")[-1]:
        check("No cumple" in text, f"{deck}: un veredicto 'No cumple'")
    # One convention for what users read: decimal commas, no kp/mm², deflections in mm.
    point = re.search(r"\d\.\d", text)
    check(point is None, f"{deck}: ningún número con punto decimal ({point and text[point.start() - 40:point.end() + 40]!r})")
    check("kp/mm" not in text, f"{deck}: sin kp/mm²")
    if not stages and "OPCION DE CALCULO" in report:
        check("Opción de cálculo 1: el programa lee" in " ".join(text.split()), f"{deck}: el PDF dice qué calcula la opción 1")
    if "DEFORMADA DE LA ESTRUCTURA" in report:
        check("Deformada de la estructura (mm, hacia arriba +)" in text, f"{deck}: flechas en mm")

    for target in ("-", os.path.join(work, deck + ".json")):
        r = run([visor, "--json", target, folder], env)
        check(r.returncode == 0, f"{deck}: --json {target} termina con 0 ({r.returncode})")
        data = json.loads(r.stdout if target == "-" else open(target, encoding="utf-8").read())
        check(data["titulo"] == title, f"{deck}: titulo {data['titulo']!r}")
        check(len(data["etapas"]) == stages, f"{deck}: {len(data['etapas'])} etapas en el JSON")
        check([e["etapa"] for e in data["etapas"]] == list(range(1, stages + 1)), f"{deck}: etapas numeradas")
        for e in data["etapas"]:
            for f in e["fallos"]:
                check(f["tipo"] in ("traccion", "compresion"), f"{deck}: tipo de fallo")
                check(all(k in f for k in ("hipotesis", "vano", "seccion", "tension", "fibra", "plazo", "limite")),
                      f"{deck}: campos de un fallo")
        table = os.path.join(folder, "MOMENTAC.TXT")
        if os.path.exists(table):
            rows = momentac_rows(table)
            check(len(rows) > 0 and len(rows) == len(data["momentac"]), f"{deck}: filas de MOMENTAC.TXT")
            keys = ["PP", "CM", "T", "SC+", "SC-", "Carro+", "Carro-"]
            for row, obj in zip(rows, data["momentac"]):
                check([obj["vano"], obj["seccion"]] + [obj[k] for k in keys] == row, f"{deck}: fila {row[:2]} de MOMENTAC.TXT")
        else:
            check(data["momentac"] == [], f"{deck}: momentac vacío sin MOMENTAC.TXT")

# The governing service moment of the summary is the largest at every section, not at
# the report's every fifth one: read here from the engine's own SECCIONES.TXT (the
# two-span deck's 701 T·m at section 9, beside the 660 T·m printed at section 11).
full = os.path.join(work, "completo")
os.makedirs(full)
shutil.copy(os.path.join(examples, "ps-two-span", "kavor.dat"), full)
subprocess.run([kavor2, "--completo"], cwd=full, capture_output=True, timeout=120)
with open(os.path.join(full, "SECCIONES.TXT"), encoding="cp1252") as f:
    header = f.readline().split()
    rows = [line.split() for line in f if line.strip()]
largest = max(float(r[i]) for r in rows for i, name in enumerate(header)
              if re.fullmatch(r"MH?\d", name) and r[i] != "-")
text = unicodedata.normalize("NFKC", subprocess.run(["pdftotext", "-layout", os.path.join(work, "ps-two-span.pdf"), "-"],
                                                   capture_output=True).stdout.decode("utf-8"))
expected = f"{largest:.2f}".replace(".", ",")
check(re.search(r"Momento en servicio máximo\s+" + re.escape(expected) + " T·m", text) is not None,
      f"ps-two-span: el momento máximo del resumen es {expected} T·m")

# The PDF in kN, kN·m and MPa: the demo deck's adopted force 911,834 T is 8942,04 kN and
# its long-term compression limit 2400 T/m² is 23,5360 MPa; nothing is left in T.
folder = os.path.join(work, "ps-three-stage-opt3")
pdf = os.path.join(work, "si.pdf")
r = run([visor, "--unidades", "si", "--pdf", pdf, folder], env)
check(r.returncode == 0, f"--unidades si --pdf termina con 0 ({r.returncode})")
text = unicodedata.normalize("NFKC", subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True).stdout.decode("utf-8"))
for expected in ["Fuerza en anclajes (kN)", "8942,04", "Límite largo plazo (MPa)", "-23,5360", "kN·m", "Tensión inicial (MPa)"]:
    check(expected in text, f"--unidades si: el PDF contiene {expected!r}")
check(re.search(r"\(T\)|T·m|T/m²", text) is None, "--unidades si: nada en T")
for args in (["--unidades", "kN", "--pdf", pdf, folder], ["--unidades", "si", "--json", "-", folder], ["--unidades", "si", folder]):
    check(run([visor] + args, env).returncode == 2, f"kavor-visor {' '.join(args[:3])}: estado 2")

# A report cut short (at ten places of the two-span deck's report, tables gone): the
# PDF and the JSON are still written from what was read, the problems go to standard
# error, nothing crashes.
source = open(os.path.join(work, "ps-two-span", "kavor.res"), "rb").read()
for k in range(1, 11):
    cut = os.path.join(work, f"cortado{k}")
    os.makedirs(cut)
    with open(os.path.join(cut, "kavor.res"), "wb") as f:
        f.write(source[: len(source) * k // 11])
    for args in (["--pdf", os.path.join(cut, "m.pdf"), cut], ["--json", os.path.join(cut, "m.json"), cut]):
        r = run([visor] + args, env)
        check(r.returncode == 0, f"informe cortado {k}/11: {args[0]} termina con 0 ({r.returncode})")
        check(b"aviso" in r.stderr, f"informe cortado {k}/11: {args[0]} avisa")
    check(os.path.getsize(os.path.join(cut, "m.pdf")) > 0, f"informe cortado {k}/11: PDF escrito")
    json.load(open(os.path.join(cut, "m.json"), encoding="utf-8"))

# Exit statuses: no report 1, usage 2; help and version 0.
empty = os.path.join(work, "vacia")
os.makedirs(empty)
for args, status in [(["--pdf", os.path.join(work, "x.pdf"), empty], 1), (["--json", "-", empty], 1),
                     (["--pdf", os.path.join(work, "x.pdf"), os.path.join(work, "no-existe")], 1),
                     (["--pdf"], 2), (["--json", "-"], 2), (["--pdf", "-", empty], 2), (["--otra"], 2),
                     (["a", "b"], 2), (["--help"], 0), (["--version"], 0)]:
    r = run([visor] + args, env)
    check(r.returncode == status, f"kavor-visor {' '.join(args)}: estado {r.returncode}, se esperaba {status}")
check(not os.path.exists(os.path.join(work, "x.pdf")), "sin informe no se escribe el PDF")
r = run([visor, "--version"], env)
check(r.stdout.decode().splitlines()[0] == "kavor-visor 1.0.0", "la versión")
r = run([visor, "--help"], env)
check(r.stdout.decode().startswith("Uso: kavor-visor") and "--pdf" in r.stdout.decode(), "la ayuda en español")

shutil.rmtree(work)
if failures:
    print(f"{len(failures)} comprobaciones fallaron", file=sys.stderr)
    sys.exit(1)
print(f"kavor-visor: {checks} comprobaciones correctas en {len(decks)} ejemplos")
