#!/usr/bin/env python3
"""End-to-end tests of t506.exe under Wine on a virtual display.

Each case copies the program and a fixture exchange file into a fresh
folder, starts the program there, acts as a user would (keys and clicks
through xdotool, the window manager's close request through Xlib) and
compares the files the program leaves behind, byte for byte. The cases of
the release package unzip it and let the host simulator (host.py) run the
program through its .bat; the input-method case posts its text with the
helper ime_burst.exe, and the case of a preset file that cannot be read has
it held open by hold_file.exe; the cases of OK while files are held use
it too, and touch_new_files.exe, which opens every new file of the folder
for a moment as a virus scanner does. The cases of blocks of names set and
read the clipboard with clipboard.exe. The cases of the screen's pixel
density set LogPixels in the tests' prefix (restarting its Wine server) and
measure the window's controls with measure_window.exe. What a message box or
the status label says is read with read_window.exe.

Usage: run_e2e.py --exe build-win/app/win32/t506.exe [--package ZIP]
                  [--ime-burst ime_burst.exe] [--hold-file hold_file.exe]
                  [--touch-new-files touch_new_files.exe]
                  [--clipboard clipboard.exe] [--measure-window measure_window.exe]
                  [--read-window read_window.exe]
                  [--case NAME ...]
One Xvfb serves the whole run; it is started here unless T506_E2E_DISPLAY
names a display to use. A case that cannot run here (no Japanese locale, no
chattr, a helper or the package not given) is reported as skipped and fails
the run: its cover must not vanish unnoticed.
"""

import argparse
import contextlib
import copy
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

import host as hostsim

ROOT = Path(__file__).resolve().parents[2]
EXCHANGE = "JWC_TEMP.TXT"
PRESET = "t506.dat"
TITLE = "^t506"          # the main window's caption begins so
MAIN_TITLE = "t506－レイヤ名設定"  # the whole caption
CONFIRM_TITLE = "確認"    # the questions: Clear, leaving with edits, names the code page lacks
LABEL_M = 1020           # the status label's identifier (app/win32/Resource.h)
SCREEN = (1024, 768)     # the virtual display's size
START_TIMEOUT = 60       # a cold Wine may take a while
STEP_TIMEOUT = 15


class Failure(Exception):
    pass


class Skipped(Exception):
    """The case cannot run on this machine (its reason is printed, and the
    run fails)."""


# --- The display -----------------------------------------------------------------

class VirtualDisplay:
    """One Xvfb for the run, on the first display number that is free."""

    def __init__(self, log_path=None):
        self.process = None
        given = os.environ.get("T506_E2E_DISPLAY")
        if given:
            self.name = given
            return
        for number in range(90, 200):
            if Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists():
                continue
            log = open(log_path, "ab") if log_path else subprocess.DEVNULL
            self.process = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and self.process.poll() is None:
                if Path(f"/tmp/.X11-unix/X{number}").exists():
                    self.name = f":{number}"
                    time.sleep(0.2)
                    return
                time.sleep(0.1)
            self.close()  # taken meanwhile, or no start: the next number
        raise Failure("Xvfb did not start")

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --- Acting on the window -----------------------------------------------------------

class Session:
    """The display, and a Wine prefix of the end-to-end tests' own: its
    server and desktop belong to this display, and nothing else (a demo, the
    unit tests) shares them."""

    def __init__(self, display, wine_run, prefix, locale, package=None, ime_burst=None, hold_file=None,
                 touch_new_files=None, clipboard=None, measure_window=None, read_window=None):
        self.display = display
        self.wine_run = wine_run
        self.prefix = prefix
        self.locale = locale
        self.package = package      # the release zip, for the host simulator's cases
        self.ime_burst = ime_burst  # the helper that plays an input method
        self.hold_file = hold_file  # the helper that holds a file open for writing
        self.touch_new_files = touch_new_files  # the helper that opens each new file of a folder
        self.clipboard = clipboard  # the helper that sets and reads the clipboard
        self.measure_window = measure_window  # the helper that measures the window's controls
        self.read_window = read_window  # the helper that reads what a window says

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display.name
        env["LC_ALL"] = self.locale
        env["T506_WINEPREFIX"] = str(self.prefix)
        env["WINEPREFIX"] = str(self.prefix)
        env.setdefault("WINEDEBUG", "err+all,fixme-all")
        return env

    def start_wine(self):
        subprocess.run([self.wine_run], env=self.env(), stdin=subprocess.DEVNULL, check=True,
                       timeout=300)  # creates the prefix once
        # A server left from an earlier run may belong to a display that is gone.
        self.stop_wine()

    def stop_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=60)
        self.wait_wine()

    def wait_wine(self):
        """Until the Wine server of the last case has ended: each case starts
        a server (and desktop) of its own on this display."""
        subprocess.run(["wineserver", "-w"], env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=60)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                                timeout=STEP_TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def find_window(self, pattern, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", pattern, check=False).split()
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def wait_window_gone(self, pattern, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.xdotool("search", "--onlyvisible", "--name", pattern, check=False).split():
                return
            time.sleep(0.2)
        raise Failure(f"window {pattern!r} did not close")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env(), capture_output=True, timeout=30)


class App:
    """t506.exe running in its folder: started directly, or by the command
    given (the host's .bat)."""

    def __init__(self, session, folder, command=("t506.exe",), wait_wine=True):
        """wait_wine: first let the Wine server of the last case end (not
        when a helper of this case already runs on it)."""
        self.session = session
        self.folder = folder
        self.log = open(folder.parent / (folder.name + ".log"), "wb")
        if wait_wine:
            session.wait_wine()
        self.process = subprocess.Popen([session.wine_run, *command], cwd=folder, env=session.env(),
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.window = session.find_window(TITLE, START_TIMEOUT)
        if not self.window:
            self.stop()
            raise Failure("the main window did not appear")
        time.sleep(0.3)

    def focus(self, window=None):
        self.session.xdotool("windowfocus", "--sync", window or self.window)

    def keys(self, *keys, window=None):
        self.focus(window)
        self.session.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.2)

    def type(self, text):
        """Types text as keys. Text outside the keyboard's map goes slower:
        Wine must see each new key map before the key, or a character is
        lost under load."""
        self.focus()
        self.session.xdotool("type", "--delay", "60" if text.isascii() else "120", text)
        time.sleep(0.2)

    def click(self, x, y):
        """A click at a point of the window's client area."""
        self.session.xdotool("mousemove", "--window", self.window, str(x), str(y))
        self.session.xdotool("click", "1")
        time.sleep(0.2)

    def client_size(self):
        out = self.session.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def request_close(self):
        """What a window manager sends when the user clicks the close box."""
        send_delete_window(self.session.display.name, int(self.window))

    def answer(self, title, key, read=False):
        """The box `title`: there, then answered with `key`. Returns what it
        said, when asked to read it."""
        box = self.session.find_window(title, STEP_TIMEOUT)
        if not box:
            raise Failure(f"the box {title!r} did not appear")
        time.sleep(0.3)
        said = window_text(self.session, title) if read else None
        self.keys(key, window=box)
        self.session.wait_window_gone(title)
        time.sleep(0.3)
        return said

    def confirm(self, key, read=False):
        """A question (Clear, leaving with edits, names the code page lacks)
        answered with `key`."""
        return self.answer(CONFIRM_TITLE, key, read)

    def wait_exit(self, timeout=30):
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise Failure("the program did not end")
        self.log.close()
        return code

    def stop(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
        self.log.close()


def send_delete_window(display_name, window):
    """Sends WM_DELETE_WINDOW to a top-level window, as a window manager does."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise Failure("cannot open the display")
    try:
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# --- What the windows say ------------------------------------------------------------------

def read_window(session, *args):
    if not session.read_window:
        raise Failure("the read_window helper was not given (--read-window)")
    return subprocess.Popen([session.wine_run, str(session.read_window), *args], env=session.env(),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def unescaped(text):
    """A text as read_window.exe writes it: UTF-8 on one line, its line
    breaks as \\n."""
    return text.decode("utf-8").replace("\\n", "\n")


def window_texts(session, title):
    """The caption of the window `title` and its controls' texts, as
    (identifier, text) pairs; the caption's identifier is None."""
    process = read_window(session, title)
    out, err = process.communicate(timeout=START_TIMEOUT)
    if process.returncode != 0:
        raise Failure(f"read_window {title!r} failed ({process.returncode}): {err.decode(errors='replace')[-300:]}")
    texts = []
    for line in out.splitlines():
        head, _, rest = line.partition(b" ")
        if head == b"text":      # "text ID TEXT"
            control, _, text = rest.partition(b" ")
            texts.append((int(control), unescaped(text)))
        else:                    # "title TEXT"
            texts.append((None, unescaped(rest)))
    return texts


def window_text(session, title):
    """All the window `title` says, one text a line."""
    return "\n".join(text for _, text in window_texts(session, title))


def status_label(session):
    return next(text for id, text in window_texts(session, MAIN_TITLE) if id == LABEL_M)


class LabelWatch:
    """Follows the status label while the program runs and ends: every text
    it shows, in order, until the window is gone (read_window.exe --watch
    writes each as "text TEXT")."""

    def __init__(self, session):
        self.process = read_window(session, "--watch", str(LABEL_M))
        first = self.process.stdout.readline()
        if not first.startswith(b"text "):
            self.process.kill()
            raise Failure(f"read_window --watch said {first!r}: {self.process.stderr.read().decode()[-300:]}")
        self.texts = [unescaped(first.partition(b" ")[2])]

    def finish(self):
        try:
            out, _ = self.process.communicate(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("read_window --watch did not end with the window")
        self.texts += [unescaped(line.partition(b" ")[2]) for line in out.splitlines()]
        return self.texts


# --- What the files must hold ------------------------------------------------------------

def naming_lines(groups=None, layers=None, current=(0, 0)):
    """The lines OK writes: per group its selection and name, per layer its
    selection and name, then the drawing's current group and layer again."""
    groups = groups or {}
    layers = layers or {}
    lines = []
    for g in range(16):
        lines += [f"lg{g:X}", "lgn" + groups.get(g, "")]
        for l in range(16):
            lines += [f"ly{l:X}", "lyn" + layers.get(g * 16 + l, "")]
    group, layer = current
    if group != 15:
        lines.append(f"lg{group:X}")
    if group != 15 or layer != 15:
        lines.append(f"ly{layer:X}")
    return lines


def utf8_file(lines):
    return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8")


# --- The cases ------------------------------------------------------------------------------

FIXTURE = ROOT / "tests" / "data" / "sample_JWC_TEMP.TXT"

# Keys from the tab strip (where the focus is at start) to the group-name
# grid: Edit1, Button3, StringGrid1.
TO_GROUP_GRID = ("Tab", "Tab", "Tab")
# Enter in a cell being edited keeps its text and goes to the next row, the
# editing ended; Enter with no cell open is OK.
CELL_THEN_OK = ("Return", "Return")


def expect_untouched(folder, fixture):
    if (folder / EXCHANGE).read_bytes() != fixture.read_bytes():
        raise Failure("the exchange file was changed")
    if (folder / PRESET).exists():
        raise Failure("a preset file was written")


def expect_written(folder, expected):
    got = (folder / EXCHANGE).read_bytes()
    if got != expected:
        got_lines = got.split(b"\r\n")
        want_lines = expected.split(b"\r\n")
        for i, (a, b) in enumerate(zip(got_lines, want_lines)):
            if a != b:
                raise Failure(f"exchange file differs at line {i + 1}: {a!r}, expected {b!r}")
        raise Failure(f"exchange file has {len(got_lines)} parts, expected {len(want_lines)}")


def expect_no_leftovers(folder):
    stray = [p.name for p in folder.iterdir() if p.name not in ("t506.exe", EXCHANGE, PRESET, JWF_NAME)]
    if stray:
        raise Failure(f"files left behind: {stray}")


def case_ok_writes_names(app, folder):
    """OK with typed names: 544 naming lines and the restore lines, in
    UTF-8 with its mark and CR LF, as the exchange file was read."""
    app.keys(*TO_GROUP_GRID)
    app.type("1F")
    app.keys("Down")
    app.type("Roof")
    app.keys("Tab")          # the layer-name grid
    app.type("Wall")
    app.keys("Down")
    app.type("Door")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "1F", 1: "Roof"}, {0: "Wall", 1: "Door"})))
    expect_no_leftovers(folder)


