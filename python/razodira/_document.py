"""The exchange data of a transform: :class:`Document`, its errors and commands."""

from __future__ import annotations

import ctypes
import enum
import errno
import os
from typing import Any, Callable, Dict, Iterator, List, NamedTuple, Optional, Sequence, Union

from . import _native as native
from ._native import lib
from ._records import (
    ELEMENT_CLASSES,
    Arc,
    Block,
    Circle,
    Dim,
    DimLine,
    Element,
    IndPoint,
    Line,
    Mark,
    PLineSegment,
    Point,
    Solid2,
    Solid3,
    Solid4,
    SolidC,
    SolidD,
    Table,
    Text,
    TextKind,
    Values,
    _field,
    _fields_of,
    _part,
    _TableData,
)

PathLike = Union[str, "os.PathLike[str]"]


class ReadError(OSError):
    """An exchange file that could not be read: ``missing`` when there is none.

    ``filename`` is the file, ``strerror`` the system's reason. A missing file
    raises the subclass :class:`MissingFileError`, which is a
    :class:`FileNotFoundError` too.
    """

    missing: bool

    def __init__(self, filename: str, reason: str, missing: bool = False) -> None:
        super().__init__(errno.ENOENT if missing else None, reason, filename)
        self.missing = missing

    def __str__(self) -> str:
        return f"cannot read {self.filename!r}: {self.strerror}"


class MissingFileError(ReadError, FileNotFoundError):
    """There is no exchange file of that name (the program ran without the host)."""


class WriteError(OSError):
    """An exchange file that could not be written; nothing half-written was left.

    ``read_only`` when the file is marked read-only and was kept as it was;
    ``stranded_copy``, in the rarest case, the path of the complete file
    kept beside it when its name was left holding none.
    """

    read_only: bool
    stranded_copy: str

    def __init__(self, filename: str, reason: str, read_only: bool = False, stranded_copy: str = "") -> None:
        super().__init__(None, reason, filename)
        self.read_only = read_only
        self.stranded_copy = stranded_copy

    def __str__(self) -> str:
        return f"cannot write {self.filename!r}: {self.strerror}"


class SkipReason(enum.IntEnum):
    """Why a bulk writer left an element out (``TSkipReason``)."""

    BLOCK = native.SKIP_BLOCK
    """A block: the host has no command that draws one."""
    DEGENERATE_GEOMETRY = native.SKIP_DEGENERATE_GEOMETRY
    """No length; a radius, flatness or factor of none; coinciding corners."""
    BLANK_TEXT = native.SKIP_BLANK_TEXT
    """A text of blanks only."""
    TEXT_WITHOUT_DIRECTION = native.SKIP_TEXT_WITHOUT_DIRECTION
    """A text whose x2 and y2 are both 0."""
    INVALID_CODE = native.SKIP_INVALID_CODE
    """A circular solid with a code the host does not take."""
    NO_RECORD = native.SKIP_NO_RECORD
    """An entry that names no record."""
    STOPPED_BY_ESCAPE = native.SKIP_STOPPED_BY_ESCAPE
    """The user held Escape: no element was written."""

    def text(self, language: str = "ja") -> str:
        """The reason in a few words for a notice or a console: Japanese ("ja") or English ("en")."""
        return skip_reason_text(self, language)


def skip_reason_text(reason: int, language: str = "ja") -> str:
    """``SkipReasonText``: a reason in a few words, Japanese ("ja") or English ("en")."""
    if language not in ("ja", "en"):
        raise ValueError(f"the reasons are told in Japanese (ja) or English (en), not {language!r}")
    number = native.ENGLISH if language == "en" else native.JAPANESE
    return native.decode(lib.razodira_skip_reason_text(int(reason), number))


def _reason(value: int) -> Union[SkipReason, int]:
    try:
        return SkipReason(value)
    except ValueError:
        return value


class Skipped(List[int]):
    """The positions in file order (0-based) of the elements not written; ``reasons`` says why, one each."""

    reasons: List[Union[SkipReason, int]]

    def __init__(self, positions: Sequence[int], reasons: Sequence[int]) -> None:
        super().__init__(positions)
        self.reasons = [_reason(r) for r in reasons]


class Entry(NamedTuple):
    """An element in file order (``TJwwEntNo``): its kind ``yn`` and its row ``no``."""

    yn: int
    no: int


