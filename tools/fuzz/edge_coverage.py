#!/usr/bin/env python3
"""Sums libFuzzer's -print_coverage=1 report by source file.

    python3 tools/fuzz/edge_coverage.py LOG... [--file SUFFIX]...

Each LOG is the output of one or more fuzz runs (a target's own output, or
ctest's Testing/Temporary/LastTest.log, which holds every test's output).
A function reported by several runs counts with the run that reached the
most of its edges, so the targets of one ctest run add up.

Two figures per file:
- edges: every edge libFuzzer counts, as it counts them;
- source edges: the same less the uncovered edges without a source line.
  Those are the blocks the compiler adds for the sanitizers' own reports
  (UBSan puts one behind every check); they run only when a sanitizer
  finds a fault, which ends the run, so no input can reach them.

libFuzzer lists the uncovered edges of the functions a run reached, not of
those it missed; --layout takes further reports (of a longer run on the same
code, say) just to learn how many edges of each function have no line, so a
function one run missed counts without its sanitizer blocks too.

Run the fuzz build's ctest with QUILLFEN_FUZZ_COVERAGE=1 to get the report.
"""

import argparse
import re
import sys

FUNC = re.compile(r"^(COVERED|UNCOVERED)_FUNC: hits: \d+ edges: (\d+)/(\d+) (.*) (\S+):(\d+)$")
PC = re.compile(r"^  UNCOVERED_PC: (\S+):(\d+)$")

DEFAULT_FILES = [
    "network/Message.cpp",
    "network/Packet.cpp",
    "platform/soundkit/BankReader.cpp",
    "platform/soundkit/Codec.cpp",
]


def read_runs(paths):
    """{(function, file): [covered, total, uncovered edges without a line, key,
    lines of the uncovered edges with one]}, the best run of each function"""
    best = {}
    for path in paths:
        current = None
        with open(path, errors="replace") as log:
            for raw in log:
                line = raw.rstrip("\n")
                # ctest prefixes each output line with the test's number.
                line = re.sub(r"^\d+: ", "", line)
                m = FUNC.match(line)
                if m:
                    covered, total = int(m.group(2)), int(m.group(3))
                    current = [covered, total, 0, (m.group(4), m.group(5)), []]
                    keep(best, current)
                    continue
                m = PC.match(line)
                if m and current is not None:
                    if m.group(2) == "0":
                        current[2] += 1  # the list in best, when this run is the best
                    else:
                        current[4].append(int(m.group(2)))
                    continue
                current = None
    return best


def keep(best, run):
    key = run[3]
    if key not in best or run[0] > best[key][0]:
        best[key] = run


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("logs", nargs="+")
    parser.add_argument("--file", action="append", help="source path suffix to report")
    parser.add_argument("--uncovered", action="store_true",
                        help="list the source lines of the edges not reached")
    parser.add_argument("--layout", action="append", default=[],
                        help="a report read only for the functions' edges without a line")
    args = parser.parse_args()
    files = args.file or DEFAULT_FILES
    best = read_runs(args.logs)
    unlined_edges = {}
    for paths in ([args.logs] + [[p] for p in args.layout]):
        for key, (_, total, unlined, _, _) in read_runs(paths).items():
            unlined_edges[key + (total,)] = max(unlined, unlined_edges.get(key + (total,), 0))
    if not best:
        sys.exit("no coverage report found (was the run given -print_coverage=1?)")
    print("%-36s %17s %17s" % ("file", "edges", "source edges"))
    for suffix in files:
        covered = total = unlined = 0
        lines = []
        for (name, path), (c, t, u, _, missed) in best.items():
            if path.endswith("/" + suffix) or path == suffix:
                covered += c
                total += t
                unlined += max(u, unlined_edges.get((name, path, t), 0))
                lines += missed
        if total == 0:
            print("%-36s %17s" % (suffix, "not linked"))
            continue
        source = total - unlined
        print("%-36s %5d/%-5d %4.0f %% %5d/%-5d %4.0f %%" % (
            suffix, covered, total, 100.0 * covered / total,
            covered, source, 100.0 * covered / source))
        if args.uncovered and lines:
            print("    not reached, lines: " + " ".join(str(n) for n in sorted(lines)))


if __name__ == "__main__":
    main()
