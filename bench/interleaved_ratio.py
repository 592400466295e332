"""The figures of a benchmark run in interleaved rounds: hyperfine's JSON of every round
(both commands in each), and for the two commands the median over the rounds of their
median wall times, of the ratio of those (second over first), and of the ratio of their
user + system times.
Usage: interleaved_ratio.py FIRST SECOND ROUND.json...  (prints four numbers, seconds)"""
import json
import statistics
import sys


def figures(first, second, rounds):
    a, b, wall, cpu = [], [], [], []
    for path in rounds:
        r = {x["command"]: x for x in json.load(open(path))["results"]}
        x, y = r[first], r[second]
        a.append(x["median"])
        b.append(y["median"])
        wall.append(y["median"] / x["median"])
        cpu.append((y["user"] + y["system"]) / (x["user"] + x["system"]))
    return statistics.median(a), statistics.median(b), statistics.median(wall), statistics.median(cpu)


if __name__ == "__main__":
    print(*figures(sys.argv[1], sys.argv[2], sys.argv[3:]))