def case_escape_writes_nothing(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Lost")
    app.keys("Escape", "Escape")  # the first gives the cell back its text, the second is Cancel
    assert_exit(app)
    expect_untouched(folder, FIXTURE)
    expect_no_leftovers(folder)


def case_cancel_button_writes_nothing(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Lost")
    _, height = app.client_size()
    app.click(100 + 65, height - 41 + 4 + 17)  # the middle of Button2
    app.confirm("y")          # leaving with an edit is asked about: yes
    assert_exit(app)
    expect_untouched(folder, FIXTURE)
    expect_no_leftovers(folder)


def case_cancel_accelerator_writes_nothing(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Lost")
    app.keys("alt+n")
    app.confirm("y")
    assert_exit(app)
    expect_untouched(folder, FIXTURE)


def case_close_box_writes_nothing(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Lost")
    app.request_close()
    app.confirm("y")
    assert_exit(app)
    expect_untouched(folder, FIXTURE)
    expect_no_leftovers(folder)


def case_alt_f4_writes_nothing(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Lost")
    app.keys("alt+F4")
    app.confirm("y")
    assert_exit(app)
    expect_untouched(folder, FIXTURE)


def case_tab_switch_keeps_edits(app, folder):
    """Names typed on page 1 are there again after a visit to page 3 (which
    gets names of its own), and OK on page 1 writes them."""
    app.keys(*TO_GROUP_GRID)
    app.type("One")
    app.keys("Tab")
    app.type("one-layer")     # still in the editor when the page is left
    app.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")  # back to the tab strip
    app.keys("Right", "Right")  # page 3
    app.keys(*TO_GROUP_GRID)
    app.type("Three")
    app.keys("ctrl+shift+Tab", "ctrl+shift+Tab")  # page 1 again, from inside the page
    app.keys("alt+y")         # OK
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "One"}, {0: "one-layer"})))


def case_ok_on_page_five(app, folder):
    """OK writes the page whose tab is selected: names typed on page 1 stay
    out; the last layer, reached by scrolling, is edited like the first."""
    app.keys(*TO_GROUP_GRID)
    app.type("One")
    app.keys("shift+Tab", "shift+Tab", "shift+Tab")  # back to the tab strip
    app.keys("Right", "Right", "Right", "Right")     # page 5
    app.keys(*TO_GROUP_GRID)
    app.type("Five")
    app.keys("Tab")           # the layer-name grid
    app.type("first")
    app.keys("ctrl+End")      # layer F-F, scrolled into view
    app.type("last")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Five"}, {0: "first", 255: "last"})))


def case_editor_closes_when_its_cell_scrolls_away(app, folder):
    """The cell editor follows its cell and closes once the wheel scrolls the
    cell out of view; the grid keeps the keyboard, so the next key typed
    opens the editor on that cell again, its text selected and replaced."""
    app.keys(*TO_GROUP_GRID, "Tab")  # the layer-name grid
    app.type("first")
    app.session.xdotool("mousemove", "--window", app.window, "330", "150")  # over the layer-name grid
    app.session.xdotool("click", "--repeat", "5", "--delay", "100", "5")    # the wheel down: 15 rows
    time.sleep(0.3)
    app.type("X")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({}, {0: "X"})))


def preset_lines(folder):
    return (folder / PRESET).read_bytes().decode("utf-8-sig").split("\r\n")


def case_preset_keeps_geometry_and_page(app, folder):
    """OK records the window's place and outer size, the panel width left by
    the splitter and the page chosen; the next start shows that page again."""
    app.keys("Right", "Right", "Right", "Right")  # page 5
    app.keys(*TO_GROUP_GRID)
    app.type("Five")
    # Drag the splitter (right of the 240-pixel left panel) 90 pixels left.
    app.session.xdotool("mousemove", "--window", app.window, "245", "150")
    app.session.xdotool("mousedown", "1")
    app.session.xdotool("mousemove", "--window", app.window, "200", "150")
    app.session.xdotool("mousemove", "--window", app.window, "155", "150")
    app.session.xdotool("mouseup", "1")
    time.sleep(0.3)
    app.keys("alt+y")       # OK (a cell may still be open)
    assert_exit(app)
    expected = utf8_file(naming_lines({0: "Five"}))
    expect_written(folder, expected)
    lines = preset_lines(folder)
    if lines[:7] != ["50", "50", "480", "320", "150", "", "5"]:
        raise Failure(f"preset file begins {lines[:7]}, expected the default place and size, panel 150, page 5")
    if lines[7 + 4 * 273 + 1] != "Five":
        raise Failure("page 5 of the preset file lacks the name typed")

    # The next start takes its place, size and panel width from the preset
    # file (given other values here) and shows page 5 again: OK alone writes
    # its names and records the same geometry.
    geometry = ["120", "90", "560", "400", "100"]
    (folder / PRESET).write_bytes(utf8_file(geometry + lines[5:-1]))
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    again = App(app.session, folder)
    try:
        again.keys("Return")
        assert_exit(again)
    finally:
        again.stop()
    expect_written(folder, expected)
    if preset_lines(folder)[:7] != geometry + ["", "5"]:
        raise Failure(f"the second run recorded {preset_lines(folder)[:7]}, expected {geometry + ['', '5']}")


def case_splitter_snaps_closed(app, folder):
    """The left panel dragged below the minimum collapses to nothing, and OK
    records width 0."""
    app.session.xdotool("mousemove", "--window", app.window, "245", "150")
    app.session.xdotool("mousedown", "1")
    app.session.xdotool("mousemove", "--window", app.window, "100", "150")
    app.session.xdotool("mousemove", "--window", app.window, "20", "150")  # 15 pixels wide: below 30
    app.session.xdotool("mouseup", "1")
    time.sleep(0.3)
    app.keys("Tab", "Tab", "Tab")  # Edit1, Button3, then the layer grid: the empty group grid takes no focus
    app.type("Wall")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({}, {0: "Wall"})))
    if preset_lines(folder)[4] != "0":
        raise Failure(f"panel width recorded as {preset_lines(folder)[4]}, expected 0")


def case_clear_answered_no_keeps_page(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Keep")
    app.keys("shift+Tab")     # Button3, Clear
    app.keys("space")
    app.confirm("n")
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Keep"})))


def case_clear_answered_yes_empties_page(app, folder):
    app.keys(*TO_GROUP_GRID)
    app.type("Gone")
    app.keys("Tab")
    app.type("gone-too")
    app.keys("shift+Tab", "shift+Tab")  # Button3, Clear
    app.keys("space")
    app.confirm("Return")     # Yes is the default button
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines()))


def case_no_exchange_file(app, folder):
    """Without an exchange file (the tool started without the host, or from
    a .bat without #cd) the window opens as usual and the status label says
    so and what to check; an environment file held by another program
    imports nothing and the label says why. OK creates the exchange file in
    the ANSI code page (no mark), restoring group 0 and layer 0, and the
    label says so before the window goes."""
    expect_said(status_label(app.session), "JWC_TEMP.TXT がありません", "REM #cd")
    app.keys(*TO_GROUP_GRID)
    app.type("1F")
    app.keys("Down")
    app.type("通り芯")
    holder = start_helper(app.session, app.session.hold_file, windows_path(folder / JWF_NAME), ready="held")
    try:
        import_through_dialog(app, windows_path(folder / JWF_NAME))
        deadline = time.monotonic() + STEP_TIMEOUT
        label = status_label(app.session)
        while "を読み込めませんでした" not in label and time.monotonic() < deadline:
            time.sleep(0.3)
            label = status_label(app.session)
        expect_said(label, f"{JWF_NAME} を読み込めませんでした（理由: ")
    finally:
        end_helper(holder)
    watch = LabelWatch(app.session)
    app.keys("alt+y")
    assert_exit(app)
    if "ページを保存し、JWC_TEMP.TXT を新しく作りました" not in watch.finish():
        raise Failure(f"the status label showed {watch.texts}, never that the exchange file was made")
    # Shift-JIS under a Japanese locale; elsewhere the code page's "?".
    codepage = "cp932" if app.session.locale.startswith("ja") else "cp1252"
    lines = naming_lines({0: "1F", 1: "通り芯"})
    expect_written(folder, "".join(line + "\r\n" for line in lines).encode(codepage, errors="replace"))


# --- The preset file and the environment-file import ----------------------------------

GEOMETRY = ["60", "40", "520", "360", "200"]  # left, top, outer width and height, panel width

# Page 3, chosen last: names in Japanese (all of them in code page 932).
PAGE3_GROUPS = {0: "基礎", 1: "一階", 2: "二階", 15: "屋根伏"}
PAGE3_LAYERS = {0: "通り芯", 1: "壁", 2 * 16 + 5: "建具", 2 * 16 + 15: "寸法線", 255: "最後"}


def preset_file(geometry, jfile, page, pages):
    """A preset file's lines: pages maps a page number to (comment, group
    names, layer names)."""
    lines = list(geometry) + [jfile, str(page)]
    for p in range(1, 21):
        comment, groups, layers = pages.get(p, ("", {}, {}))
        lines.append(comment)
        lines += [groups.get(g, "") for g in range(16)]
        lines += [layers.get(i, "") for i in range(256)]
    assert len(lines) == 5467
    return lines


def preset_page3():
    return preset_file(GEOMETRY, "", 3, {
        1: ("first page", {0: "P1"}, {0: "p1-layer"}),
        3: ("三階の設定", PAGE3_GROUPS, PAGE3_LAYERS),
        20: (" last ", {15: "  "}, {255: "end "}),
    })


