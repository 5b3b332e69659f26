"""The RazOdira library's C interface (``razodira_c.h``), loaded with ctypes.

The shared library lies beside this file in the installed package
(``librazodira.so``, ``razodira.dll``); ``RAZODIRA_LIBRARY`` names another
one, such as a build's own. The numbers below are those of the header.
"""

from __future__ import annotations

import ctypes
import os
import sys
from ctypes import POINTER, c_char_p, c_double, c_int, c_int32, c_ssize_t, c_void_p
from typing import Dict, List, NamedTuple, Tuple

# Results (enum razodira_status).
OK = 0
ERR_ARGUMENT = 1
ERR_MEMORY = 2
ERR_MISSING = 3
ERR_READ = 4
ERR_WRITE = 5
ERR_READ_ONLY = 6
ERR_INTERNAL = 7
STOPPED = 8
NOT_ADDED = -1
FAILED = -2

# Tables (enum razodira_table).
DRAWING = 0
LINES = 1
CIRCLES = 2
ARCS = 3
TEXTS = 4
POINTS = 5
MARKS = 6
DIMS = 7
BLOCKS = 8
SOLIDS2 = 9
SOLIDS3 = 10
SOLIDS4 = 11
SOLIDS_C = 12
SOLIDS_E = 13
SOLIDS_O = 14
SOLIDS_G = 15
ENTRIES = 16
TEXT_KINDS = 17
LAYER_GROUPS = 18
LAYERS = 19
RGB = 20
INDICATED_POINTS = 21
SKIPPED = 22
COMMANDS = 23
PLINE_SEGMENTS = 24
TABLE_COUNT = 25

# Field types (enum razodira_type).
INT32 = 1
DOUBLE = 2
TEXT = 3
BOOL = 4

# Why an element was left out (enum razodira_skip_reason), and in which language.
SKIP_BLOCK = 1
SKIP_DEGENERATE_GEOMETRY = 2
SKIP_BLANK_TEXT = 3
SKIP_TEXT_WITHOUT_DIRECTION = 4
SKIP_INVALID_CODE = 5
SKIP_NO_RECORD = 6
SKIP_STOPPED_BY_ESCAPE = 7
JAPANESE = 0
ENGLISH = 1

# How the file was read (enum razodira_encoding).
NOT_READ = -1
ANSI = 0
UTF8_BOM = 1
UTF16_LE = 2
UTF16_BE = 3


class Attr(ctypes.Structure):
    """``razodira_attr``: the seven attributes of an element."""

    _fields_ = [(name, c_int32) for name in ("IPNo", "LGrp", "Lay", "Col", "Ltp", "Wid", "Attr")]


_DOC = c_void_p
_I = c_int32
_D = c_double
_TEXT = c_char_p
_AT = POINTER(Attr)

