"""RazOdira for Python: the host's exchange file, read and written exactly.

A transform that the host runs through its ``.bat`` reads the exchange file
``JWC_TEMP.TXT``, changes what it holds and writes it back::

    import razodira

    doc = razodira.load(razodira.exchange_file())
    for t in doc.texts:
        t.st = t.st.replace("旧", "新")
    if not doc.write_elements():          # every element written back
        doc.add_notice("done")
        doc.save()

The records keep the names of the C++ library (``t.st``, ``t.att.Lay``,
``doc.CurLGrp``); see ``docs/python.md`` of the project.
"""

from __future__ import annotations

import os
import sys
from typing import List

from . import _native
from ._document import (
    Document,
    EntAttr,
    Entry,
    MissingFileError,
    ReadError,
    Skipped,
    SkipReason,
    WriteError,
    load,
    skip_reason_text,
)
from ._records import (
    Arc,
    Attr,
    Block,
    Circle,
    Dim,
    DimLine,
    DimText,
    Element,
    IndPoint,
    Line,
    Mark,
    PLineSegment,
    Point,
    Record,
    Solid2,
    Solid3,
    Solid4,
    SolidC,
    SolidD,
    Table,
    Text,
    TextKind,
    Values,
)

__version__: str = _native.decode(_native.lib.razodira_version())
"""The library's version, the project's own."""

__all__ = [
    "Arc",
    "Attr",
    "Block",
    "Circle",
    "Dim",
    "DimLine",
    "DimText",
    "Document",
    "Element",
    "EntAttr",
    "Entry",
    "IndPoint",
    "Line",
    "Mark",
    "MissingFileError",
    "PLineSegment",
    "Point",
    "ReadError",
    "Record",
    "SkipReason",
    "Skipped",
    "Solid2",
    "Solid3",
    "Solid4",
    "SolidC",
    "SolidD",
    "Table",
    "Text",
    "TextKind",
    "Values",
    "WriteError",
    "__version__",
    "ansi_code_page",
    "arguments",
    "exchange_file",
    "get_color_disp",
    "load",
    "notice",
    "set_ansi_code_page",
    "skip_reason_text",
]


def exchange_file() -> str:
    """``JWC_TEMP.TXT`` in the current folder: where the host writes it when the ``.bat`` says ``#cd``."""
    return os.path.join(os.getcwd(), "JWC_TEMP.TXT")


def arguments() -> List[str]:
    """The arguments the ``.bat`` gave after the script, as ``sys.argv[1:]``.

    On Windows Python takes them from the wide command line, so Japanese
    arguments of a ``.bat`` in code page 932 arrive as typed.
    """
    return list(sys.argv[1:])


def notice(text: str) -> bool:
    """``razodira::Notice``: a line for the user on the console (standard error), in characters it shows.

    On a Windows console whatever its code page, redirected in the console's
    code page. The console closes with the program: what the user must read
    afterwards goes into the exchange file (``doc.add_notice``). False when
    it could not be written.
    """
    sys.stderr.flush()
    return _native.lib.razodira_notice(_native.encode(text)) == _native.OK


def get_color_disp(col: int) -> int:
    """``GetColorDisp``: the screen colour (red + 256 * green + 65536 * blue) of a host colour number."""
    return int(_native.lib.razodira_get_color_disp(col))


def ansi_code_page() -> int:
    """The code page of files without a byte-order mark: Windows' ANSI code page, elsewhere the locale's."""
    return int(_native.lib.razodira_ansi_code_page())


def set_ansi_code_page(code_page: int) -> None:
    """Reads and writes files without a mark in another code page (932, 1252, 65001; 0: the system's).

    For the whole process; raises ValueError when the system cannot convert in it.
    """
    if _native.lib.razodira_set_ansi_code_page(code_page) != _native.OK:
        raise ValueError(_native.last_error())