AttrLike = Any
"""Anything with the seven attributes IPNo, LGrp, Lay, Col, Ltp, Wid, Attr (an ``att``, an :class:`EntAttr`)."""


class EntAttr(native.Attr):
    """Seven attributes of one's own for a builder: ``EntAttr(LGrp=2, Lay=5, Col=1, Ltp=1)``."""


def _attr_of(at: Optional[AttrLike]) -> Optional[native.Attr]:
    if at is None or isinstance(at, native.Attr):
        return at
    return native.Attr(*(getattr(at, name) for name, _ in native.Attr._fields_))


def _check(status: int) -> None:
    """Raises the failure a command reported."""
    if status == native.OK:
        return
    reason = native.last_error()
    if status == native.ERR_MEMORY:
        raise MemoryError(reason)
    if status == native.ERR_ARGUMENT:
        raise ValueError(reason)
    raise RuntimeError(reason)


class Document:
    """An exchange file in memory: every record read into tables, and the commands to write back.

    The fields and tables keep the C++ names of ``TJGdata`` (``MojiCode``,
    ``CurLGrp``, ``LayName``); the element tables are ``lines``, ``texts`` ...;
    the commands are the C++ operations in lower case with words apart
    (``S_LGrp`` is :meth:`s_lgrp`, ``A_SolidC`` is :meth:`a_solid_c`).
    ``Document()`` holds the initial values and no element.
    """

    # The drawing's settings and current values (one row of the library).
    MojiCode: bool = _field()
    """The file was read as UTF-8 with its byte-order mark (and is written back so)."""
    Jikukaku: float = _field()
    ZumenFile: str = _field()
    ZumenXsize: float = _field()
    ZumenYsize: float = _field()
    Zusun: bool = _field()
    AreaX1: float = _field()
    AreaY1: float = _field()
    AreaX2: float = _field()
    AreaY2: float = _field()
    CurLGrp: int = _field()
    CurLay: int = _field()
    CurCol: int = _field()
    CurLtp: int = _field()
    CurWid: int = _field()
    CurMjs: int = _field()
    CurMjsW: float = _field()
    CurMjsH: float = _field()
    CurMjsD: float = _field()
    CurMjsC: int = _field()
    CurFont: str = _field()
    IPointN: int = _field()
    WidF: bool = _field()
    aCol: int = _field()
    aSCol: int = _field()
    EntSunLine: DimLine = _part(DimLine)
    """The line of the dimension being read (or the last one read)."""

    def __init__(self, _handle: Optional[int] = None, path: Optional[str] = None) -> None:
        if _handle is None:
            _handle = lib.razodira_new()
            if not _handle:
                raise MemoryError(native.last_error())
        self._handle: Optional[int] = _handle
        self.path = path
        """The file the document was read from; :meth:`save` writes there by default."""
        self._tables: Dict[int, _TableData] = {}
        # The drawing's row, for its fields.
        self._data = self._table(native.DRAWING)
        self._row = 0
        self._prefix = ""
        self._fields = _fields_of(native.DRAWING, "")

    # --- Lifecycle ------------------------------------------------------------------------

    def close(self) -> None:
        """Frees the library's memory; the document and its records cannot be used after."""
        handle, self._handle = self._handle, None
        self._changed()
        if handle:
            lib.razodira_free(handle)

    def __enter__(self) -> Document:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __del__(self) -> None:
        handle = getattr(self, "_handle", None)
        if handle:
            lib.razodira_free(handle)

    def _handle_or_raise(self) -> int:
        if not self._handle:
            raise ValueError("the document is closed")
        return self._handle

    def _table(self, number: int) -> _TableData:
        self._handle_or_raise()
        data = self._tables.get(number)
        if data is None:
            data = self._tables[number] = _TableData(self, number)
        return data

    def _changed(self) -> None:
        """After a command: tables may have grown, moved or been emptied."""
        for data in self._tables.values():
            data.forget()

    def _command(self, function: Callable[..., int], *args: Any) -> None:
        status = function(self._handle_or_raise(), *args)
        self._changed()
        _check(status)

    def data_init(self) -> None:
        """``DataInit``: every field back to its initial value, every table emptied."""
        self._command(lib.razodira_data_init)

    def save(self, path: Optional[PathLike] = None) -> None:
        """``SaveTempFile``: writes the commands into ``path`` (by default the file read).

        In the encoding the file was read in (UTF-8 with its mark, else the
        ANSI code page); with no command the file holds ``hq``, and the host
        changes nothing. Raises :class:`WriteError` when it cannot be
        written: then no half-written file is left, and a file as the host
        wrote it (``hq`` first) is kept.
        """
        target = os.fspath(path) if path is not None else self.path
        if target is None:
            raise ValueError("no file to save into: the document was not read from one")
        status = lib.razodira_save(self._handle_or_raise(), native.encode(target))
        if status in (native.ERR_WRITE, native.ERR_READ_ONLY):
            raise WriteError(
                target,
                native.last_error(),
                read_only=status == native.ERR_READ_ONLY,
                stranded_copy=native.decode(lib.razodira_last_stranded_copy() or b""),
            )
        _check(status)

    # --- Element tables -------------------------------------------------------------------

    def _elements(self, number: int) -> Table[Any]:
        return Table(self._table(number), ELEMENT_CLASSES[number])

    @property
    def lines(self) -> Table[Line]:
        """The lines (``EntLine``, ``EntLineN`` of them)."""
        return self._elements(native.LINES)

    @property
    def circles(self) -> Table[Circle]:
        """The circles (``EntCirc``)."""
        return self._elements(native.CIRCLES)

    @property
    def arcs(self) -> Table[Arc]:
        """The arcs (``EntArc``)."""
        return self._elements(native.ARCS)

    @property
    def texts(self) -> Table[Text]:
        """The texts (``EntText``)."""
        return self._elements(native.TEXTS)

    @property
    def points(self) -> Table[Point]:
        """The points (``EntPnt``)."""
        return self._elements(native.POINTS)

    @property
    def marks(self) -> Table[Mark]:
        """The marks (``EntMark``)."""
        return self._elements(native.MARKS)

    @property
    def dims(self) -> Table[Dim]:
        """The dimensions (``EntDim``)."""
        return self._elements(native.DIMS)

    @property
    def blocks(self) -> Table[Block]:
        """The blocks (``EntBlk``); the host has no command that draws one."""
        return self._elements(native.BLOCKS)

    @property
    def solids2(self) -> Table[Solid2]:
        """Solids given by two points (``EntSld2``)."""
        return self._elements(native.SOLIDS2)

    @property
    def solids3(self) -> Table[Solid3]:
        """Solids with three corners (``EntSld3``)."""
        return self._elements(native.SOLIDS3)

    @property
    def solids4(self) -> Table[Solid4]:
        """Solids with four corners (``EntSld4``)."""
        return self._elements(native.SOLIDS4)

    @property
    def solids_c(self) -> Table[SolidC]:
        """Circular solids "sc" (``EntSldC``)."""
        return self._elements(native.SOLIDS_C)

    @property
    def solids_e(self) -> Table[SolidC]:
        """Circular solids "se" (``EntSldE``)."""
        return self._elements(native.SOLIDS_E)

    @property
    def solids_o(self) -> Table[SolidD]:
        """Ring solids "so" (``EntSldO``)."""
        return self._elements(native.SOLIDS_O)

    @property
    def solids_g(self) -> Table[SolidD]:
        """Ring solids "sg" (``EntSldG``)."""
        return self._elements(native.SOLIDS_G)

    @property
    def solids(self) -> List[Element]:
        """Every solid (kinds 9 to 15) in file order."""
        return [e for e in self.elements() if e.kind >= native.SOLIDS2]

    @property
    def entries(self) -> Sequence[Entry]:
        """Every element in file order (``EntNo``): its kind and its row in that kind's table."""
        data = self._table(native.ENTRIES)
        kinds = data.column(data.fields["yn"])
        rows = data.column(data.fields["no"])
        return [Entry(yn, no) for yn, no in zip(kinds, rows)]

    @property
    def EntN(self) -> int:
        """The number of elements (``EntN``)."""
        return self._table(native.ENTRIES).rows()

    def element(self, position: int) -> Element:
        """The element at a position in file order."""
        data = self._table(native.ENTRIES)
        yn = data.get(data.fields["yn"], position)
        return ELEMENT_CLASSES[yn](self._table(yn), data.get(data.fields["no"], position))

    def elements(self) -> Iterator[Element]:
        """Every element in file order, each with ``att`` whatever its kind."""
        for yn, no in self.entries:
            cls = ELEMENT_CLASSES.get(yn)
            if cls is not None:
                yield cls(self._table(yn), no)

    # --- Settings and layer tables ------------------------------------------------------------

    @property
    def FileEncoding(self) -> Optional[str]:
        """How the file was read: "utf-8-sig", "utf-16-le", "utf-16-be", "ansi", or None."""
        value = self._data.get(self._fields["FileEncoding"], 0)
        return {
            native.ANSI: "ansi",
            native.UTF8_BOM: "utf-8-sig",
            native.UTF16_LE: "utf-16-le",
            native.UTF16_BE: "utf-16-be",
        }.get(value)

    @property
    def Mojisyu(self) -> Table[TextKind]:
        """The text kinds 1 to 10 (entry 0 unused): ``doc.Mojisyu[3].mh``."""
        return Table(self._table(native.TEXT_KINDS), TextKind)

    @property
    def IPoints(self) -> Table[IndPoint]:
        """The indicated points, entry n for "hp" n (1 to 99)."""
        return Table(self._table(native.INDICATED_POINTS), IndPoint)

    @property
    def t_PLine(self) -> Table[PLineSegment]:
        """The collected polyline segments (``S_PLineSet``)."""
        return Table(self._table(native.PLINE_SEGMENTS), PLineSegment)

    def _values(self, table: int, name: str) -> Values:
        return Values(self._table(table), name)

    @property
    def LGrpScale(self) -> Values:
        """The scale of each layer group, 16."""
        return self._values(native.LAYER_GROUPS, "LGrpScale")

    @property
    def LGrpStat(self) -> Values:
        """The state of each layer group, 16."""
        return self._values(native.LAYER_GROUPS, "LGrpStat")

    @property
    def LGrpName(self) -> Values:
        """The name of each layer group, 16."""
        return self._values(native.LAYER_GROUPS, "LGrpName")

    @property
    def LayStat(self) -> Values:
        """The state of each layer, 256: layer l of group g is ``g * 16 + l``."""
        return self._values(native.LAYERS, "LayStat")

    @property
    def LayName(self) -> Values:
        """The name of each layer, 256: layer l of group g is ``g * 16 + l``."""
        return self._values(native.LAYERS, "LayName")

    @property
    def RGB(self) -> Values:
        """The "hrgb" values, 356."""
        return self._values(native.RGB, "RGB")

    @property
    def EntSkipped(self) -> Skipped:
        """The positions in file order of the elements the last bulk writer did not write, with the reasons."""
        data = self._table(native.SKIPPED)
        return Skipped(data.column(data.fields["position"]), data.column(data.fields["reason"]))

    @property
    def EntSkippedReason(self) -> List[Union[SkipReason, int]]:
        """Why each of ``EntSkipped`` was left out."""
        return self.EntSkipped.reasons

    @property
    def t_Mem(self) -> List[str]:
        """The command lines collected so far, in order."""
        data = self._table(native.COMMANDS)
        info = data.fields["line"]
        return [data.get(info, row) for row in range(data.rows())]

    # --- Writing back -----------------------------------------------------------------------------

    def write_elements(self) -> Skipped:
        """Every element written back as commands with its own attributes (``S_Init``, ``S_EntAllp``).

        Returns the positions in file order (0-based) of the elements that
        could not be written: blocks, degenerate geometry, blank texts and
        texts with no direction; every position after a stop by Escape. Its
        ``reasons`` say why, one :class:`SkipReason` each. Under ``#h1`` a
        transform saves only when this list is empty.
        """
        count = lib.razodira_write_elements(self._handle_or_raise())
        self._changed()
        if count < 0:
            raise RuntimeError(native.last_error())
        return self.EntSkipped

    def render_svg(
        self, after: Optional[Document] = None, *, name: Optional[str] = None, after_name: Optional[str] = None,
        width: int = 1200,
    ) -> str:
        """A picture of the drawing as the host would draw it, as SVG text (``razodira::RenderSvg``).

        With ``after``, the same host's file as the transform wrote it back,
        the picture tells kept, removed and new elements apart. ``name`` and
        ``after_name`` go into the legend (by default the files' names);
        ``width`` is in pixels. Write it with
        ``Path("before.svg").write_text(svg, encoding="utf-8")``.
        """
        if name is None:
            name = os.path.basename(self.path) if self.path else ""
        if after_name is None:
            after_name = os.path.basename(after.path) if after is not None and after.path else ""
        svg = lib.razodira_render_svg(
            self._handle_or_raise(),
            after._handle_or_raise() if after is not None else None,
            native.encode(name),
            native.encode(after_name),
            width,
        )
        if svg is None:
            _check(lib.razodira_last_error_code())
        return native.decode(svg)

    def add_notice(self, text: str) -> None:
        """``S_Comment``: a ``h#`` line, a notice the host shows to the user after the transform."""
        self.s_comment(text)

    # --- Command buffer and layer selection ---------------------------------------------------------

    def s_init(self) -> None:
        """``S_Init``: the writer starts afresh; call it after loading, before the first command."""
        self._command(lib.razodira_s_init)

    def send_mem(self, line: str) -> None:
        """``SendMem``: appends a command line unchanged."""
        self._command(lib.razodira_send_mem, native.encode(line))

    def s_comment(self, text: str) -> None:
        """``S_Comment``: ``h#`` and the text, which the host shows as a notice."""
        self._command(lib.razodira_s_comment, native.encode(text))

    def stop_razodira(self) -> None:
        """``StopRazOdira``: discards every command line collected."""
        self._command(lib.razodira_stop_razodira)

    def s_lgrp(self, lgrp: int) -> None:
        """``S_LGrp``: selects layer group ``lgrp`` (written when it changes)."""
        self._command(lib.razodira_s_lgrp, lgrp)

    def s_lay(self, lay: int) -> None:
        """``S_Lay``: selects layer ``lay`` of the selected group."""
        self._command(lib.razodira_s_lay, lay)

    # --- Attribute commands ------------------------------------------------------------------------

    def s_col(self, col: int, mode: int = 0) -> None:
        """``S_Col``: line colour (mode 1: gapless numbering, ``conv_col``)."""
        self._command(lib.razodira_s_col, col, mode)

    def s_ltp(self, ltp: int, mode: int = 0) -> None:
        """``S_Ltp``: line type (mode 1: gapless numbering, ``conv_ltp``)."""
        self._command(lib.razodira_s_ltp, ltp, mode)

    def s_wid(self, wid: int) -> None:
        """``S_Wid``: line width 0 to 30000 (-1 the drawing's); nothing when the file held no width."""
        self._command(lib.razodira_s_wid, wid)

    def s_mjs(self, mjs: int, mw: float = 0.0, mh: float = 0.0, md: float = 0.0, col: int = 0, mode: int = 0) -> None:
        """``S_Mjs``: text kind 1 to 10; kind 0 with its own width, height, spacing and colour."""
        self._command(lib.razodira_s_mjs, mjs, mw, mh, md, col, mode)

    def s_mbs(self, mbs: int) -> None:
        """``S_Mbs``: the texts' "cc" setting, 0 to 8."""
        self._command(lib.razodira_s_mbs, mbs)

    def s_font(self, fnt: str) -> None:
        """``S_Font``: the texts' font; "" or "<>" is the drawing's."""
        self._command(lib.razodira_s_font, native.encode(fnt))

    def s_pcol(self, col: int, mode: int = 0) -> None:
        """``S_PCol``: colour of points and marks."""
        self._command(lib.razodira_s_pcol, col, mode)

    def s_scol(self, col: int) -> None:
        """``S_SCol``: colour 10 with an RGB value for solids."""
        self._command(lib.razodira_s_scol, col)

    def s_scol_rgb(self, r: int, g: int, b: int) -> None:
        """``S_SColRGB``: the same from components 0 to 255."""
        self._command(lib.razodira_s_scol_rgb, r, g, b)

    def s_attr(self, *flags: int) -> None:
        """``S_Attr``: attribute flags of the next element: one bit set (1 to 16), or five flags."""
        if len(flags) == 1:
            self._command(lib.razodira_s_attr, int(flags[0]))
        elif len(flags) == 5:
            self._command(lib.razodira_s_attr5, *(1 if f else 0 for f in flags))
        else:
            raise TypeError("s_attr takes one bit set or five flags")

    def s_area(self) -> None:
        """``S_Area``: the area (``AreaX1`` ... ``AreaY2``) as an "hn" line."""
        self._command(lib.razodira_s_area)

    def conv_col(self, col: int) -> int:
        """``ConvCol``: the host's colour number of a colour in the gapless numbering."""
        return int(lib.razodira_conv_col(self._handle_or_raise(), col))

    def conv_ltp(self, ltp: int) -> int:
        """``ConvLtp``: the host's line-type number of one in the gapless numbering."""
        return int(lib.razodira_conv_ltp(self._handle_or_raise(), ltp))

    # --- Drawing commands -------------------------------------------------------------------------

    def s_line(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """``S_Line``: a line (nothing for one of no length)."""
        self._command(lib.razodira_s_line, x1, y1, x2, y2)

    def s_pline_start(self) -> None:
        """``S_PLineStart``: "pl", opening a polyline."""
        self._command(lib.razodira_s_pline_start)

    def s_pline_end(self) -> None:
        """``S_PLineEnd``: "#", closing it."""
        self._command(lib.razodira_s_pline_end)

    def s_pline_set(self, px1: float, py1: float, px2: float, py2: float) -> None:
        """``S_PLineSet``: collects a segment."""
        self._command(lib.razodira_s_pline_set, px1, py1, px2, py2)

    def s_pline(self) -> None:
        """``S_PLine``: writes the collected segments (one as a line, more as a polyline)."""
        self._command(lib.razodira_s_pline)

    def s_pline_reset(self) -> None:
        """``S_PLineReset``: forgets the collected segments."""
        self._command(lib.razodira_s_pline_reset)

    def s_ten(self, x: float, y: float) -> None:
        """``S_Ten``: a point."""
        self._command(lib.razodira_s_ten, x, y)

    def s_mark(self, x: float, y: float, bai: float, ang: float, cod: int) -> None:
        """``S_Mark``: a mark."""
        self._command(lib.razodira_s_mark, x, y, bai, ang, cod)

    def s_circle(self, x: float, y: float, r: float) -> None:
        """``S_Circle``: a circle."""
        self._command(lib.razodira_s_circle, x, y, r)

    def s_arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float, ka: float) -> None:
        """``S_Arc``: an arc."""
        self._command(lib.razodira_s_arc, x, y, r, sa, ea, h, ka)

    def s_text(self, no: int, x1: float, y1: float, x2: float, y2: float, m: str) -> None:
        """``S_Text``: a text at (x1, y1) along (x2, y2)."""
        self._command(lib.razodira_s_text, no, x1, y1, x2, y2, native.encode(m))

    def s_dim(
        self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float, ty1: float, tx2: float, ty2: float, m: str
    ) -> None:
        """``S_Dim``: a dimension, its line and its text (blank: the line's length)."""
        self._command(lib.razodira_s_dim, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, native.encode(m))

    def s_solid2(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """``S_Solid2``."""
        self._command(lib.razodira_s_solid2, x1, y1, x2, y2)

    def s_solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float) -> None:
        """``S_Solid3``."""
        self._command(lib.razodira_s_solid3, x1, y1, x2, y2, x3, y3)

    def s_solid4(
        self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float, x4: float, y4: float
    ) -> None:
        """``S_Solid4``."""
        self._command(lib.razodira_s_solid4, x1, y1, x2, y2, x3, y3, x4, y4)

    def s_solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, cod: int) -> None:
        """``S_SolidC``."""
        self._command(lib.razodira_s_solid_c, x, y, r, h, ka, sa, da, cod)

    def s_solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, cod: int) -> None:
        """``S_SolidD``."""
        self._command(lib.razodira_s_solid_d, x, y, r, h, ka, sa, da, cod)

    def s_solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, ri: float) -> None:
        """``S_SolidO``."""
        self._command(lib.razodira_s_solid_o, x, y, r, h, ka, sa, da, ri)

    def s_solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, ri: float) -> None:
        """``S_SolidG``."""
        self._command(lib.razodira_s_solid_g, x, y, r, h, ka, sa, da, ri)

    # --- Stored elements ---------------------------------------------------------------------------

    def _bulk(self, function: Callable[..., int], overrides: Sequence[int]) -> bool:
        if len(overrides) != 8:
            raise TypeError("the bulk writers take eight overrides (-1 keeps each element's own)")
        status = function(self._handle_or_raise(), *overrides)
        self._changed()
        if status == native.STOPPED:
            return False
        _check(status)
        return True

    def s_ent_all(self, *overrides: int) -> bool:
        """``S_EntAll(a1 ... a8)``: every element as commands; False when stopped with Escape.

        ``EntSkipped`` then lists what it did not write.
        """
        return self._bulk(lib.razodira_s_ent_all, overrides or (-1,) * 8)

    def s_ent_allp(self, *overrides: int) -> bool:
        """``S_EntAllp(a1 ... a8)``: as :meth:`s_ent_all`, each polyline written last, as one."""
        return self._bulk(lib.razodira_s_ent_allp, overrides or (-1,) * 8)

    # --- Element builders ----------------------------------------------------------------------------

    def a_lgrp(self, lgrp: int) -> None:
        """``A_LGrp``: layer group of the elements built next."""
        self._command(lib.razodira_a_lgrp, lgrp)

    def a_lay(self, lay: int) -> None:
        """``A_Lay``: layer of the elements built next."""
        self._command(lib.razodira_a_lay, lay)

    def a_col(self, col: int, mode: int = 0) -> None:
        """``A_Col``."""
        self._command(lib.razodira_a_col, col, mode)

    def a_ltp(self, ltp: int, mode: int = 0) -> None:
        """``A_Ltp``."""
        self._command(lib.razodira_a_ltp, ltp, mode)

    def a_wid(self, wid: int) -> None:
        """``A_Wid``."""
        self._command(lib.razodira_a_wid, wid)

    def a_mjs(self, mjs: int, mw: float = 0.0, mh: float = 0.0, md: float = 0.0, col: int = 0, mode: int = 0) -> None:
        """``A_Mjs``: text kind of the texts built next."""
        self._command(lib.razodira_a_mjs, mjs, mw, mh, md, col, mode)

    def a_mbs(self, mbs: int) -> None:
        """``A_Mbs``."""
        self._command(lib.razodira_a_mbs, mbs)

    def a_font(self, fnt: str) -> None:
        """``A_Font``."""
        self._command(lib.razodira_a_font, native.encode(fnt))

    def a_pcol(self, col: int, mode: int = 0) -> None:
        """``A_PCol``."""
        self._command(lib.razodira_a_pcol, col, mode)

    def a_scol(self, col: int) -> None:
        """``A_SCol``."""
        self._command(lib.razodira_a_scol, col)

    def a_scol_rgb(self, r: int, g: int, b: int) -> None:
        """``A_SColRGB``."""
        self._command(lib.razodira_a_scol_rgb, r, g, b)

    def a_attr(self, att: int) -> None:
        """``A_Attr``."""
        self._command(lib.razodira_a_attr, att)

    def _add(self, function: Callable[..., int], at: Optional[AttrLike], *args: Any) -> Optional[Any]:
        attr = _attr_of(at)
        position = function(self._handle_or_raise(), ctypes.byref(attr) if attr is not None else None, *args)
        self._changed()
        if position == native.NOT_ADDED:
            return None
        if position < 0:
            raise RuntimeError(native.last_error())
        return self.element(position)

    def a_line(self, ax1: float, ay1: float, ax2: float, ay2: float, *, at: Optional[AttrLike] = None) -> Optional[Line]:
        """``A_Line``: adds a line with the working attributes (or ``at``); None when it has no length."""
        return self._add(lib.razodira_a_line, at, ax1, ay1, ax2, ay2)

    def a_ten(self, ax: float, ay: float, *, at: Optional[AttrLike] = None) -> Optional[Point]:
        """``A_Ten``: adds a point."""
        return self._add(lib.razodira_a_ten, at, ax, ay)

    def a_mark(
        self, ax: float, ay: float, abai: float, aang: float, acod: int, *, at: Optional[AttrLike] = None
    ) -> Optional[Mark]:
        """``A_Mark``: adds a mark."""
        return self._add(lib.razodira_a_mark, at, ax, ay, abai, aang, acod)

    def a_circle(self, ax: float, ay: float, ar: float, *, at: Optional[AttrLike] = None) -> Optional[Circle]:
        """``A_Circle``: adds a circle; None for a radius of at most 1e-10."""
        return self._add(lib.razodira_a_circle, at, ax, ay, ar)

    def a_arc(
        self,
        ax: float,
        ay: float,
        ar: float,
        asa: float,
        aea: float,
        ah: float,
        aka: float,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[Arc]:
        """``A_Arc``: adds an arc."""
        return self._add(lib.razodira_a_arc, at, ax, ay, ar, asa, aea, ah, aka)

    def a_text(
        self, ano: int, ax1: float, ay1: float, ax2: float, ay2: float, am: str, *, at: Optional[AttrLike] = None
    ) -> Optional[Text]:
        """``A_Text``: adds a text with the working text kind; None for a blank one or one with no direction."""
        return self._add(lib.razodira_a_text, at, ano, ax1, ay1, ax2, ay2, native.encode(am))

    def a_dim(
        self,
        lx1: float,
        ly1: float,
        lx2: float,
        ly2: float,
        tx1: float,
        ty1: float,
        tx2: float,
        ty2: float,
        m: str,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[Dim]:
        """``A_Dim``: adds a dimension (a blank text: the line's length)."""
        return self._add(lib.razodira_a_dim, at, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, native.encode(m))

    def a_solid2(
        self, ax1: float, ay1: float, ax2: float, ay2: float, *, at: Optional[AttrLike] = None
    ) -> Optional[Solid2]:
        """``A_Solid2``."""
        return self._add(lib.razodira_a_solid2, at, ax1, ay1, ax2, ay2)

    def a_solid3(
        self, ax1: float, ay1: float, ax2: float, ay2: float, ax3: float, ay3: float, *, at: Optional[AttrLike] = None
    ) -> Optional[Solid3]:
        """``A_Solid3``."""
        return self._add(lib.razodira_a_solid3, at, ax1, ay1, ax2, ay2, ax3, ay3)

    def a_solid4(
        self,
        ax1: float,
        ay1: float,
        ax2: float,
        ay2: float,
        ax3: float,
        ay3: float,
        ax4: float,
        ay4: float,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[Union[Solid4, Solid3]]:
        """``A_Solid4``: a solid with four corners, or the triangle it reduces to."""
        return self._add(lib.razodira_a_solid4, at, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)

    def a_solid_c(
        self,
        ax: float,
        ay: float,
        ar: float,
        ah: float,
        aka: float,
        asa: float,
        ada: float,
        acod: int,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[SolidC]:
        """``A_SolidC``."""
        return self._add(lib.razodira_a_solid_c, at, ax, ay, ar, ah, aka, asa, ada, acod)

    def a_solid_d(
        self,
        ax: float,
        ay: float,
        ar: float,
        ah: float,
        aka: float,
        asa: float,
        ada: float,
        acod: int,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[SolidC]:
        """``A_SolidD``."""
        return self._add(lib.razodira_a_solid_d, at, ax, ay, ar, ah, aka, asa, ada, acod)

    def a_solid_o(
        self,
        ax: float,
        ay: float,
        ar: float,
        ah: float,
        aka: float,
        asa: float,
        ada: float,
        ari: float,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[SolidD]:
        """``A_SolidO``."""
        return self._add(lib.razodira_a_solid_o, at, ax, ay, ar, ah, aka, asa, ada, ari)

    def a_solid_g(
        self,
        ax: float,
        ay: float,
        ar: float,
        ah: float,
        aka: float,
        asa: float,
        ada: float,
        ari: float,
        *,
        at: Optional[AttrLike] = None,
    ) -> Optional[SolidD]:
        """``A_SolidG``."""
        return self._add(lib.razodira_a_solid_g, at, ax, ay, ar, ah, aka, asa, ada, ari)

    def __repr__(self) -> str:
        state = "closed" if not self._handle else f"{self.EntN} elements"
        return f"<razodira.Document {self.path!r}: {state}>"


def load(path: PathLike) -> Document:
    """Reads an exchange file whole: ``doc = razodira.load(razodira.exchange_file())``.

    The encoding follows from its first bytes (UTF-8 or UTF-16 after a
    byte-order mark, else the ANSI code page: Shift-JIS on a Japanese
    system). Raises :class:`MissingFileError` (a :class:`ReadError` with
    ``missing`` True) when there is no such file, :class:`ReadError` when it
    cannot be read.
    """
    name = os.fspath(path)
    handle = lib.razodira_load(native.encode(name))
    if not handle:
        code = lib.razodira_last_error_code()
        if code == native.ERR_MISSING:
            raise MissingFileError(name, native.last_error(), missing=True)
        if code == native.ERR_READ:
            raise ReadError(name, native.last_error())
        _check(code)
        raise RuntimeError(native.last_error() or "the library read nothing")
    return Document(handle, name)
