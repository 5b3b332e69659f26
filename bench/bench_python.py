#!/usr/bin/env python3
"""The Python package against a transform author's own reader, on a drawing of a million elements.

    bench/bench_python.py [--runs N] [--elements N] [WORK_DIR]

Times, each run a process of its own and the best of N counting (the runs
of the three alternate, as bench_exchange's do):

- package: ``razodira.load`` and the sum of ``x1`` of every line
  (``sum(doc.lines.column("x1"))``); beside it the same sum taken record by
  record (``sum(line.x1 for line in doc.lines)``);
- hand parser: a minimal pure-Python reader as transforms carry one, each
  line split at blanks and a line of four numbers taken for a line element
  (which is also wrong: the line of a dimension and other records of four
  fields count as lines, and a file in code page 932 is misread);
- load alone: ``razodira.load``, the library's own reading of the file.

The drawing comes from the project's generator (build/bench/gen_exchange,
made once into WORK_DIR); the package is the one importable, else the
source tree's with the native build's library (build/capi/librazodira.so).
The aim: the package within 3/4 of the hand parser's time (half is the
goal). The exit status is 0 when the aim is met.
"""

from __future__ import annotations

import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from typing import Dict, List, Tuple

ROOT = Path(__file__).resolve().parent.parent


def hand_parser(path: str) -> float:
    """A transform author's own reader: every line of four numbers is a line (x1, y1, x2, y2)."""
    lines = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 4:
                try:
                    lines.append((float(fields[0]), float(fields[1]), float(fields[2]), float(fields[3])))
                except ValueError:
                    pass
    return sum(x1 for x1, _, _, _ in lines)


def one_run(mode: str, path: str) -> Tuple[float, float]:
    """Seconds and the sum of x1 for one way of reading the file."""
    if mode == "hand":
        start = time.perf_counter()
        total = hand_parser(path)
        return time.perf_counter() - start, total
    import razodira

    start = time.perf_counter()
    doc = razodira.load(path)
    if mode == "load":
        return time.perf_counter() - start, float(len(doc.lines))
    if mode == "package":
        total = sum(doc.lines.column("x1"))
    else:
        total = sum(line.x1 for line in doc.lines)
    return time.perf_counter() - start, total


def child_environment() -> Dict[str, str]:
    """The package for the timed runs: the one importable, else the source tree's with the native build's library."""
    env = dict(os.environ)
    probe = subprocess.run([sys.executable, "-c", "import razodira"], capture_output=True, env=env)
    if probe.returncode != 0:
        library = ROOT / "build" / "capi" / "librazodira.so"
        if not library.exists():
            sys.exit(f"bench_python: no razodira to import and no {library}: build the target razodira_c")
        env["PYTHONPATH"] = str(ROOT / "python") + os.pathsep + env.get("PYTHONPATH", "")
        env.setdefault("RAZODIRA_LIBRARY", str(library))
    return env


def drawing(work: Path, elements: int) -> Path:
    path = work / f"drawing_{elements}.txt"
    if not path.exists():
        generator = ROOT / "build" / "bench" / "gen_exchange"
        if not generator.exists():
            sys.exit(f"bench_python: {generator} is missing: build the native build's benchmarks")
        subprocess.run([str(generator), "--elements", str(elements), str(path)], check=True, stdout=subprocess.DEVNULL)
    return path


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--elements", type=int, default=1_000_000)
    parser.add_argument("--one", nargs=2, metavar=("MODE", "FILE"), help=argparse.SUPPRESS)
    parser.add_argument("work", nargs="?", type=Path)
    args = parser.parse_args()
    if args.one:
        seconds, total = one_run(*args.one)
        print(f"{seconds!r} {total!r}")
        return 0

    work = args.work or Path(tempfile.gettempdir()) / "razodira-bench"
    work.mkdir(parents=True, exist_ok=True)
    path = drawing(work, args.elements)
    env = child_environment()
    modes = {"package": "package (load, sum of x1 by column)", "records": "package (load, sum record by record)",
             "hand": "hand parser (split and float)", "load": "load alone (razodira.load)"}
    best: Dict[str, float] = {mode: float("inf") for mode in modes}
    sums: Dict[str, float] = {}
    for _ in range(args.runs):
        for mode in modes:
            run = subprocess.run([sys.executable, __file__, "--one", mode, str(path)], capture_output=True,
                                 text=True, env=env, check=True)
            seconds, total = (float(v) for v in run.stdout.split())
            best[mode] = min(best[mode], seconds)
            sums[mode] = total

    size = path.stat().st_size / 2**20
    print(f"{args.elements} elements, {size:.1f} MiB, Python {sys.version.split()[0]}, best of {args.runs}:")
    hand = best["hand"]
    rows: List[Tuple[str, str]] = []
    for mode, label in modes.items():
        rows.append((label, f"{best[mode]:.3f} s = {best[mode] / hand:.2f} x the hand parser"))
    for label, figure in rows:
        print(f"  {label:40} {figure}")
    print(f"  sum of x1: package {sums['package']:.6g} over {int(sums['load'])} lines; "
          f"hand parser {sums['hand']:.6g} (every line of four fields)")
    ratio = best["package"] / hand
    met = ratio <= 0.75
    print(f"aim: the package within 3/4 of the hand parser's time (half the goal): {ratio:.2f}, "
          f"{'met' if met else 'NOT met'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
