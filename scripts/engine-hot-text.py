#!/usr/bin/env python3
"""Writes engine/driver/hot_text.txt: the functions that a run of kavor2 executes, in the
order the linker lays them out at the start of the program's text.

A run touches a few hundred functions of the engine, the C++ library and the C library,
spread over the whole text of the static program: every 64 KB of text a run touches
costs it a page fault. Gathered, they take a few such windows instead of all of them.

The functions are those that runs of the example decks and the benchmark decks execute
(under callgrind): first those that every deck runs, then those fewer decks run, the
hottest first within each; the multi-architecture string functions are taken in
the variants this kind of machine chooses (callgrind's emulated processor chooses
others), and a few functions of the start that only a run outside callgrind executes are
added at the front. Only names the program defines are written. A function missing from the list is
left where it is: a stale list costs speed, never correctness.

Usage: scripts/engine-hot-text.py BUILD_DIR   (after a build of kavor2 in BUILD_DIR)"""
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1])
engine = os.path.join(build, "bin", "kavor2")
out_path = os.path.join(root, "engine", "driver", "hot_text.txt")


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


# What every run executes but callgrind does not report: the program's entry, the C
# runtime's code run before main and at the exit, and the setting up of the system's
# vDSO at the start (callgrind gives the program none).
ALWAYS_RUN = ["_start", "frame_dummy", "__do_global_dtors_aux", "setup_vdso", "_dl_new_object",
              "_dl_add_to_namespace_list", "_dl_setup_hash", "_dl_lookup_symbol_x", "do_lookup_x", "check_match",
              "_dl_name_match_p", "_dl_vdso_vsym", "_dl_check_map_versions", "match_symbol",
              "_dl_higher_prime_number", "strcmp"]


def native_variants(name):
    """The name, with the variants of a multi-architecture string function that this kind
    of machine (AVX-512) takes where callgrind's processor takes the AVX2 ones; callgrind
    names some of them by the function chosen among them only ("strcmp")."""
    m = re.match(r"^(__\w+?)_(avx2|avx)(_unaligned_erms|_movbe)?$", name)
    if m:
        base, tail = m.group(1), m.group(3) or ""
        return [f"{base}_evex{tail}", f"{base}_avx512{tail}"]
    return [name, f"__{name}_evex", f"__{name}_avx512_unaligned_erms", f"__{name}_evex_unaligned_erms"]


def executed_functions():
    """The functions run by the decks, hottest first. Each deck runs twice in its folder
    and the second run is the one measured: a sweep runs over the files of the run before."""
    total, decks_running = Counter(), Counter()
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
            cost = self_costs(profile)
            total.update(cost)
            decks_running.update(name for name, ir in cost.items() if ir > 0)
    # What every deck runs first, then what fewer decks run: a small deck, as a step of
    # a sweep is, touches the front of the list only. Within each, hottest first.
    names = [variant for name in ALWAYS_RUN for variant in native_variants(name)]
    for name in sorted((n for n, ir in total.items() if ir > 0), key=lambda n: (-decks_running[n], -total[n], n)):
        names += native_variants(name)
    return names


def defined_functions():
    """The functions the program defines."""
    symbols = subprocess.run(["nm", "--defined-only", engine], capture_output=True, text=True, check=True).stdout
    return {f[2] for f in (line.split() for line in symbols.splitlines()) if len(f) == 3 and f[1] in "tTiWw"}


def main():
    defined = defined_functions()
    names, seen = [], set()
    for fn in executed_functions():
        if fn in defined and fn not in seen:
            seen.add(fn)
            names.append(fn)
    with open(out_path, "w") as f:
        f.write("# Generated by scripts/engine-hot-text.py: the functions a run of kavor2 executes,\n"
                "# hottest first, laid out at the start of its text by the linker (a run then touches\n"
                "# a few 64 KB windows of it, not all of them). Regenerate after changes that move\n"
                "# much of a run's code.\n")
        for fn in names:
            f.write(fn + "\n")
    print(f"{out_path}: {len(names)} functions")


main()
