#!/usr/bin/env python3
"""A short scripted demo of t506.exe on a virtual display.

Starts the program in a folder that holds it and an exchange file, types a
comment, a few layer-group and layer names, saves a picture of the window,
presses OK and prints the first lines of the rewritten exchange file.

Usage: demo.py --folder build-win/demo [--screenshot PATH]
"""

import argparse
import subprocess
import sys
import time
from pathlib import Path

import run_e2e as e2e


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--folder", required=True, type=Path, help="holds t506.exe and JWC_TEMP.TXT")
    parser.add_argument("--screenshot", type=Path, help="picture of the window (PNG)")
    parser.add_argument("--wine-run", type=Path, default=e2e.ROOT / "scripts" / "wine-run.sh")
    parser.add_argument("--prefix", type=Path, default=e2e.ROOT / "build-win" / "wineprefix-e2e")
    parser.add_argument("--locale", default="ja_JP.UTF-8")
    parser.add_argument("--lines", type=int, default=12, help="lines of the exchange file to print")
    args = parser.parse_args()

    display = e2e.VirtualDisplay()
    session = e2e.Session(display, str(args.wine_run), args.prefix.resolve(), args.locale)
    try:
        session.start_wine()
        app = e2e.App(session, args.folder.resolve())
        try:
            print("t506.exe is running on a virtual display; typing names ...", flush=True)
            app.keys("Tab")
            app.type("1F 平面図")
            app.keys("Tab", "Tab")           # the group-name grid
            for name in ("1F", "2F", "屋根"):
                app.type(name)
                app.keys("Down")
            app.keys("Tab")                  # the layer-name grid
            for name in ("通り芯", "壁", "建具", "階段", "家具"):
                app.type(name)
                app.keys("Down")
            app.keys("Up")
            time.sleep(0.5)
            if args.screenshot:
                args.screenshot.parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["import", "-window", app.window, str(args.screenshot)], env=session.env(),
                               check=True, timeout=30)
                print(f"Picture of the window: {args.screenshot}")
            print("Pressing OK ...", flush=True)
            app.keys("alt+y")
            code = app.wait_exit()
        finally:
            app.stop()
    finally:
        session.stop_wine()
        display.close()
    exchange = args.folder / e2e.EXCHANGE
    lines = exchange.read_bytes().decode("utf-8-sig", errors="replace").splitlines()
    print(f"t506.exe ended ({code}); {exchange} now holds {len(lines)} command lines. The first {args.lines}:")
    for line in lines[:args.lines]:
        print("    " + line)
    return code


if __name__ == "__main__":
    sys.exit(main())
