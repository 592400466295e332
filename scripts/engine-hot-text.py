#!/usr/bin/env python3
"""Writes engine/driver/hot_text.ld: the code that a run of kavor2 executes, gathered at
the start of the program's text in one output section.

A run touches a few hundred functions of the engine, the C++ library and the C library,
spread over the whole text of the static program: every 64 KB of text a run touches
costs it a page fault. Gathered, they take a few such windows instead of all of them.

The functions are those that runs of the example decks and the benchmark decks execute
(under callgrind), hottest first; the multi-architecture string functions are taken in
the variants this kind of machine chooses too (callgrind's emulated processor chooses
others). Each function is found in the link map of a kavor2 built before (the map is
written beside it at every link) and named in the script by its input section: its own
section for code compiled with one section per function, the section of its archive
member otherwise. A function that is not found is left where it is; a stale list costs
speed, never correctness.

Usage: scripts/engine-hot-text.py BUILD_DIR   (after a build of kavor2 in BUILD_DIR)"""
import bisect
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1])
engine = os.path.join(build, "bin", "kavor2")
link_map = os.path.join(build, "engine", "kavor2.map")
out_path = os.path.join(root, "engine", "driver", "hot_text.ld")


def decks(work):
    """The deck files to run: every example, and the two benchmark decks."""
    subprocess.run([sys.executable, os.path.join(root, "bench", "make_decks.py"), os.path.join(work, "bench")],
                   check=True)
    found = [os.path.join(root, "examples", d, "kavor.dat") for d in sorted(os.listdir(os.path.join(root, "examples")))]
    found += [os.path.join(work, "bench", d, "kavor.dat") for d in sorted(os.listdir(os.path.join(work, "bench")))]
    return [d for d in found if os.path.isfile(d)]


def self_costs(profile):
    """Instructions by function (mangled name) of one callgrind profile."""
    names, cost, fn, skip = {}, Counter(), None, False
    for line in open(profile):
        line = line.rstrip("\n")
        if skip:  # the inclusive cost of a call, not the caller's own
            skip = False
            continue
        m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if m:
            if m.group(3):
                names[m.group(2)] = m.group(3)
            if m.group(1) == "fn":
                fn = names[m.group(2)]
            continue
        if line.startswith("calls="):
            skip = True
        elif fn and line[:1] and (line[:1].isdigit() or line[:1] in "+-*"):
            fields = line.split()
            if len(fields) >= 2:
                cost[fn] += int(fields[1])
    return cost


# What a run executes on the machine but not under callgrind: the program's entry, and
# the setting up of the system's vDSO at the start (callgrind gives the program none).
NATIVE_ONLY = ["_start", "setup_vdso", "_dl_new_object", "_dl_add_to_namespace_list", "_dl_setup_hash",
               "_dl_lookup_symbol_x", "do_lookup_x", "check_match", "_dl_name_match_p", "_dl_vdso_vsym",
               "_dl_check_map_versions", "match_symbol", "_dl_higher_prime_number"]


def native_variants(name, ifuncs):
    """The variants of a multi-architecture string function that this kind of machine
    (AVX-512) takes where callgrind's processor takes the AVX2 ones."""
    m = re.match(r"^(__\w+?)_(avx2|avx)(_unaligned_erms|_movbe)?$", name)
    if m:
        base, tail = m.group(1), m.group(3) or ""
        return [f"{base}_evex{tail}", f"{base}_avx512{tail}"]
    if name in ifuncs:  # a function chosen at the start whose choice callgrind hides
        return [name, f"__{name}_evex", f"__{name}_avx512", f"__{name}_evex_unaligned_erms",
                f"__{name}_avx512_unaligned_erms"]
    return [name]


def executed_functions(ifuncs):
    """The functions run by the decks, hottest first. Each deck runs twice in its folder
    and the second run is the one measured: a sweep runs over the files of the run before."""
    total = Counter()
    with tempfile.TemporaryDirectory() as work:
        for k, deck in enumerate(decks(work)):
            run = os.path.join(work, f"run{k}")
            os.makedirs(run)
            with open(deck, "rb") as src, open(os.path.join(run, "kavor.dat"), "wb") as dst:
                dst.write(src.read())
            subprocess.run([engine], cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            profile = os.path.join(work, f"cg{k}")
            subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}", engine],
                           cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            total.update(self_costs(profile))
    names = []
    for name, ir in total.most_common():
        if ir > 0:
            names += native_variants(name, ifuncs)
    return names + NATIVE_ONLY


def input_sections():
    """The input sections of the text in the link map: (start, end, name, file), by start."""
    sections, pending = [], None
    for line in open(link_map, errors="replace"):
        line = line.rstrip("\n")
        m = re.match(r"^ (\.text\S*)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*))?$", line)
        if m and m.group(2):
            pending = None
            start, size = int(m.group(2), 16), int(m.group(3), 16)
            if size:
                sections.append((start, start + size, m.group(1), m.group(4)))
            continue
        pending = m.group(1) if m else pending
        m = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and pending:  # a long section name stands on a line of its own
            start, size = int(m.group(1), 16), int(m.group(2), 16)
            if size:
                sections.append((start, start + size, pending, m.group(3)))
            pending = None
    return sorted(sections)


def function_sections():
    """Function (mangled name) -> its input section and file; and the names of the
    functions chosen at the start among variants (indirect functions)."""
    sections = input_sections()
    starts = [s[0] for s in sections]
    where, ifuncs = {}, set()
    symbols = subprocess.run(["nm", "--defined-only", engine], capture_output=True, text=True, check=True).stdout
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) != 3 or fields[1] not in "tTiW":
            continue
        if fields[1] == "i":
            ifuncs.add(fields[2])
        address = int(fields[0], 16)
        k = bisect.bisect_right(starts, address) - 1
        if k >= 0 and address < sections[k][1]:
            where.setdefault(fields[2], sections[k][2:])
    return where, ifuncs


def pattern(function, section, file):
    """The linker script's name of one input section."""
    if section.startswith(".text._Z"):  # compiled with a section of its own
        return f"*({section})"
    m = re.match(r"^(.*)\((.*)\)$", file)  # archive(member)
    if m:
        return f"*{os.path.basename(m.group(1))}:{m.group(2)}({section})"
    return f"*{os.path.basename(file)}({section})"


def main():
    where, ifuncs = function_sections()
    lines, seen = [], set()
    for fn in executed_functions(ifuncs):
        if fn not in where:
            continue
        p = pattern(fn, *where[fn])
        if p not in seen:
            seen.add(p)
            lines.append(p)
    with open(out_path, "w") as f:
        f.write("/* Generated by scripts/engine-hot-text.py: the code a run of kavor2 executes, hottest\n"
                "   first, gathered at the start of the text (a run then touches a few 64 KB windows of\n"
                "   it, not all of them). Regenerate after changes that move much of a run's code. */\n")
        f.write("SECTIONS\n{\n  .text.run :\n  {\n")
        for p in lines:
            f.write(f"    {p}\n")
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print(f"{out_path}: {len(lines)} input sections")


main()
