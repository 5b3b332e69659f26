"""The host's part of an external transform, played for the end-to-end tests.

The host CAD program cannot run here; this simulator follows what the host
does with a transform, step by step:
1. it reads the directives of the transform's .bat (read_directives);
2. it writes the exchange file into the .bat's folder (#cd), in code page
   932 with "hq" on the first line (Host.exchange_file);
3. the test runs the .bat through `wine cmd /c` (Host.command);
4. it reads the file back and applies "hq", "lg", "lgn", "ly" and "lyn" to
   its own table of 16 x 16 names and to its write group and layer
   (Host.apply), and tells what the user would see: 未実行 when the file
   still begins with "hq".
"""

from dataclasses import dataclass, field

ENCODING = "cp932"
NOT_RUN = "未実行"
RUN = "実行"


class HostError(Exception):
    """The host would not run the transform, or cannot read what it wrote."""


@dataclass
class Directives:
    memo: str        # the first line's REM text, shown in the file-selection dialog
    words: list      # the directives, "#jww", "#cd", ... in order


def _rem_text(line):
    """The text after REM (or @REM, any case), or None for another line."""
    body = line[1:] if line.startswith(b"@") else line
    if body[:3].upper() != b"REM" or (len(body) > 3 and body[3:4] not in (b" ", b"\t")):
        return None
    return body[3:].strip()


def read_directives(data):
    """A .bat's directives as the host reads them: "#" words of REM lines up
    to "REM #e"; a "#" at byte 10 or later of its line is no directive.
    Raises HostError when the .bat is no transform the host would run here:
    no #jww, no #cd (the exchange file would go to the host's own folder),
    or no #h0 (the host would ask the user for a range)."""
    lines = data.splitlines()
    first = _rem_text(lines[0]) if lines else None
    memo = first.decode(ENCODING, errors="replace") if first is not None else ""
    words = []
    for line in lines:
        if _rem_text(line) is None:
            continue
        at = line.find(b"#")
        if at < 0 or at >= 10:
            continue
        word = line[at:].split()[0].decode("ascii", errors="replace").lower()
        if word == "#e":
            break
        words.append(word)
    for needed, why in (("#jww", "no #jww: not a transform"),
                        ("#cd", "no #cd: the exchange file would go to the host's own folder"),
                        ("#h0", "no #h0: the host would ask for a range")):
        if needed not in words:
            raise HostError(why)
    return Directives(memo, words)


@dataclass
class Host:
    """The drawing's side: group names, layer names (group x 16 + layer) and
    where the user writes."""
    group_names: list = field(default_factory=lambda: [""] * 16)
    layer_names: list = field(default_factory=lambda: [""] * 256)
    write_group: int = 0
    write_layer: int = 0

    def exchange_file(self):
        """What the host writes with #h0: no selection, so no data lines."""
        lines = [
            "hq",
            "hk 0",
            "hs " + " ".join(["100"] * 16),
            f"lg{self.write_group:X}",
            # Whether the host adds the write layer here when it writes no
            # data is not known; the tool restores whatever it was given.
            f"ly{self.write_layer:X}",
            "hcw 2 2.5 3 3.5 4 5 6 7 8 10",
            "hch 2 2.5 3 3.5 4 5 6 7 8 10",
            "hcd 0 0 0 0 0 0 0 0 0 0",
            "hcc 1 1 2 2 3 3 4 4 5 5",
            "hn -210 -148.5 210 148.5",
        ]
        return "".join(line + "\r\n" for line in lines).encode(ENCODING)

    @staticmethod
    def command(bat_windows_path):
        """How the .bat is started (the test runs it under Wine)."""
        return ["cmd", "/c", bat_windows_path]

    def apply(self, data):
        """Carries out the file read back. Returns NOT_RUN (nothing applied)
        when it still begins with "hq", else RUN. Raises HostError for an
        error line or a line the host would not understand."""
        if data.startswith(b"\xef\xbb\xbf"):
            text = data[3:].decode("utf-8")
        else:
            text = data.decode(ENCODING)
        lines = text.split("\r\n")
        if lines and lines[-1] == "":
            lines.pop()
        if lines and lines[0] == "hq":
            return NOT_RUN
        for line in lines:
            if line.startswith("he"):
                raise HostError(f"the transform reported an error: {line[2:]}")
            if line.startswith(("h#", "#")):
                continue  # a notice or a comment
            if line.startswith("lgn"):
                self.group_names[self.write_group] = line[3:]
            elif line.startswith("lyn"):
                self.layer_names[self.write_group * 16 + self.write_layer] = line[3:]
            elif line.startswith("lg"):
                self.write_group = _hex_digit(line)
            elif line.startswith("ly"):
                self.write_layer = _hex_digit(line)
            else:
                raise HostError(f"unexpected line {line!r}")
        return RUN


def _hex_digit(line):
    """The group or layer of an "lg" or "ly" line: one hexadecimal digit."""
    if len(line) < 3 or line[2] not in "0123456789ABCDEFabcdef":
        raise HostError(f"unexpected line {line!r}")
    return int(line[2], 16)