def sjis_file(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp932")


# An exchange file in code page 932 whose first layer records make group 2
# and layer 5 the drawing's current ones.
SJIS_EXCHANGE = [
    "file=C:\\jww\\図面.jww",
    "hk 0",
    "lg2 2",
    "lgn二階",
    "ly5 2",
    "lyn建具",
    "ly6 1",
    "lg0",
    "ly0",
    "lc1",
    " -200 0 200 0",
]


def prepare_sjis_with_preset(folder):
    (folder / EXCHANGE).write_bytes(sjis_file(SJIS_EXCHANGE))
    (folder / PRESET).write_bytes(utf8_file(preset_page3()))


def x_geometry(app):
    """The X window's place and size: under Wine without a window manager
    that is the client area, the frame is Wine's own."""
    out = app.session.xdotool("getwindowgeometry", "--shell", app.window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return [int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")]


def wait_geometry(app, want, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = x_geometry(app)
        if got == want:
            return got
        time.sleep(0.2)
    return x_geometry(app)


def case_preset_page_three_shift_jis(app, folder):
    """Page 3 chosen last opens again; OK writes its names in Shift-JIS (the
    exchange file's code page, no mark) and restores group 2 and layer 5; the
    preset file is written back whole with the window's new place and size."""
    if not app.session.locale.startswith("ja"):
        raise Skipped(f"needs code page 932 (a ja_JP locale), not {app.session.locale}")
    # The frame Wine draws around the client area: the difference between
    # the outer rectangle applied from the preset file and the X window.
    before = x_geometry(app)
    outer = [int(v) for v in GEOMETRY[:4]]
    frame = [outer[0] - before[0], outer[1] - before[1], outer[2] - before[2], outer[3] - before[3]]
    if not (all(-40 <= d <= 0 for d in frame[:2]) and all(0 <= d <= 80 for d in frame[2:])):
        raise Failure(f"window at {before} (X), expected the outer rectangle {outer} around it")
    app.session.xdotool("windowmove", app.window, str(before[0] + 70), str(before[1] + 30))
    app.session.xdotool("windowsize", app.window, str(before[2] + 90), str(before[3] + 50))
    moved = wait_geometry(app, [before[0] + 70, before[1] + 30, before[2] + 90, before[3] + 50])
    time.sleep(0.3)
    app.keys("Return")
    assert_exit(app)
    expect_written(folder, sjis_file(naming_lines(PAGE3_GROUPS, PAGE3_LAYERS, current=(2, 5))))
    expect_no_leftovers(folder)

    data = (folder / PRESET).read_bytes()
    if not data.startswith(b"\xef\xbb\xbf") or not data.endswith(b"\r\n"):
        raise Failure("the preset file lacks its byte-order mark or its last CR LF")
    lines = preset_lines(folder)[:-1]
    if len(lines) != 5467:
        raise Failure(f"the preset file has {len(lines)} lines, expected 5467")
    want_outer = [moved[i] + frame[i] for i in range(4)]
    got_outer = [int(v) for v in lines[:4]]
    if any(abs(a - b) > 1 for a, b in zip(got_outer, want_outer)):
        raise Failure(f"recorded geometry {got_outer}, expected {want_outer} (X window {moved}, frame {frame})")
    if moved == before:
        print("    (the window could not be moved: its unchanged place was checked)", flush=True)
    if lines[4:] != preset_page3()[4:]:
        first = next(i for i, (a, b) in enumerate(zip(lines, preset_page3())) if i >= 4 and a != b)
        raise Failure(f"preset line {first + 1} is {lines[first]!r}, expected {preset_page3()[first]!r}")


JWF_NAME = "layers.jwf"
JWF_GROUPS = {0: "基礎", 1: "一階"}
JWF_LAYERS = {0: "通り芯", 1: "柱", 15: "基礎梁", 16: "壁", 17: "建具", 31: "寸法"}


def jwf_value(g):
    names = [JWF_GROUPS.get(g, "")] + [JWF_LAYERS.get(g * 16 + l, "") for l in range(16)]
    return ",".join(names)


def prepare_jwf(folder):
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    (folder / JWF_NAME).write_bytes(sjis_file([
        "[Settings]",
        "LAYNAM_0=" + jwf_value(0),
        "LAYNAM_1=" + jwf_value(1),
        "SCALE=100",
    ]))


def prepare_jwf_alone(folder):
    """The environment file beside the program, no exchange file."""
    prepare_jwf(folder)
    (folder / EXCHANGE).unlink()


def windows_path(path):
    """The path as Wine shows a Unix path: on drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def import_through_dialog(app, path):
    """Alt+J, then the path typed into the file-open dialog and Enter."""
    app.keys("alt+j")
    deadline = time.monotonic() + STEP_TIMEOUT
    dialog = None
    while time.monotonic() < deadline and not dialog:
        found = app.session.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
        others = [w for w in found if w != app.window and app.session.xdotool("getwindowname", w, check=False).strip()]
        dialog = others[0] if others else None
        time.sleep(0.2)
    if not dialog:
        raise Failure("the file-open dialog did not appear")
    dialog_name = app.session.xdotool("getwindowname", dialog).strip()
    time.sleep(0.5)
    app.focus(dialog)
    # Characters outside the keyboard's map need a slower pace: xdotool maps
    # each to a spare key first, and Wine must see the new map before the key.
    app.session.xdotool("type", "--delay", "30" if path.isascii() else "120", path)
    app.keys("Return", window=dialog)
    app.session.wait_window_gone("^" + dialog_name + "$")
    time.sleep(0.3)


def case_import_through_dialog(app, folder):
    """Alt+J opens the file-open dialog; the path typed there and Enter fill
    page 1 from the Shift-JIS environment file; OK writes those names, and the
    preset file remembers the file chosen."""
    if not app.session.locale.startswith("ja"):
        raise Skipped(f"needs code page 932 (a ja_JP locale), not {app.session.locale}")
    chosen = windows_path(folder / JWF_NAME)
    import_through_dialog(app, chosen)
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines(JWF_GROUPS, JWF_LAYERS)))
    lines = preset_lines(folder)
    if lines[5] != chosen:
        raise Failure(f"the preset file remembers {lines[5]!r}, expected {chosen!r}")


def old_preset():
    return utf8_file(preset_file(GEOMETRY, "C:\\jww\\old.jwf", 2,
                                 {2: ("kept", {0: "残す"}, {0: "keep", 255: "末尾"})}))


def prepare_fixture_and_preset(folder):
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    (folder / PRESET).write_bytes(old_preset())


def refuse_new_files(folder):
    """Makes the folder refuse new files (chattr +i): its files may still be
    rewritten, none created, renamed or removed. Skipped where it cannot."""
    if not shutil.which("chattr"):
        raise Skipped("chattr is not installed")
    result = subprocess.run(["chattr", "+i", str(folder)], capture_output=True, text=True, timeout=STEP_TIMEOUT)
    if result.returncode != 0:
        raise Skipped(f"chattr +i is not available here: {result.stderr.strip() or result.returncode}")
    try:
        (folder / "probe").write_bytes(b"")
    except OSError:
        return
    (folder / "probe").unlink(missing_ok=True)
    accept_new_files(folder)
    raise Skipped("chattr +i does not keep files out of the folder here")


def accept_new_files(folder):
    subprocess.run(["chattr", "-i", str(folder)], capture_output=True, timeout=STEP_TIMEOUT)


def case_folder_without_new_files_rewrites_in_place(session, folder):
    """OK in a folder where existing files may be rewritten but no file can be
    created or renamed (chattr +i, from before the start): the exchange file
    and the preset file are rewritten in place, and nothing else appears."""
    refuse_new_files(folder)
    try:
        app = App(session, folder)
        try:
            change_group_0_and_ok(app)
        finally:
            app.stop()
    finally:
        accept_new_files(folder)
    expect_written(folder, utf8_file(naming_lines({0: "Changed"}, {0: "keep", 255: "末尾"})))
    page2 = preset_lines(folder)[7 + 273:7 + 2 * 273]
    if page2[0] != "kept" or page2[1] != "Changed" or page2[17] != "keep" or page2[17 + 255] != "末尾":
        raise Failure(f"page 2 of the preset file holds {page2[0]!r}, {page2[1]!r}, {page2[17]!r}, {page2[272]!r}")
    expect_no_leftovers(folder)


def case_clear_then_cancel_keeps_files(app, folder):
    """Clear answered Yes, then Cancel: the page stored in the preset file
    and the exchange file stay as they were."""
    app.keys("Tab", "Tab")    # Edit1, Button3 (the preset file opens page 2)
    app.keys("space")
    app.confirm("Return")
    app.keys("alt+n")
    app.confirm("y")          # the Clear is an edit: leaving without it is asked about
    assert_exit(app)
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the preset file was changed")
    if (folder / EXCHANGE).read_bytes() != FIXTURE.read_bytes():
        raise Failure("the exchange file was changed")
    expect_no_leftovers(folder)


# --- Stored values that must not make the window unusable ---------------------------------

def prepare_geometry(geometry):
    """The fixture exchange file and a preset file with the given window
    place, size and panel width (lines 1 to 5), its pages empty."""
    def prepare(folder):
        shutil.copyfile(FIXTURE, folder / EXCHANGE)
        (folder / PRESET).write_bytes(utf8_file(preset_file(geometry, "", 1, {})))
    return prepare


def case_off_screen_place_opens_in_sight(app, folder):
    """A place far off the screen (preset lines 1 and 2): the window opens
    on the screen, centred, with the stored size; OK works and, the window
    not moved, keeps the place stored (the screen it names may be back at
    the next start)."""
    x, y, width, height = x_geometry(app)
    if x < 0 or y < 0 or x + width > SCREEN[0] or y + height > SCREEN[1]:
        raise Failure(f"window at {[x, y, width, height]} (X), not within the screen {SCREEN}")
    if abs((x + width / 2) - SCREEN[0] / 2) > 20 or abs((y + height / 2) - SCREEN[1] / 2) > 30:
        raise Failure(f"window at {[x, y, width, height]} (X), not centred on the screen {SCREEN}")
    app.keys(*TO_GROUP_GRID)
    app.type("Seen")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Seen"})))
    if preset_lines(folder)[:5] != ["-100000", "-100000", "480", "320", "240"]:
        raise Failure(f"recorded {preset_lines(folder)[:5]}, not the place and size stored")


def case_widest_panel_shows_both_grids(app, folder):
    """A panel width of 2147483647 (preset line 5) is limited to what the
    window shows, leaving the layer-name grid its 30 pixels: both grids take
    the focus and a name, and OK records the width shown."""
    client_width, _ = app.client_size()
    app.keys(*TO_GROUP_GRID)
    app.type("Group")
    app.keys("Tab")          # the layer-name grid
    app.type("Layer")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Group"}, {0: "Layer"})))
    width = int(preset_lines(folder)[4])
    if not 30 < width <= client_width - 3 - 30:
        raise Failure(f"panel width recorded as {width}, not within the window's {client_width} pixels")


# --- A preset file that cannot be read, or not be written ------------------------------------

WARNING_TITLE = "警告"  # the warning that the stored pages could not be read


class StartsItself:
    """Marks a case that starts the program itself, in a folder that
    `prepare` has filled beside t506.exe; the case gets (session, folder)."""

    def __init__(self, prepare):
        self.prepare = prepare


def release_held_file(holder):
    """Ends hold_file's standard input, so that it closes the file, and
    waits until it has."""
    if not holder.stdin.closed:
        holder.stdin.close()
    try:
        holder.wait(STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        holder.kill()
        holder.wait()
        raise Failure("hold_file did not let the file go")


@contextlib.contextmanager
def started_while_held(session, folder, name):
    """The program started while another program holds the file `name` of
    its folder for longer than the start waits. Yields the program, once the
    warning at start has been read and closed with Enter, the holder and what
    the warning said; on the way out the program is stopped and the holder
    ended, and a failure leaves a picture of the screen beside the folder."""
    session.wait_wine()
    holder = start_helper(session, session.hold_file, windows_path(folder / name), ready="held")
    try:
        app = App(session, folder, wait_wine=False)
        try:
            box = session.find_window(WARNING_TITLE, STEP_TIMEOUT)
            if not box:
                raise Failure("no warning at start")
            said = window_text(session, WARNING_TITLE)
            app.keys("Return", window=box)
            session.wait_window_gone(WARNING_TITLE)
            yield app, holder, said
        except Exception:
            session.screenshot(folder.parent / (folder.name + ".png"))
            raise
        finally:
            app.stop()
    finally:
        release_held_file(holder)


def case_held_preset_kept_with_warning(session, folder):
    """A preset file that another program holds open for writing while the
    program starts: a warning says that the stored pages could not be read
    and will not be saved; the pages start empty. The other program then lets
    the file go, before OK: OK still writes the exchange file, and the preset
    file, which could now be written, stays byte for byte as it was."""
    if not session.hold_file:
        raise Skipped("the hold_file helper was not given (--hold-file)")
    with started_while_held(session, folder, PRESET) as (app, holder, said):
        expect_said(said, "保存されているページ（t506.dat）を読み込めませんでした。")
        # Only what the program remembers of the failed read keeps the
        # preset file from being written at OK now.
        release_held_file(holder)
        app.keys(*TO_GROUP_GRID)
        app.type("New")
        app.keys(*CELL_THEN_OK)
        assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "New"})))
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the preset file was changed")
    expect_no_leftovers(folder)


def prepare_read_only_preset(folder):
    prepare_fixture_and_preset(folder)
    (folder / PRESET).chmod(0o444)


def case_read_only_preset_kept(app, folder):
    """A preset file marked read-only is read as usual, and OK leaves it
    byte for byte as it was, still read-only; the exchange file is written."""
    app.keys(*TO_GROUP_GRID)  # the page chosen last (2) holds 残す in group 0
    app.type("Changed")
    if app.session.find_window(WARNING_TITLE, 1):
        raise Failure("a warning appeared for a preset file that can be read")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Changed"}, {0: "keep", 255: "末尾"})))
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the read-only preset file was changed")
    if (folder / PRESET).stat().st_mode & 0o777 != 0o444:
        raise Failure(f"the preset file's mode became {(folder / PRESET).stat().st_mode & 0o777:o}, expected 444")
    expect_no_leftovers(folder)


# --- OK while other programs hold the files, on a full disk, with a second copy -------------

NOTICE_TITLE = "お知らせ"  # a second copy in the same folder tells the user so


def start_helper(session, helper, *args, ready):
    """A helper program on the Wine server of the case, once it says `ready`."""
    if not helper:
        raise Failure("the helper program was not given (--hold-file, --touch-new-files)")
    process = subprocess.Popen([session.wine_run, str(helper), *args], env=session.env(), stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = process.stdout.readline().strip()
    if line != ready.encode():
        process.kill()
        raise Failure(f"{Path(helper).name} said {line!r}: {process.stderr.read().decode()[-300:]}")
    return process


def end_helper(process):
    """Ends a helper (its standard input closes) and returns what it said."""
    process.stdin.close()
    try:
        out = process.stdout.read()
        process.wait(STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise Failure("a helper program did not end")
    return out.decode("utf-8", "replace")


def answer_warning(app, key, read=False):
    """The warning OK shows when a file could not be saved (再試行 R, 戻る B,
    終了 E): there, then answered with `key`. Returns what it said, when asked
    to read it."""
    return app.answer(WARNING_TITLE, key, read)


def end_at_warning(app):
    """The user ends (終了) with what could be written."""
    return answer_warning(app, "e")


HOST_EXCHANGE = b"\xef\xbb\xbfhq\r\n" + FIXTURE.read_bytes()[3:]  # as the host writes it: "hq" first
EDITED = utf8_file(naming_lines({0: "Changed"}, {0: "keep", 255: "末尾"}))  # page 2 of old_preset(), group 0 typed


def change_group_0_and_ok(app, warned=False):
    """"Changed" typed as the name of group 0 of the page shown, then OK;
    warned: OK warns that a file could not be saved, and the user ends there
    (終了). The program ends with code 0."""
    app.keys(*TO_GROUP_GRID)
    app.type("Changed")
    app.keys(*CELL_THEN_OK)
    if warned:
        end_at_warning(app)
    assert_exit(app)


def prepare_host_exchange_and_preset(folder):
    (folder / EXCHANGE).write_bytes(HOST_EXCHANGE)
    (folder / PRESET).write_bytes(old_preset())


def expect_pages_saved(folder):
    page2 = preset_lines(folder)[7 + 273:7 + 2 * 273]
    if page2[1] != "Changed" or page2[17] != "keep":
        raise Failure(f"page 2 of the preset file holds {page2[1]!r}, {page2[17]!r}: the edit was not saved")


def case_held_exchange_file_waited_out(app, folder):
    """The exchange file held (others may only read it) when OK writes it:
    the program waits while its complete new file stands beside the target,
    and once the hold ends it takes its place; nothing else is left."""
    holder = start_helper(app.session, app.session.hold_file, windows_path(folder / EXCHANGE), ready="held")
    try:
        app.keys(*TO_GROUP_GRID)
        app.type("Changed")
        app.keys(*CELL_THEN_OK)
        deadline = time.monotonic() + STEP_TIMEOUT
        while not list(folder.glob(EXCHANGE + ".*.tmp")):
            if time.monotonic() > deadline:
                raise Failure("the program wrote no new exchange file to wait with")
            time.sleep(0.02)
        end_helper(holder)  # the hold ends while the program waits
        assert_exit(app)
    finally:
        if holder.poll() is None:
            end_helper(holder)
    expect_written(folder, EDITED)
    expect_pages_saved(folder)
    expect_no_leftovers(folder)


def case_held_preset_file_waited_out(app, folder):
    """The preset file held for 2 s from just before OK: the save waits
    the hold out; both files are written, without a word."""
    app.keys(*TO_GROUP_GRID)
    app.type("Changed")
    holder = start_helper(app.session, app.session.hold_file, "--ms", "2000", windows_path(folder / PRESET),
                          ready="held")
    try:
        app.keys(*CELL_THEN_OK)
        assert_exit(app)
    finally:
        said = end_helper(holder)
    if "released" not in said:
        raise Failure("hold_file did not hold the preset file to the end")
    expect_written(folder, EDITED)
    expect_pages_saved(folder)
    expect_no_leftovers(folder)


def case_scanner_opening_new_files_loses_nothing(session, folder):
    """A program that opens every new file of the folder for 0.3 s, as a
    virus scanner does (the program's own new files, the old files it moves
    aside, the files that take the targets' names): OK writes both files,
    and none of the program's own files is left."""
    scanner = start_helper(session, session.touch_new_files, "--ms", "300", windows_path(folder), ready="watching")
    try:
        app = App(session, folder, wait_wine=False)
        try:
            change_group_0_and_ok(app)
        finally:
            app.stop()
    finally:
        held = [line.strip() for line in end_helper(scanner).splitlines()]
    for name in (EXCHANGE, PRESET):
        if f"held {name}" not in held:
            raise Failure(f"the scanner did not hold {name} (it held {held})")
    print(f"    (the scanner held: {', '.join(line[5:] for line in held if line.startswith('held '))})", flush=True)
    expect_written(folder, EDITED)
    expect_pages_saved(folder)
    expect_no_leftovers(folder)


def ok_with_file_held_long(app, folder, held):
    """OK while the file `held` is held for longer than the program waits:
    a warning says what could not be saved, and why, and the user ends there
    (終了); nothing is left beside the files (no file of the program's, none
    of the system's)."""
    holder = start_helper(app.session, app.session.hold_file, windows_path(folder / held), ready="held")
    try:
        change_group_0_and_ok(app, warned=True)
        expect_no_leftovers(folder)
    finally:
        end_helper(holder)


def case_preset_held_long_is_told(app, folder):
    """The preset file held too long: the drawing still gets its names, the
    preset file stays as it was."""
    ok_with_file_held_long(app, folder, PRESET)
    expect_written(folder, EDITED)
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the preset file was changed")


def case_exchange_held_long_is_told(app, folder):
    """The exchange file held too long: it stays as the host wrote it ("hq"
    first: the host shows 未実行), and the pages are saved."""
    ok_with_file_held_long(app, folder, EXCHANGE)
    if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE:
        raise Failure("the exchange file was changed")
    expect_pages_saved(folder)


LOCK_FILE = "t506_実行中.lock"  # the file by which a copy claims its folder while it runs


def second_copy_refused(app, command, cwd, what, env=None):
    """A second copy started by `command` in `cwd`: it says that one runs
    in the folder already and ends at once, with code 0."""
    log = open(app.folder.parent / (app.folder.name + ".second.log"), "ab")
    second = subprocess.Popen([app.session.wine_run, *command], cwd=cwd, env=env or app.session.env(),
                              stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        box = app.session.find_window(NOTICE_TITLE, START_TIMEOUT)
        if not box:
            raise Failure(f"the second copy {what} said nothing")
        time.sleep(0.3)
        app.keys("Return", window=box)
        code = second.wait(STEP_TIMEOUT)
        if code != 0:
            raise Failure(f"the second copy {what} ended with code {code}")
    finally:
        if second.poll() is None:
            os.killpg(second.pid, signal.SIGKILL)
            second.wait()
        log.close()


def light_prefix_beside(prefix, path):
    """A Wine prefix of its own (its own Wine server, as another session or
    PC has) made in a moment: the registry of `prefix` copied, its drive C:
    and drive letters shared."""
    path.mkdir()
    for name in ("system.reg", "user.reg", "userdef.reg", ".update-timestamp"):
        shutil.copy2(prefix / name, path / name)
    for name in ("drive_c", "dosdevices"):
        (path / name).symlink_to(prefix / name)
    return path


def free_drive_letter(prefix):
    devices = prefix / "dosdevices"
    return next(letter for letter in "yxwvutsrqponmlkjihgfed" if not (devices / f"{letter}:").exists())


@contextlib.contextmanager
def other_names(session, folder):
    """The folder by other names while the block runs: as the root of
    another drive letter (a link in the prefix's dosdevices, as subst or a
    mapped drive makes one) and through a symbolic link to it. Yields how a
    second copy starts by each of them and by its path after "\\\\?\\":
    (command, working folder, what)."""
    letter = free_drive_letter(session.prefix)
    drive = session.prefix / "dosdevices" / f"{letter}:"
    link = folder.parent / (folder.name + "-link")
    try:
        drive.symlink_to(folder)
        link.symlink_to(folder)
        yield [([f"{letter.upper()}:\\t506.exe"], folder.parent, "in a drive's root"),
               (["\\\\?\\" + windows_path(folder / "t506.exe")], folder.parent, "by its \\\\?\\ path"),
               (["t506.exe"], link, "through a symbolic link")]
    finally:
        drive.unlink(missing_ok=True)
        link.unlink(missing_ok=True)


def case_second_copy_defers_to_first(app, folder):
    """A second copy started in the same folder says that one runs there
    already and ends without touching a file, however the folder is named:
    by the same path, by each of other_names, and from another Wine prefix
    (another Wine server: a session or PC of its own, which meets the claim
    by its locked byte). While the first copy runs its claim's file stands
    in the folder; it goes with the first copy, whose OK writes both
    files."""
    if not (folder / LOCK_FILE).exists():
        raise Failure(f"no {LOCK_FILE} in the folder while the program runs")
    second_copy_refused(app, ["t506.exe"], folder, "by the same path")
    with other_names(app.session, folder) as starts:
        for command, cwd, what in starts:
            second_copy_refused(app, command, cwd, what)
    other = copy.copy(app.session)
    other.prefix = light_prefix_beside(app.session.prefix, folder.parent / (folder.name + "-other-prefix"))
    try:
        second_copy_refused(app, ["t506.exe"], folder, "from another Wine prefix", env=other.env())
    finally:
        other.stop_wine()
    if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE or (folder / PRESET).read_bytes() != old_preset():
        raise Failure("a second copy changed a file")
    if app.window not in app.session.xdotool("search", "--onlyvisible", "--name", TITLE, check=False).split():
        raise Failure("the first copy's window is gone")
    change_group_0_and_ok(app)
    expect_written(folder, EDITED)
    expect_pages_saved(folder)
    expect_no_leftovers(folder)


def end_session(app):
    """Wine's end of the session, as signing out or shutting down ends it:
    wineboot sends WM_QUERYENDSESSION to every top-level window of each
    program (and, after 5 s without an answer, shows a box of its own), then
    WM_ENDSESSION, and ends a program that agreed and is still there. It
    ends with 0 when every program agreed, else 1."""
    log = open(app.folder.parent / (app.folder.name + ".wineboot.log"), "wb")
    return subprocess.Popen([app.session.wine_run, "wineboot", "--end-session"], env=app.session.env(),
                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)


def case_session_end_with_edits_asks(app, folder):
    """The session ends while an edit is not saved: the tool asks as the
    close box asks; いいえ keeps the session, the window and the edit, which
    OK then writes."""
    app.keys(*TO_GROUP_GRID)
    app.type("Changed")
    ending = end_session(app)
    said = app.answer(CONFIRM_TITLE, "n", read=True)
    expect_said(said, "変更を保存せずに終了しますか")
    if ending.wait(STEP_TIMEOUT) == 0:
        raise Failure("the session ended although the tool said no")
    if app.process.poll() is not None or not app.session.find_window(TITLE, STEP_TIMEOUT):
        raise Failure("the tool did not stay")
    if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE:
        raise Failure("the exchange file was changed")
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, EDITED)
    expect_pages_saved(folder)
    expect_no_leftovers(folder)


def case_session_end_without_edits_ends_at_once(app, folder):
    """The session ends with nothing to lose: the tool asks nothing and ends
    as by Cancel, writing nothing: the exchange file keeps the host's "hq"
    first, the pages stay, and the folder's claim goes with the tool."""
    ending = end_session(app)
    assert_exit(app)
    if ending.wait(STEP_TIMEOUT) != 0:
        raise Failure("wineboot says a program kept the session from ending")
    if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE:
        raise Failure("the exchange file was changed")
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the preset file was changed")
    expect_no_leftovers(folder)


def with_file_size_limit(session, folder, limit):
    """The session with a Wine start whose files cannot grow beyond `limit`
    bytes, as on a full disk (the write fails; the signal that would end the
    program is ignored)."""
    wrapper = (folder.parent / (folder.name + "-wine-run")).resolve()
    wrapper.write_text(
        f"#!{sys.executable}\n"
        "import os, resource, signal, sys\n"
        "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
        f"resource.setrlimit(resource.RLIMIT_FSIZE, ({limit}, {limit}))\n"
        f"os.execv({session.wine_run!r}, [{session.wine_run!r}] + sys.argv[1:])\n")
    wrapper.chmod(0o755)
    limited = copy.copy(session)
    limited.wine_run = str(wrapper)
    return limited


def case_full_disk_is_told(session, folder):
    """A disk with room for the exchange file but not for the preset file:
    the drawing gets its names, a warning says that the pages could not be
    saved, and the preset file stays as it was, with nothing beside it."""
    # The case's Wine server starts without the limit, kept by a helper that
    # holds a file outside the folder.
    keep = folder.parent / (folder.name + ".server")
    keep.write_bytes(b"")
    session.wait_wine()
    server = start_helper(session, session.hold_file, windows_path(keep), ready="held")
    try:
        app = App(with_file_size_limit(session, folder, 8000), folder, wait_wine=False)
        try:
            change_group_0_and_ok(app, warned=True)
        finally:
            app.stop()
    finally:
        end_helper(server)
    expect_written(folder, EDITED)
    if (folder / PRESET).read_bytes() != old_preset():
        raise Failure("the preset file was changed")
    expect_no_leftovers(folder)


def prepare_exchange_only(folder):
    (folder / EXCHANGE).write_bytes(HOST_EXCHANGE)


def case_folder_refusing_new_files_without_preset_is_told(session, folder):
    """A folder where files may be rewritten but none created (chattr +i),
    without a preset file yet: the program cannot claim the folder by a
    file, and a second copy is refused by the mutex, which names the folder
    as the file system knows it, whatever name the copy was started by;
    the exchange file is rewritten in place, and a warning says that the
    pages could not be saved."""
    refuse_new_files(folder)
    try:
        # The other names stand from before the start: Wine gives a folder
        # the serial number of the drive letter it finds it on, which
        # Windows does not.
        with other_names(session, folder) as starts:
            app = App(session, folder)
            try:
                second_copy_refused(app, ["t506.exe"], folder, "in a folder that refuses new files")
                for command, cwd, what in starts:
                    second_copy_refused(app, command, cwd, what)
                change_group_0_and_ok(app, warned=True)
            finally:
                app.stop()
    finally:
        accept_new_files(folder)
    expect_written(folder, utf8_file(naming_lines({0: "Changed"})))
    if (folder / PRESET).exists():
        raise Failure("a preset file appeared in a folder that refuses new files")
    expect_no_leftovers(folder)


# --- What the start and OK tell: holds, a way back, names the code page lacks, leaving ----------

# The host's file with "hq" first, in UTF-8 with its mark; group 2 and layer 5 current.
HOST_EXCHANGE_G2L5 = utf8_file(["hq", "lg2", "ly5"])


def prepare_host_exchange_g2l5(folder):
    (folder / EXCHANGE).write_bytes(HOST_EXCHANGE_G2L5)


def expect_running(app, after):
    time.sleep(0.3)
    if app.process.poll() is not None:
        raise Failure(f"the program ended after {after}")


def expect_said(text, *parts):
    for part in parts:
        if part not in text:
            raise Failure(f"the message lacks {part!r}: {text!r}")


def case_exchange_held_at_start_told_and_read_again(session, folder):
    """The exchange file held by another program while the tool starts and
    after the wait: a warning says so before any editing, and what OK will
    do. OK reads it again; still held, it writes no name (no other encoding,
    no other layer group) and offers a way back; once the hold is over, OK
    writes the names in UTF-8 with the mark and restores group 2, layer 5."""
    with started_while_held(session, folder, EXCHANGE) as (app, holder, said):
        expect_said(said, "交換ファイル（JWC_TEMP.TXT）を読み込めませんでした。", "［ＯＫ］を押したときにもう一度読み込みます。")
        app.keys(*TO_GROUP_GRID)
        app.type("Held")
        app.keys("alt+y")
        expect_said(answer_warning(app, "b", read=True), "読み込めないため、レイヤ名を書き込めません。", "［戻る］")
        expect_running(app, "戻る")
        if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE_G2L5:
            raise Failure("the exchange file was changed although it could not be read")
        release_held_file(holder)
        app.keys("alt+y")
        assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Held"}, current=(2, 5))))
    if preset_lines(folder)[8] != "Held":
        raise Failure(f"the preset file holds {preset_lines(folder)[8]!r} as group 0 of page 1")
    expect_no_leftovers(folder)


def case_short_holds_at_start_cost_a_short_wait(session, folder):
    """The exchange file and the preset file held for 2 s from just before
    the start, as a scanner may: the start waits them out without a word,
    the page chosen last opens with its names, and OK writes both files."""
    session.wait_wine()
    holders = [start_helper(session, session.hold_file, "--ms", "2000", windows_path(folder / name), ready="held")
               for name in (EXCHANGE, PRESET)]
    try:
        app = App(session, folder, wait_wine=False)
        try:
            if session.find_window(WARNING_TITLE, 1):
                raise Failure("a warning appeared for holds that ended within the wait")
            change_group_0_and_ok(app)  # page 2, group 0 holds 残す
        finally:
            app.stop()
    finally:
        said_by = [end_helper(holder) for holder in holders]
    if not all("released" in out for out in said_by):
        raise Failure("hold_file did not hold both files to the end")
    expect_written(folder, EDITED)
    expect_pages_saved(folder)


def case_refused_save_retried_or_returned_from(app, folder):
    """The preset file held longer than the wait at OK: the warning offers
    再試行, 戻る and 終了. 戻る leaves the window with every edit and the
    exchange file as the host wrote it; OK again, the hold over by 再試行,
    saves the pages and writes every name typed."""
    holder = start_helper(app.session, app.session.hold_file, windows_path(folder / PRESET), ready="held")
    try:
        app.keys(*TO_GROUP_GRID)  # page 2, group 0 holds 残す
        app.type("Changed")
        app.keys("alt+y")
        expect_said(answer_warning(app, "b", read=True), "ページ（t506.dat）を保存できませんでした。", "［再試行］",
                    "［戻る］", "［終了］")
        expect_running(app, "戻る")
        if (folder / EXCHANGE).read_bytes() != HOST_EXCHANGE or (folder / PRESET).read_bytes() != old_preset():
            raise Failure("a file was changed before the pages could be saved")
        app.click(GROUP_NAME_X, ROW_Y[1])  # group 1
        app.type("More")
        app.keys("alt+y")
        box = app.session.find_window(WARNING_TITLE, STEP_TIMEOUT)
        if not box:
            raise Failure("no warning at the second OK")
        end_helper(holder)
        answer_warning(app, "r")
        assert_exit(app)
    finally:
        if holder.poll() is None:
            end_helper(holder)
    expect_written(folder, utf8_file(naming_lines({0: "Changed", 1: "More"}, {0: "keep", 255: "末尾"})))
    page2 = preset_lines(folder)[7 + 273:7 + 2 * 273]
    if page2[1:3] != ["Changed", "More"]:
        raise Failure(f"page 2 of the preset file holds {page2[1:3]}")
    expect_no_leftovers(folder)


def case_names_outside_the_code_page_shown_first(app, folder):
    """Names typed through the input method that Shift-JIS lacks (😀, 𠮷):
    OK shows them, with the page, the row and the characters, before they
    become "?". 戻る writes nothing; 続ける writes "??" as the conversion
    gives it; the preset file keeps them whole."""
    if not app.session.locale.startswith("ja"):
        raise Skipped(f"needs code page 932 (a ja_JP locale), not {app.session.locale}")
    app.keys(*TO_GROUP_GRID)             # page 3, group 0
    ime(app, "😀絵文字", into="T506StringGrid")
    app.keys("Tab")                      # the layer-name grid, 0-0
    ime(app, "𠮷野家", into="T506StringGrid")
    app.keys("alt+y")
    expect_said(app.confirm("b", read=True),  # 戻る
                "ページ③ レイヤグループ 0「😀絵文字」: 😀", "ページ③ レイヤ 0-0「𠮷野家」: 𠮷", "「?」")
    expect_running(app, "戻る")
    if (folder / EXCHANGE).read_bytes() != sjis_file(SJIS_EXCHANGE):
        raise Failure("the exchange file was changed before the user went on")
    app.keys("alt+y")
    app.confirm("c")                     # 続ける
    assert_exit(app)
    groups, layers = dict(PAGE3_GROUPS), dict(PAGE3_LAYERS)
    groups[0], layers[0] = "??絵文字", "??野家"
    expect_written(folder, sjis_file(naming_lines(groups, layers, current=(2, 5))))
    _, kept_groups, kept_layers = preset_page(folder, 3)
    if (kept_groups[0], kept_layers[0]) != ("😀絵文字", "𠮷野家"):
        raise Failure(f"the preset file keeps {kept_groups[0]!r}, {kept_layers[0]!r}")


def case_escape_after_conversion_asks_first(app, folder):
    """An input-method user's Escapes after an edit: the first takes back the
    cell being converted in, the next is Cancel and asks before the other
    edits are lost (いいえ the default), the third closes the question; the
    tool stays, and OK saves the edit."""
    app.keys(*TO_GROUP_GRID)  # page 2, group 0: 残す
    app.type("Kept")
    app.keys("Down")          # group 1, the editor still open
    ime(app, "変換", into="Edit")
    app.keys("Escape", "Escape")
    expect_said(app.confirm("Escape", read=True), "変更を保存せずに終了しますか", "はい(&Y)", "いいえ(&N)")
    expect_running(app, "three Escapes")
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Kept", 1: "二階"}, EDIT_PAGE2[2])))


# --- Typing through an input method ------------------------------------------------------

def ime(app, *arguments, into):
    """The helper plays an input method on the control that has the focus:
    "--start" starts a composition, any other text is committed as one burst
    of WM_IME_CHAR ("--enter" after it: confirmed by the input method's own
    Enter; "--then-click-tab N": tab N clicked before the window has handled
    it). into: the window class that must get it."""
    if not app.session.ime_burst:
        raise Failure("the ime_burst helper was not given (--ime-burst)")
    argument = " ".join(arguments)
    command = [app.session.wine_run, str(app.session.ime_burst), *arguments]
    result = subprocess.run(command, env=app.session.env(), stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise Failure(f"ime_burst failed ({result.returncode}): {result.stderr.strip()[-300:]}")
    got = (result.stdout.strip().splitlines() or [""])[-1]
    if got.lower() != into.lower():
        raise Failure(f"ime_burst {argument}: went to a {got!r} window, expected {into!r}")
    time.sleep(0.5)


def case_ime_burst_lands_whole(app, folder):
    """Text committed by an input method reaches the files exactly as typed:
    a burst of Japanese with a surrogate pair into the comment and into a
    grid cell that is not being edited; a composition that starts on a grid
    cell holding text opens the cell editor, and its result replaces the text."""
    if not app.session.ime_burst:
        raise Skipped("the ime_burst helper was not given (--ime-burst)")
    # 𠮷 and 𩸽 lie outside the basic plane: two UTF-16 units each.
    comment, group, layer = "一階平面図𠮷", "平面図𠮷", "壁𩸽"
    app.keys("Tab")                      # Edit1
    ime(app, comment, into="Edit")
    app.keys("Tab", "Tab")               # Button3, the group-name grid
    ime(app, group, into="T506StringGrid")
    app.keys("Tab")                      # the layer-name grid
    app.type("old")
    app.keys("shift+Tab", "Tab")         # editing ends; the grid has the focus again
    ime(app, "--start", into="T506StringGrid")
    ime(app, layer, into="Edit")         # the cell editor took the composition over
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: group}, {0: layer})))
    if preset_lines(folder)[7] != comment:
        raise Failure(f"the preset file holds the comment {preset_lines(folder)[7]!r}, expected {comment!r}")


# --- Editing names: Escape and page switches in a cell, blocks of names, undo ----------

def clipboard_helper(app, action, path):
    if not app.session.clipboard:
        raise Failure("the clipboard helper was not given (--clipboard)")
    command = [app.session.wine_run, str(app.session.clipboard), action, windows_path(path)]
    result = subprocess.run(command, env=app.session.env(), stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise Failure(f"clipboard {action} failed ({result.returncode}): {result.stderr.strip()[-300:]}")


def set_clipboard(app, text):
    """Puts text on the clipboard as another program (a spreadsheet) does;
    the helper's files lie beside the case's folder, not in it."""
    source = app.folder.parent / (app.folder.name + ".clipboard-in.txt")
    source.write_bytes(text.encode("utf-8"))
    clipboard_helper(app, "--set", source)


def clipboard_text(app):
    target = app.folder.parent / (app.folder.name + ".clipboard-out.txt")
    target.unlink(missing_ok=True)
    clipboard_helper(app, "--get", target)
    return target.read_bytes().decode("utf-8")


def expect_clipboard(app, want, what):
    got = clipboard_text(app)
    if got != want:
        raise Failure(f"{what}: the clipboard holds {got!r}, expected {want!r}")


def preset_page(folder, page):
    """A page of the preset file the program wrote: comment, 16 group
    names, 256 layer names."""
    lines = preset_lines(folder)[7 + (page - 1) * 273:7 + page * 273]
    return lines[0], lines[1:17], lines[17:]


def expect_preset_group(folder, page, group, want):
    got = preset_page(folder, page)[1][group]
    if got != want:
        raise Failure(f"page {page} keeps {got!r} as the name of group {group:X}, expected {want!r}")


# Page 2 (chosen last) and page 3 hold names of their own.
EDIT_PAGE2 = ("二", {0: "残す", 1: "二階"}, {0: "keep", 255: "末尾"})
EDIT_PAGE3 = ("三", {0: "三階"}, {0: "third"})


def prepare_editing_pages(folder):
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    (folder / PRESET).write_bytes(utf8_file(preset_file(["50", "50", "480", "320", "240"], "", 2,
                                                        {2: EDIT_PAGE2, 3: EDIT_PAGE3})))


def case_escape_in_cell_gives_back_its_text(app, folder):
    """Escape while a cell is being edited puts back the text the cell had
    when the editor came to it and leaves the tool open; a cell left with
    a row key keeps what was typed."""
    app.keys(*TO_GROUP_GRID)  # page 2, group 0: 残す
    app.type("Gone")
    app.keys("Escape")
    expect_running(app, "Escape in a cell")
    app.keys("Down")          # group 1: the grid had the keyboard again
    app.type("Kept")
    app.keys("Down")          # group 2, still editing
    app.type("Lost")
    app.keys("Escape")
    expect_running(app, "Escape in a cell")
    app.keys("Return")        # OK
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "残す", 1: "Kept"}, EDIT_PAGE2[2])))