# Every function of the header: its result and its arguments.
PROTOTYPES: Dict[str, Tuple[object, List[object]]] = {
    "razodira_last_error": (_TEXT, []),
    "razodira_last_error_code": (c_int, []),
    "razodira_last_stranded_copy": (_TEXT, []),
    "razodira_version": (_TEXT, []),
    "razodira_load": (_DOC, [_TEXT]),
    "razodira_new": (_DOC, []),
    "razodira_free": (None, [_DOC]),
    "razodira_data_init": (c_int, [_DOC]),
    "razodira_save": (c_int, [_DOC, _TEXT]),
    "razodira_ansi_code_page": (_I, []),
    "razodira_set_ansi_code_page": (c_int, [_I]),
    "razodira_text_count": (_I, [_DOC]),
    "razodira_text_string": (_TEXT, [_DOC, _I]),
    "razodira_text_set_string": (c_int, [_DOC, _I, _TEXT]),
    "razodira_write_elements": (_I, [_DOC]),
    "razodira_rows": (_I, [_DOC, _I]),
    "razodira_field": (_I, [_I, _TEXT]),
    "razodira_field_count": (_I, [_I]),
    "razodira_field_name": (_TEXT, [_I, _I]),
    "razodira_field_type": (_I, [_I, _I]),
    "razodira_field_writable": (c_int, [_I, _I]),
    "razodira_get_int": (c_int, [_DOC, _I, _I, _I, POINTER(c_int32)]),
    "razodira_get_double": (c_int, [_DOC, _I, _I, _I, POINTER(c_double)]),
    "razodira_set_int": (c_int, [_DOC, _I, _I, _I, _I]),
    "razodira_set_double": (c_int, [_DOC, _I, _I, _I, _D]),
    "razodira_get_text": (_TEXT, [_DOC, _I, _I, _I]),
    "razodira_set_text": (c_int, [_DOC, _I, _I, _I, _TEXT]),
    "razodira_column": (c_void_p, [_DOC, _I, _I, POINTER(c_ssize_t)]),
    "razodira_s_init": (c_int, [_DOC]),
    "razodira_send_mem": (c_int, [_DOC, _TEXT]),
    "razodira_s_comment": (c_int, [_DOC, _TEXT]),
    "razodira_stop_razodira": (c_int, [_DOC]),
    "razodira_s_lgrp": (c_int, [_DOC, _I]),
    "razodira_s_lay": (c_int, [_DOC, _I]),
    "razodira_s_col": (c_int, [_DOC, _I, _I]),
    "razodira_s_ltp": (c_int, [_DOC, _I, _I]),
    "razodira_s_wid": (c_int, [_DOC, _I]),
    "razodira_s_mjs": (c_int, [_DOC, _I, _D, _D, _D, _I, _I]),
    "razodira_s_mbs": (c_int, [_DOC, _I]),
    "razodira_s_font": (c_int, [_DOC, _TEXT]),
    "razodira_s_pcol": (c_int, [_DOC, _I, _I]),
    "razodira_s_scol": (c_int, [_DOC, _I]),
    "razodira_s_scol_rgb": (c_int, [_DOC, _I, _I, _I]),
    "razodira_s_attr": (c_int, [_DOC, _I]),
    "razodira_s_attr5": (c_int, [_DOC, _I, _I, _I, _I, _I]),
    "razodira_s_area": (c_int, [_DOC]),
    "razodira_conv_col": (_I, [_DOC, _I]),
    "razodira_conv_ltp": (_I, [_DOC, _I]),
    "razodira_s_line": (c_int, [_DOC, _D, _D, _D, _D]),
    "razodira_s_pline_start": (c_int, [_DOC]),
    "razodira_s_pline_end": (c_int, [_DOC]),
    "razodira_s_pline_set": (c_int, [_DOC, _D, _D, _D, _D]),
    "razodira_s_pline": (c_int, [_DOC]),
    "razodira_s_pline_reset": (c_int, [_DOC]),
    "razodira_s_ten": (c_int, [_DOC, _D, _D]),
    "razodira_s_mark": (c_int, [_DOC, _D, _D, _D, _D, _I]),
    "razodira_s_circle": (c_int, [_DOC, _D, _D, _D]),
    "razodira_s_arc": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_s_text": (c_int, [_DOC, _I, _D, _D, _D, _D, _TEXT]),
    "razodira_s_dim": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _D, _TEXT]),
    "razodira_s_solid2": (c_int, [_DOC, _D, _D, _D, _D]),
    "razodira_s_solid3": (c_int, [_DOC, _D, _D, _D, _D, _D, _D]),
    "razodira_s_solid4": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_s_solid_c": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _I]),
    "razodira_s_solid_d": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _I]),
    "razodira_s_solid_o": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_s_solid_g": (c_int, [_DOC, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_s_ent_all": (c_int, [_DOC, _I, _I, _I, _I, _I, _I, _I, _I]),
    "razodira_s_ent_allp": (c_int, [_DOC, _I, _I, _I, _I, _I, _I, _I, _I]),
    "razodira_skip_reason_text": (_TEXT, [_I, _I]),
    "razodira_attr_of": (c_int, [_DOC, _I, _AT]),
    "razodira_set_attr_of": (c_int, [_DOC, _I, _AT]),
    "razodira_a_lgrp": (c_int, [_DOC, _I]),
    "razodira_a_lay": (c_int, [_DOC, _I]),
    "razodira_a_col": (c_int, [_DOC, _I, _I]),
    "razodira_a_ltp": (c_int, [_DOC, _I, _I]),
    "razodira_a_wid": (c_int, [_DOC, _I]),
    "razodira_a_mjs": (c_int, [_DOC, _I, _D, _D, _D, _I, _I]),
    "razodira_a_mbs": (c_int, [_DOC, _I]),
    "razodira_a_font": (c_int, [_DOC, _TEXT]),
    "razodira_a_pcol": (c_int, [_DOC, _I, _I]),
    "razodira_a_scol": (c_int, [_DOC, _I]),
    "razodira_a_scol_rgb": (c_int, [_DOC, _I, _I, _I]),
    "razodira_a_attr": (c_int, [_DOC, _I]),
    "razodira_a_line": (_I, [_DOC, _AT, _D, _D, _D, _D]),
    "razodira_a_ten": (_I, [_DOC, _AT, _D, _D]),
    "razodira_a_mark": (_I, [_DOC, _AT, _D, _D, _D, _D, _I]),
    "razodira_a_circle": (_I, [_DOC, _AT, _D, _D, _D]),
    "razodira_a_arc": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_a_text": (_I, [_DOC, _AT, _I, _D, _D, _D, _D, _TEXT]),
    "razodira_a_dim": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _D, _TEXT]),
    "razodira_a_solid2": (_I, [_DOC, _AT, _D, _D, _D, _D]),
    "razodira_a_solid3": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D]),
    "razodira_a_solid4": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_a_solid_c": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _I]),
    "razodira_a_solid_d": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _I]),
    "razodira_a_solid_o": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_a_solid_g": (_I, [_DOC, _AT, _D, _D, _D, _D, _D, _D, _D, _D]),
    "razodira_render_svg": (_TEXT, [_DOC, _DOC, _TEXT, _TEXT, _I]),
    "razodira_notice": (c_int, [_TEXT]),
    "razodira_get_color_disp": (_I, [_I]),
}


