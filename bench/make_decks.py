#!/usr/bin/env python3
"""Writes the benchmark decks: ten spans of 25 m, 51 control sections, nine stages cast
span by span with joints a fifth of the span beyond the supports. `rc` is a
reinforced-concrete deck; `ps` a prestressed deck in option 4 with 20 tendon groups
(two per construction stage, two more in the final situation)."""
import os
import sys

SPANS, L, STAGES, H = 10, 25.0, 9, 1.0
A, I, VS, VI = 10.0 * H, 10.0 * H ** 3 / 12.0, H / 2, -H / 2


def joints():
    ends = [L * (e + 1) + L / 5 for e in range(STAGES - 1)] + [SPANS * L]
    starts = [0.0] + ends[:-1]
    return list(zip(starts, ends))


def deck(prestressed):
    lines = ["PUENTE DE PRUEBA DE RENDIMIENTO: DIEZ VANOS, NUEVE ETAPAS",
             f"{4 if prestressed else 3} {2 if prestressed else 0} 1 {SPANS} 1 51 {STAGES}",
             " ".join([f"{L}"] * SPANS),
             " ".join(["1"] * STAGES)]
    lines += [f"{a:.1f} {b:.1f}" for a, b in joints()]
    lines += [f"{A} {I:.6f} {VS} {VI} 10.0 9.0",
              "3.5E6 4000 300 -0.00025 2.0 1.5", "51000 1.15",
              "170000 190000 1.15 0.05 0.75 1.4", "0.2 0.002 0.9 1.1",
              "2.5 10.0 0.4 20.0 20.0 20.0 0.5", "1.0 0.6 0.2"]
    if prestressed:
        layout = f"0.0 {-VS} {L / 10} {-(H - 0.12)} {L / 2} {9 * L / 10} {-VS} {L}"
        # Two groups per stage slot: in stages 1 to 8 both on the span the stage
        # completes, in stage 9 one on each of the last two spans, and in the final
        # situation one over the whole deck and one on the last span.
        for slot in range(1, STAGES + 2):
            if slot < STAGES:
                cover = [(slot, slot), (slot, slot)]
            elif slot == STAGES:
                cover = [(STAGES, STAGES), (SPANS, SPANS)]
            else:
                cover = [(1, SPANS), (SPANS, SPANS)]
            lines.append("2")
            for k, (first, last) in enumerate(cover):
                lines.append(f"{2 * slot - 1 + k} {first} {last} 3")
                lines += [layout] * (last - first + 1)
            lines.append("300.0 300.0")
    return "\n".join(lines) + "\n"


out = sys.argv[1] if len(sys.argv) > 1 else "."
for name, ps in (("rc", False), ("ps", True)):
    os.makedirs(os.path.join(out, name), exist_ok=True)
    with open(os.path.join(out, name, "kavor.dat"), "w") as f:
        f.write(deck(ps))