def case_enter_in_cell_moves_down_and_enter_is_ok(app, folder):
    """Enter in a cell being edited keeps its text, ends the editing and
    goes one row down (Shift+Enter one up), as in a spreadsheet: the Enter
    that confirms an input method's conversion and a habitual Enter after
    it leave the tool open; Enter with no cell open is OK."""
    app.keys(*TO_GROUP_GRID, "Tab")      # the layer-name grid, 0-0
    app.keys("Down", "Down")
    app.type("two")                      # 0-2
    app.keys("shift+Return")             # 0-1, no cell open
    expect_running(app, "Shift+Enter in a cell")
    ime(app, "--start", into="T506StringGrid")
    ime(app, "壁𩸽", "--enter", into="Edit")  # the conversion, confirmed by the input method's Enter,
    app.keys("Return")                   # and a habitual Enter after it: 0-2
    expect_running(app, "two Enters after a conversion")
    app.type("three")                    # in place of "two": the cursor went one row down
    app.keys("Return")                   # 0-3, no cell open
    expect_running(app, "Enter in a cell")
    app.keys("Return")                   # OK
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({}, {1: "壁𩸽", 2: "three"})))


def case_page_switch_ends_cell_editing(app, folder):
    """Ctrl+Tab and Ctrl+Shift+Tab while a cell is being edited: the page
    left keeps what was typed, and what is typed next is typing on the page
    shown, in place of its name (never added to it)."""
    app.keys(*TO_GROUP_GRID)  # page 2, group 0: 残す
    app.type("Two")
    app.keys("ctrl+Tab")      # page 3
    app.type("Three")         # in place of 三階
    app.keys("ctrl+shift+Tab")
    app.keys("alt+y")         # OK on page 2
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Two", 1: "二階"}, EDIT_PAGE2[2])))
    expect_preset_group(folder, 3, 0, "Three")