def library_path() -> str:
    """The shared library this package loads."""
    named = os.environ.get("RAZODIRA_LIBRARY")
    if named:
        return named
    if sys.platform == "win32":
        name = "razodira.dll"
    elif sys.platform == "darwin":
        name = "librazodira.dylib"
    else:
        name = "librazodira.so"
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), name)


def _load() -> ctypes.CDLL:
    path = library_path()
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ImportError(f"razodira: cannot load its library {path}: {error}") from error
    for name, (restype, argtypes) in PROTOTYPES.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes
    return library


lib = _load()


def encode(text: str) -> bytes:
    """Text for the library: UTF-8, a lone surrogate in its own three bytes."""
    if "\0" in text:
        raise ValueError("a text for the host holds no NUL character")
    return text.encode("utf-8", "surrogatepass")


def decode(data: bytes) -> str:
    """Text from the library (the form of :func:`encode`)."""
    return data.decode("utf-8", "surrogatepass")


def last_error() -> str:
    """Why the last call of this thread failed."""
    return decode(lib.razodira_last_error() or b"")


class FieldInfo(NamedTuple):
    """A field of a table, as the library describes it."""

    number: int
    type: int
    writable: bool


def _describe_fields() -> List[Dict[str, FieldInfo]]:
    tables = []
    for table in range(TABLE_COUNT):
        fields = {}
        for number in range(lib.razodira_field_count(table)):
            name = decode(lib.razodira_field_name(table, number))
            fields[name] = FieldInfo(
                number, lib.razodira_field_type(table, number), bool(lib.razodira_field_writable(table, number))
            )
        tables.append(fields)
    return tables


# The fields of every table by name: the same in every document.
FIELDS: List[Dict[str, FieldInfo]] = _describe_fields()
