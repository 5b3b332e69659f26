#!/usr/bin/env python3
"""Window benchmark: how long t506.exe takes, under Wine on a virtual
display, to switch pages and to import a large environment file.

The program starts in a fresh folder beside the sample exchange file and a
preset file whose 20 pages all hold names (so every page switch replaces
every cell). The helper time_window.exe then times, from outside and with
every message sent synchronously, N page switches and the import of a .jwf
of L layer-name lines, painting included. OK closes the program, and the
names it writes must be those of the import: a fast but wrong window fails.

Usage (after a Windows build, run by hand; not part of the tests):
  tests/e2e/bench_window.py --exe build-win/app/win32/t506.exe \\
      --time-window build-win/tests/e2e/time_window.exe [--switches 20] [--lines 10000]
"""

import argparse
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

import run_e2e as e2e

JWF_NAME = "many_lines.jwf"
HELPER_TIMEOUT = 3 * 3600  # a slow window may take very long; the figure is the point


def page_names(page):
    comment = f"page {page}"
    groups = {g: f"p{page}g{g:X}" for g in range(16)}
    layers = {i: f"p{page}l{i:02X}" for i in range(256)}
    return comment, groups, layers


def jwf_lines(count):
    """count layer-name lines, groups in turn, each with a name of its own;
    a few other lines between them, as a real environment file has."""
    lines = ["[jw_cad]"]
    for i in range(count):
        g = i % 16
        lines.append(f"LAYNAM_{g:X}=" + ",".join([f"G{i}"] + [f"L{i}-{l:X}" for l in range(16)]))
        if i % 100 == 0:
            lines.append(f"SCALE_{i}=100")
    return lines


def imported_names(count):
    """What the import leaves: the last line of each group wins."""
    groups, layers = {}, {}
    for i in range(max(0, count - 16), count):
        g = i % 16
        groups[g] = f"G{i}"
        for l in range(16):
            layers[g * 16 + l] = f"L{i}-{l:X}"
    return groups, layers


def helper(session, time_window, *args):
    command = [session.wine_run, str(time_window), *args]
    result = subprocess.run(command, env=session.env(), stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=HELPER_TIMEOUT)
    if result.returncode != 0:
        raise e2e.Failure(f"time_window {' '.join(args)} failed ({result.returncode}): {result.stderr.strip()[-300:]}")
    return [line.rsplit(" ", 1) for line in result.stdout.strip().splitlines()]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--time-window", required=True, type=Path, help="the timing helper (time_window.exe)")
    parser.add_argument("--switches", type=int, default=20)
    parser.add_argument("--lines", type=int, default=10000, help="layer-name lines of the imported file")
    parser.add_argument("--wine-run", type=Path, default=e2e.ROOT / "scripts" / "wine-run.sh")
    parser.add_argument("--prefix", type=Path, default=e2e.ROOT / "build-win" / "wineprefix-bench")
    parser.add_argument("--locale", default="ja_JP.UTF-8")
    parser.add_argument("--keep", action="store_true", help="keep the folder and the program's log")
    args = parser.parse_args()

    folder = Path(tempfile.mkdtemp(prefix="t506-bench-")) / "t506"
    folder.mkdir()
    shutil.copy2(args.exe, folder / "t506.exe")
    shutil.copyfile(e2e.FIXTURE, folder / e2e.EXCHANGE)
    pages = {p: page_names(p) for p in range(1, 21)}
    (folder / e2e.PRESET).write_bytes(e2e.utf8_file(e2e.preset_file(["50", "50", "480", "320", "240"], "", 1, pages)))
    (folder / JWF_NAME).write_bytes("".join(line + "\r\n" for line in jwf_lines(args.lines)).encode("ascii"))

    display = e2e.VirtualDisplay()
    session = e2e.Session(display, str(args.wine_run), args.prefix.resolve(), args.locale)
    try:
        session.start_wine()
        app = e2e.App(session, folder)
        try:
            rounds = helper(session, args.time_window.resolve(), "pages", str(args.switches))
            idle = [float(ms) for what, ms in rounds if what == "idle"]
            times = [float(ms) for what, ms in rounds if what != "idle"]
            print(f"{len(times)} page switches: median {statistics.median(times):.1f} ms, "
                  f"max {max(times):.1f} ms, total {sum(times):.0f} ms "
                  f"(the measuring alone: median {statistics.median(idle):.1f} ms)", flush=True)
            steps = dict(helper(session, args.time_window.resolve(), "import", e2e.windows_path(folder / JWF_NAME)))
            print(f"import of {args.lines} layer-name lines: {float(steps['import']):.0f} ms "
                  f"(after the file-open dialog took {float(steps['dialog']):.0f} ms to close)", flush=True)
            app.keys("alt+y")  # OK writes the page the import filled
            e2e.assert_exit(app)
        finally:
            app.stop()
        groups, layers = imported_names(args.lines)
        e2e.expect_written(folder, e2e.utf8_file(e2e.naming_lines(groups, layers)))
        print("the exchange file holds the imported names", flush=True)
    finally:
        session.stop_wine()
        display.close()
    if args.keep:
        print(f"kept {folder.parent}")
    else:
        shutil.rmtree(folder.parent, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except e2e.Failure as error:
        print(f"benchmark failed: {error}", file=sys.stderr)
        sys.exit(1)