def case_late_input_method_characters_stay_on_their_page(app, folder):
    """An input method's result still on its way to a grid when the user
    clicks another tab lands whole in the cell of the page it was typed on,
    and nothing of it on the page clicked."""
    app.keys(*TO_GROUP_GRID)  # page 2, group 0: 残す
    ime(app, "壁𩸽", "--then-click-tab", "2", into="T506StringGrid")
    app.keys("alt+y")         # OK on page 3, the tab clicked
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines(EDIT_PAGE3[1], EDIT_PAGE3[2])))
    expect_preset_group(folder, 2, 0, "壁𩸽")


def case_spreadsheet_columns_fill_rows(app, folder):
    """A column copied from a spreadsheet (CR LF after its last row, an empty
    cell among its rows) fills the rows from the current one down; with its
    neighbouring column, its first column does, and what goes beyond the
    last row is left out; a single cell fills every selected row; while a
    cell is being edited a single name goes in at the caret, and several
    end the editing and fill the rows."""
    app.keys(*TO_GROUP_GRID, "Tab")   # the layer-name grid, 0-0
    app.keys("Down", "Down")          # 0-2
    set_clipboard(app, "壁\r\n柱\r\n\r\n建具\r\n")
    app.keys("ctrl+v")                # 0-2 to 0-5
    app.keys("ctrl+End", "Up")        # F-E
    set_clipboard(app, "1F\t床\r\n2F\t壁\r\n3F\t屋根\r\n")
    app.keys("shift+Insert")          # F-E and F-F; 3F is left out
    app.keys("shift+Tab")             # the group-name grid, group 0
    set_clipboard(app, "基礎\r\n")
    app.keys("shift+Down", "shift+Down", "ctrl+v")  # groups 0 to 2
    app.keys("ctrl+End")              # group F
    app.type("Roof-")
    set_clipboard(app, "A\tB\r\n")
    app.keys("ctrl+v")                # into the cell being edited: Roof-A
    app.keys("Up", "Up")              # group D, still editing
    app.type("x")
    set_clipboard(app, "D1\nE1\n")    # lone LF, as some programs copy
    app.keys("ctrl+v")                # the editing ends; groups D and E
    app.keys("Return")
    assert_exit(app)
    groups = {0: "基礎", 1: "基礎", 2: "基礎", 13: "D1", 14: "E1", 15: "Roof-A"}
    layers = {2: "壁", 3: "柱", 5: "建具", 254: "1F", 255: "2F"}
    expect_written(folder, utf8_file(naming_lines(groups, layers)))


