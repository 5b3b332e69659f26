#!/usr/bin/env python3
"""razodira render, read back with a real XML parser: the picture of a fixture
that holds every kind of element (and its PNG, by rsvg-convert), and the same
fixture against the file as a transform wrote it (one line removed, one
added, one text renamed), and the removed and new elements on backgrounds of
every sort, and equal elements met more often on one side than on the
other.

    render_test.py RAZODIRA DATA_DIR WORK_DIR
"""
import math
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def render(tool, work, name, *args):
    out = os.path.join(work, name)
    run = subprocess.run([tool, "render", *args, "-o", out], capture_output=True, text=True)
    assert run.returncode == 0, f"razodira render {args} exited {run.returncode}: {run.stderr}"
    return ET.parse(out).getroot()  # fails on anything that is no well-formed XML


def numbers(text):
    return [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", text)]


def points(element):
    """The points an element reaches, in the picture's coordinates."""
    tag, a = element.tag[len(SVG):], element.attrib
    if tag == "line":
        return [(float(a["x1"]), float(a["y1"])), (float(a["x2"]), float(a["y2"]))]
    if tag == "circle":
        cx, cy, r = float(a["cx"]), float(a["cy"]), float(a["r"])
        return [(cx - r, cy - r), (cx + r, cy + r)]
    if tag == "polygon":
        n = numbers(a["points"])
        return list(zip(n[0::2], n[1::2]))
    if tag == "text":
        return [(float(a["x"]), float(a["y"]))]
    if tag == "path":
        found = []
        for command, args in re.findall(r"([MLA])([^MLAZ]*)", a["d"]):
            n = numbers(args)
            found.append((n[-2], n[-1]))  # where each piece ends
        return found
    return []


def drawn(group):
    return [e for e in group.iter() if e.tag[len(SVG):] in ("line", "circle", "polygon", "text", "path")]


def texts(group):
    return ["".join(e.itertext()) for e in group.iter(SVG + "text")]


def check_picture(root):
    assert root.tag == SVG + "svg"
    x, y, w, h = numbers(root.attrib["viewBox"])
    assert w > 0 and h > 0
    everything = [p for e in drawn(root) for p in points(e)]
    assert everything
    for px, py in everything:
        assert x <= px <= x + w and y <= py <= y + h, f"({px}, {py}) lies outside the viewBox {x} {y} {w} {h}"

    drawing = root.find(f"{SVG}g[@id='drawing']")
    lines = [(float(e.get("x1")), float(e.get("y1")), float(e.get("x2")), float(e.get("y2")))
             for e in drawing.iter(SVG + "line")]
    # The line from (0, 0) up to (0, 100) goes up the picture: y upward.
    assert (0, 0, 0, -100) in lines, lines
    found = texts(drawing)
    assert "旧会議室" in found, found
    assert "<&\"> 'x'" in found, found  # markup characters escaped and read back whole

    counts = {e.get("data-kind"): int(e.get("data-count")) for e in root.iter(SVG + "text")
              if e.get("class") == "count"}
    assert counts == {"EntLine": 2, "EntCirc": 1, "EntArc": 1, "EntText": 2, "EntPnt": 1, "EntMark": 1,
                      "EntDim": 1, "EntBlk": 1, "EntSld2": 1, "EntSld3": 1, "EntSld4": 1, "EntSldC": 1,
                      "EntSldE": 1, "EntSldO": 1, "EntSldG": 1}, counts
    legend = texts(root.find(f"{SVG}g[@id='legend']"))
    assert legend[0].endswith("render_before.txt"), legend
    assert "線 lines 2" in legend, legend


def check_changes(root):
    groups = {g.get("id"): g for g in root.iter(SVG + "g")}
    removed, new = groups["removed"], groups["new"]
    # Only the elements that changed are drawn as removed or new (a block
    # with its name: the host has no command to write it back).
    assert texts(removed) == ["旧会議室", "扉"] and texts(new) == ["新会議室"], (texts(removed), texts(new))
    assert [e.attrib for e in removed.iter(SVG + "line")][0]["x2"] == "100"
    assert [(e.get("x1"), e.get("y1"), e.get("x2"), e.get("y2")) for e in new.iter(SVG + "line")] == \
        [("0", "-100", "100", "-100")]
    fates = {e.get("data-fate"): int(e.get("data-count")) for e in root.iter(SVG + "text")
             if e.get("class") == "fate"}
    # The line and the text removed, and the block, which no command writes back.
    assert fates == {"kept": 14, "removed": 3, "new": 2}, fates
    kept = groups["kept"]
    assert "旧会議室" not in texts(kept) and "<&\"> 'x'" in texts(kept)
    assert math.isclose(float(kept.get("opacity")), 0.35)
    after = {e.get("data-kind"): int(e.get("data-after")) for e in root.iter(SVG + "text")
             if e.get("class") == "count"}
    assert after["EntBlk"] == 0 and after["EntLine"] == 2, after


def check_repeated_elements(tool, work):
    """An element met n times before and m times after is kept min(n, m)
    times: of three equal lines two stay and one is removed; of a line met
    once before and twice after, the second is new."""
    paths = []
    for kind, lines in (("before", ["0 0 10 0", "0 0 10 0", "0 0 10 0", "5 5 6 6"]),
                        ("after", ["0 0 10 0", "1 1 2 2", "0 0 10 0", "5 5 6 6", "5 5 6 6"])):
        paths.append(os.path.join(work, f"repeated_{kind}.txt"))
        with open(paths[-1], "w", encoding="utf-8-sig", newline="\r\n") as f:
            f.write("hq\nlg0\nly0\n" + "".join(line + "\n" for line in lines))
    root = render(tool, work, "repeated.svg", paths[0], "--after", paths[1])
    fates = {e.get("data-fate"): int(e.get("data-count")) for e in root.iter(SVG + "text")
             if e.get("class") == "fate"}
    assert fates == {"kept": 3, "removed": 1, "new": 2}, fates
    groups = {g.get("id"): g for g in root.iter(SVG + "g")}
    ends = {fate: sorted((e.get("x1"), e.get("y1"), e.get("x2"), e.get("y2")) for e in groups[fate].iter(SVG + "line"))
            for fate in ("kept", "removed", "new")}
    assert ends == {"kept": [("0", "0", "10", "0")] * 2 + [("5", "-5", "6", "-6")],
                    "removed": [("0", "0", "10", "0")],
                    "new": [("1", "-1", "2", "-2"), ("5", "-5", "6", "-6")]}, ends


def check_png(root, work, name):
    """--png: the same picture as a PNG, by rsvg-convert, as wide as the SVG says."""
    with open(os.path.join(work, name), "rb") as png:
        head = png.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", head
    width, height = struct.unpack(">II", head[16:24])
    assert (width, height) == (int(float(root.get("width"))), int(float(root.get("height")))), (width, height)


def rgb(colour):
    """(r, g, b) of "#rrggbb"."""
    return tuple(int(colour[k:k + 2], 16) for k in (1, 3, 5))


def distance(a, b):
    return math.dist(rgb(a), rgb(b))


def check_fates_on_backgrounds(tool, work):
    """Removed and new elements stand out on whatever background the file's
    colour table gives (its entry 0), and their legend swatches show the
    colours they are drawn in: on a red background, say, removed ones are
    not drawn red."""
    backgrounds = {"white": 16777215, "black": 0, "red": 255, "dark-red": 160, "blue": 16711680}
    for name, background in backgrounds.items():
        table = " ".join(str(v) for v in [background, 12632064, 0, 49152, 49344, 12583104, 16711680, 8421376, 8388863])
        paths = []
        for kind, line in (("before", "0 0 100 0"), ("after", "0 50 100 50")):
            paths.append(os.path.join(work, f"fates_{name}_{kind}.txt"))
            with open(paths[-1], "w", encoding="utf-8-sig", newline="\r\n") as f:
                f.write(f"hq\nhrgb {table}\nlg0\nly0\nlc2\n0 0 0 100\n{line}\n")
        root = render(tool, work, f"fates_{name}.svg", paths[0], "--after", paths[1])
        shown = root.find(f"{SVG}rect[@id='background']").get("fill")
        assert rgb(shown) == (background & 255, background >> 8 & 255, background >> 16), (name, shown)
        groups = {g.get("id"): g for g in root.iter(SVG + "g")}
        swatches = [e.get("fill") for e in groups["legend"].iter(SVG + "polygon")]
        drawn_in = []
        for fate in ("removed", "new"):
            colours = {g.get("stroke") for g in groups[fate].iter(SVG + "g") if g.get("stroke")}
            assert len(colours) == 1, (name, fate, colours)
            drawn_in += colours
            assert distance(drawn_in[-1], shown) >= 128, (name, fate, drawn_in[-1], shown)
        assert swatches == drawn_in and distance(*drawn_in) >= 128, (name, swatches, drawn_in)


def main():
    tool, data, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    before = os.path.join(data, "render_before.txt")
    root = render(tool, work, "before.svg", before, "--png")
    check_picture(root)
    check_png(root, work, "before.png")
    # A name that is no UTF-8 (a byte of another encoding) reaches
    # rsvg-convert as the very bytes the picture was written under.
    odd = os.fsdecode(b"before\xff")
    check_png(render(tool, work, odd + ".svg", before, "--png"), work, odd + ".png")
    check_changes(render(tool, work, "changes.svg", before, "--after", os.path.join(data, "render_after.txt")))
    check_fates_on_backgrounds(tool, work)
    check_repeated_elements(tool, work)
    print("render: the picture and the changes read back as they should")


if __name__ == "__main__":
    main()