def case_page_copied_to_another_page(app, folder):
    """Ctrl+A and Ctrl+C (or Ctrl+Insert) copy every name of a grid, one a
    line with CR LF between them, as Unicode text; a tab switch and Ctrl+V
    put them on another page, the comment of which stays."""
    app.keys(*TO_GROUP_GRID)          # page 2, the group-name grid
    app.keys("ctrl+a", "ctrl+c")
    # The last name is empty: one more CR LF keeps it, as a spreadsheet ends its last row.
    expect_clipboard(app, "\r\n".join(["残す", "二階"] + [""] * 14) + "\r\n", "the group names")
    app.keys("ctrl+Tab", "ctrl+v")    # page 3: every row is still selected
    app.keys("ctrl+shift+Tab", "Tab") # page 2, the layer-name grid
    app.keys("ctrl+a", "ctrl+Insert")
    expect_clipboard(app, "\r\n".join(["keep"] + [""] * 254 + ["末尾"]), "the layer names")
    app.keys("ctrl+Tab", "ctrl+v")    # page 3
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines(EDIT_PAGE2[1], EDIT_PAGE2[2])))
    if preset_page(folder, 3)[0] != "三":
        raise Failure(f"page 3 keeps the comment {preset_page(folder, 3)[0]!r}, expected '三'")


# Page 1 with a name in every row, to see which rows a selection emptied.
FULL_GROUPS = {g: f"G{g:X}" for g in range(16)}
FULL_LAYERS = {i: f"L{i:02X}" for i in range(256)}


def prepare_full_page(folder):
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    (folder / PRESET).write_bytes(utf8_file(preset_file(["50", "50", "480", "320", "240"], "", 1,
                                                        {1: ("", FULL_GROUPS, FULL_LAYERS)})))


def pixel(app, x, y):
    """The colour of a point of the window's client area, as "r,g,b"."""
    left, top, _, _ = x_geometry(app)
    out = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{left + x}+{top + y}", "-depth", "8", "txt:-"],
                         env=app.session.env(), capture_output=True, text=True, timeout=STEP_TIMEOUT).stdout
    found = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1] if out else "")
    if not found:
        raise Failure(f"no colour read at {x}, {y}: {out[-200:]!r}")
    return found.groups()


def emptied_rows(names, kept):
    return [i for i, name in enumerate(names) if name == "" and kept.get(i)]


def expect_block(rows, what):
    if len(rows) < 2 or rows != list(range(rows[0], rows[0] + len(rows))):
        raise Failure(f"{what} emptied the rows {rows}, expected a block of two or more")


# Points of the window's client area (96 dots per inch, the window at
# 480 x 320): the middle of the name column of rows 1, 3, 4 and 6 of the
# grids, when their first row is at the top.
GROUP_NAME_X, LAYER_NAME_X = 150, 380
ROW_Y = {1: 98, 3: 140, 4: 161, 6: 203}


def case_rows_selected_cut_and_deleted(app, folder):
    """Rows are selected with Shift and the row keys (the selection shows
    highlighted), with Shift and a click, and by dragging; Ctrl+X and
    Shift+Delete copy and empty them, Delete empties them."""
    app.keys(*TO_GROUP_GRID)                       # group 0
    app.keys("shift+Down", "shift+Down")
    selected, other = pixel(app, GROUP_NAME_X, ROW_Y[1]), pixel(app, GROUP_NAME_X, ROW_Y[4])
    if selected == other or other != ("255", "255", "255"):
        raise Failure(f"a selected row shows {selected}, a row not selected {other}")
    app.keys("ctrl+x")
    expect_clipboard(app, "G0\r\nG1\r\nG2", "Ctrl+X on groups 0 to 2")
    # Dragging over rows 4 to 6 of the group-name grid, then Delete.
    app.session.xdotool("mousemove", "--window", app.window, str(GROUP_NAME_X), str(ROW_Y[4]))
    app.session.xdotool("mousedown", "1")
    app.session.xdotool("mousemove", "--window", app.window, str(GROUP_NAME_X), str(ROW_Y[4] + 15))
    app.session.xdotool("mousemove", "--window", app.window, str(GROUP_NAME_X), str(ROW_Y[6]))
    app.session.xdotool("mouseup", "1")
    time.sleep(0.3)
    app.keys("Delete")
    # A click and a Shift+click in the layer-name grid, then Shift+Delete.
    app.click(LAYER_NAME_X, ROW_Y[1])
    app.session.xdotool("keydown", "shift")
    app.click(LAYER_NAME_X, ROW_Y[3])
    app.session.xdotool("keyup", "shift")
    app.keys("shift+Delete")
    cut = clipboard_text(app).split("\r\n")
    app.keys("ctrl+End", "shift+Prior", "Delete")  # from F-F a page up
    app.keys("Return")
    assert_exit(app)
    _, groups, layers = preset_page(folder, 1)
    if groups[:3] != ["", "", ""] or groups[3] != "G3":
        raise Failure(f"Ctrl+X left the groups {groups[:4]}")
    expect_block(emptied_rows(groups[3:], {i - 3: n for i, n in FULL_GROUPS.items()}), "dragging")
    shifted = emptied_rows(layers[:128], FULL_LAYERS)
    expect_block(shifted, "a click and a Shift+click")
    if cut != [FULL_LAYERS[i] for i in shifted]:
        raise Failure(f"Shift+Delete put {cut} on the clipboard, expected the names of rows {shifted}")
    paged = emptied_rows(layers, FULL_LAYERS)[len(shifted):]
    expect_block(paged, "Shift+Page Up")
    if paged[-1] != 255:
        raise Failure(f"Shift+Page Up from F-F emptied the rows {paged}")


def prepare_utf8_jwf(folder):
    shutil.copyfile(FIXTURE, folder / EXCHANGE)
    (folder / JWF_NAME).write_bytes(b"\xef\xbb\xbf" + "\r\n".join(
        ["[Settings]", "LAYNAM_0=" + jwf_value(0), "LAYNAM_1=" + jwf_value(1), ""]).encode("utf-8"))


def case_undo_takes_back_paste_clear_import(app, folder):
    """Ctrl+Z takes back a paste, a Clear and an import, Ctrl+Y does an
    import again; each page keeps its own history across tab switches."""
    app.keys(*TO_GROUP_GRID)
    app.type("Mine")                  # page 1, group 0
    app.keys("ctrl+Tab")
    app.type("Two")                   # page 2, group 0
    app.keys("ctrl+shift+Tab", "Down")
    set_clipboard(app, "P1\r\nP2\r\n")
    app.keys("ctrl+v")                # page 1, groups 1 and 2
    app.keys("ctrl+z")                # the paste taken back
    app.keys("shift+Tab", "space")    # Clear
    app.confirm("Return")
    app.keys("ctrl+z")                # the Clear taken back
    import_through_dialog(app, windows_path(folder / JWF_NAME))
    app.keys("ctrl+z")                # the import taken back
    app.keys("ctrl+y", "ctrl+z")      # done again, and taken back again
    app.keys("ctrl+Tab", "ctrl+z")    # page 2: its typing taken back
    app.keys("ctrl+shift+Tab")
    app.keys("alt+y")
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Mine"})))
    expect_preset_group(folder, 2, 0, "")


# --- The screen's pixel density --------------------------------------------------------------

# Where this Wine takes the screen's density from (LogPixels; before the
# fonts key HKCC\Software\Fonts). A program reads it when it starts.
DPI_KEY = "HKCU\\Control Panel\\Desktop"

# The window's controls by their identifiers (app/win32/Resource.h).
CONTROL_IDS = {
    "Button1": 1001, "Button2": 1002, "Button3": 1003, "Button4": 1004, "Edit1": 1010, "TabControl1": 1011,
    "StringGrid1": 1012, "StringGrid2": 1013, "Splitter1": 1014, "LabelM": 1020, "Label1": 1021, "Label2": 1022,
    "Label3": 1023, "Panel1": 1031, "Panel2": 1032, "Panel3": 1033, "Panel4": 1034, "Panel5": 1035,
}

# Sizes of the layout in pixels at 96 DPI: (control, width, height), None
# where the window's size decides.
DESIGN_SIZES = [
    ("Button1", 85, 35), ("Button2", 130, 35), ("Button4", 157, 35), ("Panel2", None, 41), ("LabelM", None, 16),
    ("Panel3", None, 28), ("Edit1", None, 28), ("Button3", 98, 28), ("Label2", None, 16), ("Label3", None, 16),
    ("Splitter1", 3, None),
]
DESIGN_TAB = (26, 20)   # every tab (the strip gives no height of its own under Wine)
DESIGN_LABEL1 = 58      # "コメント" in Tahoma 13 px and its margin: shows the font's size

# Place, outer size and panel width kept in the preset file of these cases.
DPI_GEOMETRY = ["60", "40", "480", "320", "240"]
# A window kept larger than the screen: at 192 DPI it would be 2400 x 1800.
LARGE_GEOMETRY = ["60", "40", "1200", "900", "240"]


def scaled(value, dpi):
    """A size of the design at `dpi`, rounded as the system's MulDiv: to the
    nearest, a half away from zero."""
    product = value * dpi
    return (1 if product >= 0 else -1) * ((abs(product) + 48) // 96)


def set_screen_dpi(session, dpi):
    """The tests' prefix at `dpi` for the programs started next: the value
    written, then the Wine server (and its desktop) ended."""
    session.wait_wine()
    # No output captured: the server `reg` starts would hold a pipe open.
    result = subprocess.run([session.wine_run, "reg", "add", DPI_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                             str(dpi), "/f"], env=session.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise Failure(f"LogPixels {dpi} could not be written ({result.returncode})")
    session.stop_wine()


class Measures:
    """What measure_window.exe reports of the window: its density, outer
    rectangle, client size, each control's rectangle and the first tab."""

    def __init__(self, output):
        self.controls = {}
        self.values = {}
        for line in output.splitlines():
            name, *numbers = line.split()
            numbers = [int(n) for n in numbers]
            if name == "control":
                self.controls[numbers[0]] = numbers[1:]
            else:
                self.values[name] = numbers
        for name in ("dpi", "window", "client", "tab"):
            if name not in self.values:
                raise Failure(f"measure_window.exe reported no {name}: {output!r}")
        self.dpi = self.values["dpi"][0]
        self.window = self.values["window"]
        self.tab = self.values["tab"]

    def size(self, control):
        rect = self.controls.get(CONTROL_IDS[control])
        if not rect:
            raise Failure(f"{control} was not found in the window")
        return rect[2], rect[3]


def measure(session, *args):
    """Runs measure_window.exe (with `args`, as "moved", 96, 144) on the window."""
    if not session.measure_window:
        raise Failure("the measure_window helper was not given (--measure-window)")
    result = subprocess.run([session.wine_run, str(session.measure_window), *args], env=session.env(),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise Failure(f"measure_window {' '.join(args)} failed ({result.returncode}): {result.stderr.strip()[-300:]}")
    return Measures(result.stdout)


def expect_layout_at(measures, dpi, panel):
    """Every size of the layout is the design's at `dpi`; Panel4 is `panel`
    design pixels wide; the fonts are made for `dpi` (Label1 is as wide as
    its text in Tahoma)."""
    wrong = []
    for control, width, height in DESIGN_SIZES + [("Panel4", panel, None)]:
        got = measures.size(control)
        for what, want, have in (("width", width, got[0]), ("height", height, got[1])):
            if want is not None and have != scaled(want, dpi):
                wrong.append(f"{control} {what} {have}, expected {scaled(want, dpi)}")
    if measures.tab != [scaled(v, dpi) for v in DESIGN_TAB]:
        wrong.append(f"a tab is {measures.tab}, expected {[scaled(v, dpi) for v in DESIGN_TAB]}")
    label = measures.size("Label1")[0]
    if abs(label - scaled(DESIGN_LABEL1, dpi)) > scaled(DESIGN_LABEL1, dpi) // 10:
        wrong.append(f"Label1 is {label} wide: its font is not made for {dpi} DPI (about {scaled(DESIGN_LABEL1, dpi)})")
    if wrong:
        raise Failure(f"at {dpi} DPI: " + "; ".join(wrong))


def expect_kept_geometry(folder, geometry=DPI_GEOMETRY):
    if preset_lines(folder)[:5] != geometry:
        raise Failure(f"OK kept the geometry {preset_lines(folder)[:5]}, expected {geometry} as read")


def fitted_on_screen(left, top, width, height):
    """A window's outer rectangle moved onto the screen (Wine's work area is
    the whole virtual screen), then shrunk to it."""
    place = []
    for start, size, screen in ((left, width, SCREEN[0]), (top, height, SCREEN[1])):
        start = max(0, min(start, screen - size))
        place.append((start, min(size, screen)))
    return [place[0][0], place[1][0], place[0][1], place[1][1]]


def run_at_screen_dpi(session, folder, dpi, geometry=DPI_GEOMETRY):
    """The program started on a screen of `dpi`: the window shows the kept
    geometry at that density, fitted onto the screen (moved, then shrunk),
    and every size of the layout scaled; names typed into the scaled grids
    reach the exchange file, and OK keeps the geometry as it was read. The
    place is not scaled: Wine never stretched an older version, which kept
    the place as it saw it, in screen pixels. A picture of the window is
    left beside the case's folder."""
    set_screen_dpi(session, dpi)
    try:
        app = App(session, folder)
        try:
            measures = measure(session)
            if measures.dpi != dpi:
                raise Failure(f"the window reports {measures.dpi} DPI, the prefix was set to {dpi}")
            want = fitted_on_screen(int(geometry[0]), int(geometry[1]),
                                    *[scaled(int(v), dpi) for v in geometry[2:4]])
            if measures.window != want:
                raise Failure(f"the window is at {measures.window}, expected {want}")
            expect_layout_at(measures, dpi, int(geometry[4]))
            app.keys("Tab")                  # Edit1
            app.type("1F 平面図")
            app.keys("Tab", "Tab")           # the group-name grid
            for name in ("1F", "2F", "屋根"):
                app.type(name)
                app.keys("Down")
            app.keys("Tab")                  # the layer-name grid
            for name in ("通り芯", "壁", "建具"):
                app.type(name)
                app.keys("Down")
            app.keys("Up")
            time.sleep(0.5)
            subprocess.run(["import", "-window", app.window, str(folder.parent / f"{folder.name}.window.png")],
                           env=session.env(), capture_output=True, timeout=30)
            app.keys(*CELL_THEN_OK)
            assert_exit(app)
        except Exception:
            session.screenshot(folder.parent / (folder.name + ".png"))
            raise
        finally:
            app.stop()
    finally:
        set_screen_dpi(session, 96)
    expect_written(folder, utf8_file(naming_lines({0: "1F", 1: "2F", 2: "屋根"}, {0: "通り芯", 1: "壁", 2: "建具"})))
    expect_kept_geometry(folder, geometry)
    if preset_lines(folder)[7] != "1F 平面図":
        raise Failure(f"the preset file holds the comment {preset_lines(folder)[7]!r}")


def case_dpi_96_layout_as_designed(session, folder):
    """At 96 DPI every size is the design's, to the pixel, and OK keeps the
    geometry read."""
    set_screen_dpi(session, 96)
    app = App(session, folder)
    try:
        measures = measure(session)
        if measures.dpi != 96 or measures.window != [int(v) for v in DPI_GEOMETRY[:4]]:
            raise Failure(f"the window is at {measures.window}, {measures.dpi} DPI; expected {DPI_GEOMETRY[:4]}, 96")
        expect_layout_at(measures, 96, int(DPI_GEOMETRY[4]))
        app.keys("Return")
        assert_exit(app)
    finally:
        app.stop()
    expect_kept_geometry(folder)


def case_dpi_144_scales_and_keeps_geometry(session, folder):
    run_at_screen_dpi(session, folder, 144)


def case_dpi_192_scales_and_keeps_geometry(session, folder):
    """At 192 DPI a window kept at 1200 x 900 is fitted onto the screen,
    OK and Cancel in sight, and keeps its size in the preset file."""
    run_at_screen_dpi(session, folder, 192, LARGE_GEOMETRY)


def case_dpi_change_rescales_the_window(app, folder):
    """Told that it came to a screen of 144 DPI (WM_DPICHANGED, as the
    system says when the window is dragged there), the window takes the
    suggested rectangle, fonts and layout for 144; back on 96 it is as it
    was; OK keeps the geometry read."""
    before = measure(app.session)
    expect_layout_at(before, 96, int(DPI_GEOMETRY[4]))
    moved = measure(app.session, "moved", "96", "144")
    want = [int(DPI_GEOMETRY[0]), int(DPI_GEOMETRY[1]), scaled(480, 144), scaled(320, 144)]
    if moved.window != want:
        raise Failure(f"after the move the window is at {moved.window}, expected the suggested {want}")
    expect_layout_at(moved, 144, int(DPI_GEOMETRY[4]))
    app.keys(*TO_GROUP_GRID)
    app.type("Moved")
    back = measure(app.session, "moved", "144", "96")
    if back.window != before.window or back.controls != before.controls or back.tab != before.tab:
        raise Failure(f"back at 96 DPI the window is {back.window}, {back.controls}; it was {before.window}, "
                      f"{before.controls}")
    app.keys(*CELL_THEN_OK)
    assert_exit(app)
    expect_written(folder, utf8_file(naming_lines({0: "Moved"})))
    expect_kept_geometry(folder)


# --- The release package under the host simulator ------------------------------------

# Where the user unzips the package: a folder whose path holds Japanese and a blank.
HOST_FOLDER = "C:\\Users\\設計 部\\外部変形"
PACKAGE_FILES = ["t506/", "t506/t506.exe", "t506/t506.bat", "t506/はじめにお読みください.txt", "t506/サンプル.jwf",
                 "t506/LICENSE.txt"]
# The read-me's sections that users of a transform look for.
README_SECTIONS = ["動作環境", "アンインストール", "バージョン", "不具合の連絡", "ライセンス・免責", "更新履歴"]
SAMPLE_JWF = "サンプル.jwf"

# The simulator reads directives as the host does (the packaged .bat edited).
DIRECTIVE_RULES = [
    # (what, line in the packaged .bat, replaced by, accepted)
    ("without #jww", b"REM #jww\r\n", b"", False),
    ("without #cd", b"REM #cd\r\n", b"", False),
    ("# at byte 10", b"REM #cd\r\n", b"REM       #cd\r\n", False),
    ("# at byte 9", b"REM #cd\r\n", b"REM      #cd\r\n", True),
    ("lower-case rem", b"REM #jww\r\n", b"rem #jww\r\n", True),
]


def unzip_package(session):
    """Unzips the package as a user does, under HOST_FOLDER in the tests'
    Wine prefix, after checking what it holds and how it names it. Returns
    the folder t506/ and the Windows path of its .bat."""
    package = session.package
    users = session.prefix / "drive_c" / "users"
    parent = users.joinpath(*HOST_FOLDER.split("\\")[2:])
    shutil.rmtree(users / HOST_FOLDER.split("\\")[2], ignore_errors=True)
    parent.mkdir(parents=True)
    with zipfile.ZipFile(package) as archive:
        for info in archive.infolist():
            # Without the UTF-8 flag Windows would show the Japanese names garbled.
            if not info.filename.isascii() and not info.flag_bits & 0x800:
                raise Failure(f"{info.filename!r} is not marked as UTF-8 in the zip")
        if sorted(archive.namelist()) != sorted(PACKAGE_FILES):
            raise Failure(f"the package holds {archive.namelist()}, expected {PACKAGE_FILES}")
        archive.extractall(parent)
    return parent / "t506", HOST_FOLDER + "\\t506\\t506.bat"


def crlf_lines(data):
    """Whether every line of the bytes ends with CR LF."""
    lone = data.replace(b"\r\n", b"")
    return data.endswith(b"\r\n") and b"\r" not in lone and b"\n" not in lone


def check_package_files(folder, package):
    """The .bat as the host reads it, the read-me and the licence as Notepad
    does, the executable's version as the zip's name says and its copyright
    line as the licence's; the read-me names that version too."""
    version = re.fullmatch(r"t506-(\d+)\.(\d+)\.(\d+)-win64\.zip", package.name)
    if not version or exe_version(folder / "t506.exe") != tuple(int(v) for v in version.groups()):
        raise Failure(f"t506.exe has the version {exe_version(folder / 't506.exe')}, the zip is {package.name}")
    copyright_line = next(line for line in (ROOT / "LICENSE").read_text().splitlines()
                          if line.startswith("Copyright "))
    if copyright_line.encode("utf-16-le") not in (folder / "t506.exe").read_bytes():
        raise Failure(f"t506.exe's version resource lacks the copyright line {copyright_line!r}")
    bat = (folder / "t506.bat").read_bytes()
    if not crlf_lines(bat):
        raise Failure("t506.bat must end every line with CR LF")
    if not all(line.isascii() for line in bat.split(b"\r\n")[1:]):
        raise Failure("t506.bat: only the title line may hold other than ASCII")
    if bat.split(b"\r\n")[-2] != b'"%~dp0t506.exe"':
        raise Failure("t506.bat must start the program by its quoted full path, and wait for it")
    try:
        if not hostsim.read_directives(bat).memo:
            raise Failure("t506.bat has no title for the host's memo")
        for what, line, replacement, accepted in DIRECTIVE_RULES:
            try:
                hostsim.read_directives(bat.replace(line, replacement, 1))
                refused = None
            except hostsim.HostError as error:
                refused = error
            if accepted == (refused is not None):
                raise Failure(f"the simulator {'refused' if refused else 'took'} the .bat {what}")
    except hostsim.HostError as error:
        raise Failure(f"the host would not run t506.bat: {error}")
    readme = (folder / "はじめにお読みください.txt").read_bytes()
    if not readme.startswith(b"\xef\xbb\xbf") or not crlf_lines(readme) or "未実行" not in readme.decode("utf-8"):
        raise Failure("the read-me must be UTF-8 with its mark and CR LF, and tell about 未実行")
    text = readme.decode("utf-8-sig")
    title, dotted = text.split("\r\n", 1)[0], ".".join(version.groups())
    if dotted not in title:
        raise Failure(f"the read-me's title line {title!r} does not name the version {dotted}")
    missing = [s for s in README_SECTIONS if f"■ {s}" not in text]
    if missing:
        raise Failure(f"the read-me lacks the sections {missing}")
    if dotted not in text.split("■ 更新履歴", 1)[1]:
        raise Failure(f"the read-me's 更新履歴 has no entry for {dotted}")
    licence = (folder / "LICENSE.txt").read_bytes()
    if not licence.startswith(b"MIT License\r\n") or not crlf_lines(licence) or copyright_line.encode() not in licence:
        raise Failure("LICENSE.txt must be the MIT licence with the copyright line, with CR LF")


def exe_version(exe):
    """The file version of the executable's version resource."""
    data = exe.read_bytes()
    at = data.find(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
    if at < 0:
        raise Failure(f"{exe.name} has no version resource")
    most, least = struct.unpack_from("<II", data, at + 8)
    return most >> 16, most & 0xFFFF, least >> 16


def sample_names(folder):
    """The group and layer names of the sample environment file, as the
    import fills a page with them (groups it does not name stay empty)."""
    groups, layers = [""] * 16, [""] * 256
    for line in (folder / SAMPLE_JWF).read_bytes().decode("cp932").split("\r\n"):
        if line.startswith("LAYNAM_"):
            g = int(line[7], 16)
            names = line.split("=", 1)[1].split(",")
            groups[g] = names[0]
            layers[g * 16:g * 16 + 16] = names[1:17]
    return groups, layers


def host_run(session, folder, bat, drawing, act, screenshot):
    """One run of the transform by the host: the exchange file written, the
    .bat started, the user's act, the file read back and applied."""
    (folder / EXCHANGE).write_bytes(drawing.exchange_file())
    app = App(session, folder, command=hostsim.Host.command(bat))
    try:
        act(app)
        assert_exit(app)
    except Exception:
        session.screenshot(screenshot)
        raise
    finally:
        app.stop()
    try:
        return drawing.apply((folder / EXCHANGE).read_bytes())
    except hostsim.HostError as error:
        raise Failure(f"the host: {error}")


def numbered_drawing(tag, write_group, write_layer):
    return hostsim.Host([f"{tag}{g:X}" for g in range(16)], [f"{tag}{i:02X}" for i in range(256)],
                        write_group, write_layer)


def expect_named(drawing, names, where):
    groups, layers = names
    if drawing.group_names != groups or drawing.layer_names != layers:
        raise Failure(f"the host's names are not the page's: groups {drawing.group_names[:3]}..., "
                      f"layers {drawing.layer_names[:3]}...")
    if (drawing.write_group, drawing.write_layer) != where:
        raise Failure(f"the host writes on {drawing.write_group:X}-{drawing.write_layer:X}, "
                      f"expected {where[0]:X}-{where[1]:X}")


def case_package_ok_through_host(session, work):
    """The package unzipped into a Japanese folder with a blank, run by the
    host through its .bat: the sample environment file fills page 1 (Alt+J),
    OK names every group and layer of the drawing after it and leaves the
    write group and layer where the host had them; the next run takes the
    page from the preset file the first one kept."""
    folder, bat = unzip_package(session)
    check_package_files(folder, session.package)
    names = sample_names(folder)
    if not all(names[0][0:1] + names[1][0:16]):
        raise Failure("the sample environment file does not name group 0 and all its layers")

    def import_sample_then_ok(app):
        import_through_dialog(app, SAMPLE_JWF)  # the dialog opens in the program's folder
        app.keys("alt+y")  # OK (Enter would press the focused import button again)

    drawing = numbered_drawing("old", 2, 5)
    if host_run(session, folder, bat, drawing, import_sample_then_ok, work / "package_ok_1.png") != hostsim.RUN:
        raise Failure(f"the host shows {hostsim.NOT_RUN} after OK")
    expect_named(drawing, names, (2, 5))
    if not (folder / PRESET).exists():
        raise Failure("OK kept no preset file")

    drawing = numbered_drawing("next", 7, 10)
    if host_run(session, folder, bat, drawing, lambda app: app.keys("Return"), work / "package_ok_2.png") != hostsim.RUN:
        raise Failure(f"the host shows {hostsim.NOT_RUN} after OK")
    expect_named(drawing, names, (7, 10))


def case_package_cancel_through_host(session, work):
    """Cancel, Escape and the close box: the host shows 未実行 and no name
    of the drawing changes; no preset file appears."""
    folder, bat = unzip_package(session)
    ways = [
        # The middle of Button2; leaving with the edit is asked about.
        ("Cancel", lambda app: (app.click(100 + 65, app.client_size()[1] - 41 + 4 + 17), app.confirm("y"))),
        # The first takes the cell's edit back: nothing is left to ask about.
        ("Escape", lambda app: app.keys("Escape", "Escape")),
        ("the close box", lambda app: (app.request_close(), app.confirm("y"))),
    ]
    for way, end in ways:
        drawing = numbered_drawing("kept", 3, 4)
        before = (list(drawing.group_names), list(drawing.layer_names))

        def edit_then_end(app):
            app.keys(*TO_GROUP_GRID)
            app.type("Lost")
            end(app)

        if host_run(session, folder, bat, drawing, edit_then_end, work / "package_cancel.png") != hostsim.NOT_RUN:
            raise Failure(f"{way}: the host would apply the file")
        expect_named(drawing, before, (3, 4))
        if (folder / PRESET).exists():
            raise Failure(f"{way}: a preset file was written")


FROM_PACKAGE = "from the package"

CASES = {
    "ok_writes_names": (case_ok_writes_names, True),
    "escape_writes_nothing": (case_escape_writes_nothing, True),
    "cancel_button_writes_nothing": (case_cancel_button_writes_nothing, True),
    "cancel_accelerator_writes_nothing": (case_cancel_accelerator_writes_nothing, True),
    "close_box_writes_nothing": (case_close_box_writes_nothing, True),
    "alt_f4_writes_nothing": (case_alt_f4_writes_nothing, True),
    "tab_switch_keeps_edits": (case_tab_switch_keeps_edits, True),
    "ok_on_page_five": (case_ok_on_page_five, True),
    "editor_closes_when_its_cell_scrolls_away": (case_editor_closes_when_its_cell_scrolls_away, True),
    "preset_keeps_geometry_and_page": (case_preset_keeps_geometry_and_page, True),
    "splitter_snaps_closed": (case_splitter_snaps_closed, True),
    "clear_answered_no_keeps_page": (case_clear_answered_no_keeps_page, True),
    "clear_answered_yes_empties_page": (case_clear_answered_yes_empties_page, True),
    "no_exchange_file": (case_no_exchange_file, prepare_jwf_alone),
    "preset_page_three_shift_jis": (case_preset_page_three_shift_jis, prepare_sjis_with_preset),
    "import_through_dialog": (case_import_through_dialog, prepare_jwf),
    "folder_without_new_files_rewrites_in_place": (case_folder_without_new_files_rewrites_in_place,
                                                   StartsItself(prepare_fixture_and_preset)),
    "clear_then_cancel_keeps_files": (case_clear_then_cancel_keeps_files, prepare_fixture_and_preset),
    "ime_burst_lands_whole": (case_ime_burst_lands_whole, True),
    "held_preset_kept_with_warning": (case_held_preset_kept_with_warning, StartsItself(prepare_fixture_and_preset)),
    "read_only_preset_kept": (case_read_only_preset_kept, prepare_read_only_preset),
    "held_exchange_file_waited_out": (case_held_exchange_file_waited_out, prepare_host_exchange_and_preset),
    "held_preset_file_waited_out": (case_held_preset_file_waited_out, prepare_host_exchange_and_preset),
    "scanner_opening_new_files_loses_nothing": (case_scanner_opening_new_files_loses_nothing,
                                                StartsItself(prepare_host_exchange_and_preset)),
    "preset_held_long_is_told": (case_preset_held_long_is_told, prepare_host_exchange_and_preset),
    "exchange_held_long_is_told": (case_exchange_held_long_is_told, prepare_host_exchange_and_preset),
    "second_copy_defers_to_first": (case_second_copy_defers_to_first, prepare_host_exchange_and_preset),
    "session_end_with_edits_asks": (case_session_end_with_edits_asks, prepare_host_exchange_and_preset),
    "session_end_without_edits_ends_at_once": (case_session_end_without_edits_ends_at_once,
                                               prepare_host_exchange_and_preset),
    "full_disk_is_told": (case_full_disk_is_told, StartsItself(prepare_host_exchange_and_preset)),
    "folder_refusing_new_files_without_preset_is_told": (case_folder_refusing_new_files_without_preset_is_told,
                                                         StartsItself(prepare_exchange_only)),
    "off_screen_place_opens_in_sight": (case_off_screen_place_opens_in_sight,
                                        prepare_geometry(["-100000", "-100000", "480", "320", "240"])),
    "widest_panel_shows_both_grids": (case_widest_panel_shows_both_grids,
                                      prepare_geometry(["50", "50", "480", "320", "2147483647"])),
    "exchange_held_at_start_told_and_read_again": (case_exchange_held_at_start_told_and_read_again,
                                                   StartsItself(prepare_host_exchange_g2l5)),
    "short_holds_at_start_cost_a_short_wait": (case_short_holds_at_start_cost_a_short_wait,
                                               StartsItself(prepare_host_exchange_and_preset)),
    "refused_save_retried_or_returned_from": (case_refused_save_retried_or_returned_from,
                                              prepare_host_exchange_and_preset),
    "names_outside_the_code_page_shown_first": (case_names_outside_the_code_page_shown_first,
                                                prepare_sjis_with_preset),
    "escape_after_conversion_asks_first": (case_escape_after_conversion_asks_first, prepare_editing_pages),
    "escape_in_cell_gives_back_its_text": (case_escape_in_cell_gives_back_its_text, prepare_editing_pages),
    "enter_in_cell_moves_down_and_enter_is_ok": (case_enter_in_cell_moves_down_and_enter_is_ok, True),
    "page_switch_ends_cell_editing": (case_page_switch_ends_cell_editing, prepare_editing_pages),
    "late_input_method_characters_stay_on_their_page": (case_late_input_method_characters_stay_on_their_page,
                                                        prepare_editing_pages),
    "spreadsheet_columns_fill_rows": (case_spreadsheet_columns_fill_rows, True),
    "page_copied_to_another_page": (case_page_copied_to_another_page, prepare_editing_pages),
    "rows_selected_cut_and_deleted": (case_rows_selected_cut_and_deleted, prepare_full_page),
    "undo_takes_back_paste_clear_import": (case_undo_takes_back_paste_clear_import, prepare_utf8_jwf),
    # The screen's pixel density (LogPixels of the tests' prefix, the window's measures).
    "dpi_96_layout_as_designed": (case_dpi_96_layout_as_designed, StartsItself(prepare_geometry(DPI_GEOMETRY))),
    "dpi_144_scales_and_keeps_geometry": (case_dpi_144_scales_and_keeps_geometry,
                                          StartsItself(prepare_geometry(DPI_GEOMETRY))),
    "dpi_192_scales_and_keeps_geometry": (case_dpi_192_scales_and_keeps_geometry,
                                          StartsItself(prepare_geometry(LARGE_GEOMETRY))),
    "dpi_change_rescales_the_window": (case_dpi_change_rescales_the_window, prepare_geometry(DPI_GEOMETRY)),
    # Cases that start from the release package, run by the host simulator.
    "package_ok_through_host": (case_package_ok_through_host, FROM_PACKAGE),
    "package_cancel_through_host": (case_package_cancel_through_host, FROM_PACKAGE),
}


def assert_exit(app):
    code = app.wait_exit()
    if code != 0:
        raise Failure(f"the program ended with code {code}")


def run_case(name, session, exe, work):
    function, prepare = CASES[name]
    if prepare is FROM_PACKAGE:
        if not session.package:
            raise Skipped("the release package was not given (--package)")
        function(session, work)
        return
    folder = work / name
    folder.mkdir(parents=True)
    shutil.copy2(exe, folder / "t506.exe")
    if isinstance(prepare, StartsItself):
        prepare.prepare(folder)
        function(session, folder)
        return
    if callable(prepare):
        prepare(folder)
    elif prepare:
        shutil.copyfile(FIXTURE, folder / EXCHANGE)
    app = App(session, folder)
    try:
        function(app, folder)
    except Skipped:
        raise
    except Exception:
        session.screenshot(work / (name + ".png"))
        app.stop()
        raise
    finally:
        app.stop()


# What Wine prints when it could not start a program at all (a race in the
# server or the display under load), not anything the program did.
WINE_START_FAILURES = ("failed to map the shared user data", "no driver could be loaded")


def wine_failed_to_start(work, since):
    """Whether a log written during this case shows that Wine itself failed
    to start a program."""
    for log in work.rglob("*.log"):
        try:
            if log.stat().st_mtime < since:
                continue
            text = log.read_bytes().decode("utf-8", "replace")
        except OSError:
            continue
        if any(marker in text for marker in WINE_START_FAILURES):
            return True
    return False


def run_case_once_more_if_wine_failed(name, session, exe, work):
    """Runs a case; when it fails because Wine could not start a program, runs
    it once more in a folder of its own with a fresh Wine server."""
    since = time.time() - 1
    try:
        run_case(name, session, exe, work)
    except (Failure, subprocess.TimeoutExpired, OSError) as error:
        if not wine_failed_to_start(work, since):
            raise
        print(f"[  RETRY   ] {name}: Wine could not start a program ({error})", flush=True)
        session.stop_wine()
        again = work / (name + ".again")
        again.mkdir()
        run_case(name, session, exe, again)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--wine-run", type=Path, default=ROOT / "scripts" / "wine-run.sh")
    parser.add_argument("--prefix", type=Path, default=ROOT / "build-win" / "wineprefix-e2e",
                        help="the tests' own Wine prefix (created when missing)")
    parser.add_argument("--work", type=Path, help="folder for the cases (default: a new temporary one)")
    parser.add_argument("--locale", default="ja_JP.UTF-8")
    parser.add_argument("--case", action="append", choices=sorted(CASES), help="run only these cases")
    parser.add_argument("--package", type=Path, help="the release zip, for the host simulator's cases")
    parser.add_argument("--ime-burst", type=Path, help="the helper program that plays an input method")
    parser.add_argument("--hold-file", type=Path, help="the helper program that holds a file open for writing")
    parser.add_argument("--touch-new-files", type=Path, help="the helper program that opens each new file")
    parser.add_argument("--clipboard", type=Path, help="the helper program that sets and reads the clipboard")
    parser.add_argument("--measure-window", type=Path, help="the helper program that measures the window's controls")
    parser.add_argument("--read-window", type=Path, help="the helper program that reads what a window says")
    args = parser.parse_args()

    work = args.work or Path(tempfile.mkdtemp(prefix="t506-e2e-"))
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    names = args.case or list(CASES)
    display = VirtualDisplay(work / "xvfb.log")
    passed, failed, skipped = 0, 0, 0
    session = Session(display, str(args.wine_run), args.prefix.resolve(), args.locale,
                      package=args.package.resolve() if args.package else None,
                      ime_burst=args.ime_burst.resolve() if args.ime_burst else None,
                      hold_file=args.hold_file.resolve() if args.hold_file else None,
                      touch_new_files=args.touch_new_files.resolve() if args.touch_new_files else None,
                      clipboard=args.clipboard.resolve() if args.clipboard else None,
                      measure_window=args.measure_window.resolve() if args.measure_window else None,
                      read_window=args.read_window.resolve() if args.read_window else None)
    try:
        session.start_wine()
        for name in names:
            started = time.monotonic()
            try:
                run_case_once_more_if_wine_failed(name, session, args.exe.resolve(), work)
                passed += 1
                print(f"[  PASSED  ] {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Skipped as reason:
                skipped += 1
                print(f"[  SKIPPED ] {name}: {reason} (a case that cannot run fails the run)", flush=True)
            except (Failure, subprocess.TimeoutExpired, OSError) as error:
                failed += 1
                print(f"[  FAILED  ] {name}: {error} (see {work})", flush=True)
    finally:
        session.stop_wine()
        display.close()
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped (failing the run)" if skipped else ""))
    if failed == 0 and skipped == 0 and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed or skipped else 0


if __name__ == "__main__":
    sys.exit(main())
