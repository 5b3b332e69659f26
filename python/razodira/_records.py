"""Records read and changed where the library keeps them.

Every element, attribute record and setting is a view of one row of a
table of the library (``_TableData``): reading a field reads the library's
value, setting it sets that value, so that what the writer writes back is
what the program changed. Numbers are read through memoryviews over the
library's own tables (no copy); texts through the C interface.
"""

from __future__ import annotations

import array
import ctypes
from typing import TYPE_CHECKING, Any, Callable, Dict, Iterator, List, Optional, Sequence, Tuple, Type, TypeVar, overload

from . import _native as native
from ._native import FieldInfo, lib

if TYPE_CHECKING:
    from ._document import Document

_Record_T = TypeVar("_Record_T", bound="Record")


class _TableData:
    """One table of a document: its rows and the values of its fields."""

    __slots__ = ("_doc", "number", "fields", "_rows", "_columns")

    def __init__(self, doc: Document, number: int) -> None:
        self._doc = doc
        self.number = number
        self.fields = native.FIELDS[number]
        self._rows: Optional[int] = None
        # The number fields' values where the library keeps them; None for a
        # value read through a call.
        self._columns: Dict[int, Optional[memoryview]] = {}

    def forget(self) -> None:
        """Drops what a change of the document may have moved or resized."""
        self._rows = None
        self._columns.clear()

    def rows(self) -> int:
        """The number of rows."""
        if self._rows is None:
            self._rows = lib.razodira_rows(self._doc._handle_or_raise(), self.number)
        return self._rows

    def _column(self, info: FieldInfo) -> Optional[memoryview]:
        """The values of a number field where the library keeps them; None for a
        value it computes when read."""
        handle = self._doc._handle_or_raise()
        rows = self.rows()
        code = "d" if info.type == native.DOUBLE else "i"
        size = 8 if code == "d" else 4
        stride = ctypes.c_ssize_t()
        address = lib.razodira_column(handle, self.number, info.number, ctypes.byref(stride))
        view: Optional[memoryview]
        if rows == 0:
            view = memoryview(b"").cast(code)
        elif not address or stride.value % size:
            view = None
        else:
            step = stride.value
            length = step * (rows - 1) + size if step else size
            raw = memoryview((ctypes.c_char * length).from_address(address)).cast("B")
            if not info.writable:
                raw = raw.toreadonly()
            view = raw.cast(code)[:: step // size] if step else raw.cast(code)
        self._columns[info.number] = view
        return view

    def column(self, info: FieldInfo) -> Sequence[Any]:
        """The values of a number field (valid until the document changes)."""
        view = self._columns.get(info.number, False)
        if view is False:
            view = self._column(info)
        if view is None:
            return [self._call_get(info, row) for row in range(self.rows())]
        return view

    def get(self, info: FieldInfo, row: int) -> Any:
        """The value of a field in a row."""
        view = self._columns.get(info.number, False)
        if view is False:
            if info.type != native.DOUBLE and info.type != native.INT32:
                return self._call_get(info, row)
            view = self._column(info)
        if view is None:
            return self._call_get(info, row)
        try:
            return view[row]
        except IndexError:
            raise IndexError(self._no_row(row)) from None

    def _call_get(self, info: FieldInfo, row: int) -> Any:
        handle = self._doc._handle_or_raise()
        if info.type == native.TEXT:
            data = lib.razodira_get_text(handle, self.number, info.number, row)
            if data is None:
                raise IndexError(self._no_row(row))
            return native.decode(data)
        if info.type == native.DOUBLE:
            real = ctypes.c_double()
            if lib.razodira_get_double(handle, self.number, info.number, row, ctypes.byref(real)) != native.OK:
                raise IndexError(self._no_row(row))
            return real.value
        value = ctypes.c_int32()
        if lib.razodira_get_int(handle, self.number, info.number, row, ctypes.byref(value)) != native.OK:
            raise IndexError(self._no_row(row))
        return bool(value.value) if info.type == native.BOOL else value.value

    def set(self, info: FieldInfo, row: int, value: Any) -> None:
        """Sets the value of a field in a row."""
        if not info.writable:
            raise AttributeError("the field is read-only")
        kind = info.type
        if kind == native.INT32 and (not isinstance(value, int) or isinstance(value, bool)):
            raise TypeError(f"an integer is expected, not {type(value).__name__}")
        if kind == native.DOUBLE and (not isinstance(value, (int, float)) or isinstance(value, bool)):
            raise TypeError(f"a number is expected, not {type(value).__name__}")
        if kind == native.DOUBLE or kind == native.INT32:
            view = self._columns.get(info.number, False)
            if view is False:
                view = self._column(info)
            if view is not None and 0 <= row < len(view):
                try:
                    view[row] = value
                except ValueError:
                    raise ValueError(f"{value} does not fit into 32 bits") from None
                return
        handle = self._doc._handle_or_raise()
        if kind == native.TEXT:
            if not isinstance(value, str):
                raise TypeError(f"a str is expected, not {type(value).__name__}")
            status = lib.razodira_set_text(handle, self.number, info.number, row, native.encode(value))
        elif kind == native.DOUBLE:
            status = lib.razodira_set_double(handle, self.number, info.number, row, float(value))
        elif kind == native.BOOL:
            status = lib.razodira_set_int(handle, self.number, info.number, row, 1 if value else 0)
        else:
            if not -(2**31) <= value < 2**31:
                raise ValueError(f"{value} does not fit into 32 bits")
            status = lib.razodira_set_int(handle, self.number, info.number, row, value)
        if status != native.OK:
            raise IndexError(self._no_row(row))

    def _no_row(self, row: int) -> str:
        return f"row {row} is not there (the table has {self.rows()})"


# --- Fields -------------------------------------------------------------------------------


class _Field:
    """A field of a record, read and set where the library keeps it."""

    __slots__ = ("name",)

    def __init__(self) -> None:
        self.name = ""

    def __set_name__(self, owner: type, name: str) -> None:
        self.name = name

    def __get__(self, record: Optional[Record], owner: Optional[type] = None) -> Any:
        if record is None:
            return self
        return record._data.get(record._fields[self.name], record._row)

    def __set__(self, record: Record, value: Any) -> None:
        record._data.set(record._fields[self.name], record._row, value)


def _field() -> Any:
    """A field named as the class attribute it is assigned to."""
    return _Field()


class _Part:
    """A record inside a record (``att``; a dimension's ``lin`` and ``txt``)."""

    __slots__ = ("name", "cls")

    def __init__(self, cls: Callable[..., Record]) -> None:
        self.name = ""
        self.cls = cls

    def __set_name__(self, owner: type, name: str) -> None:
        self.name = name

    def __get__(self, record: Optional[Record], owner: Optional[type] = None) -> Any:
        if record is None:
            return self
        return self.cls(record._data, record._row, record._prefix + self.name + ".")

    def __set__(self, record: Record, value: Any) -> None:
        part = self.__get__(record)
        for name in part._field_names():
            setattr(part, name, getattr(value, name))


def _part(cls: Callable[..., Record]) -> Any:
    return _Part(cls)


_fields_under: Dict[Tuple[int, str], Dict[str, FieldInfo]] = {}


def _fields_of(table: int, prefix: str) -> Dict[str, FieldInfo]:
    """The fields of a table whose names begin with prefix, by the rest of their names."""
    key = (table, prefix)
    fields = _fields_under.get(key)
    if fields is None:
        fields = {
            name[len(prefix) :]: info for name, info in native.FIELDS[table].items() if name.startswith(prefix)
        }
        _fields_under[key] = fields
    return fields


class Record:
    """A record of the library, read and changed in place."""

    __slots__ = ("_data", "_row", "_prefix", "_fields")

    def __init__(self, data: _TableData, row: int, prefix: str = "") -> None:
        self._data = data
        self._row = row
        self._prefix = prefix
        self._fields = _fields_of(data.number, prefix)

    @classmethod
    def _field_names(cls) -> List[str]:
        names = []
        for klass in reversed(cls.__mro__):
            names += [name for name, value in vars(klass).items() if isinstance(value, (_Field, _Part))]
        return names

    def as_dict(self) -> Dict[str, Any]:
        """The fields as a dict (records inside as dicts too), as the inspector's dump shows them."""
        result: Dict[str, Any] = {}
        for name in self._field_names():
            value = getattr(self, name)
            result[name] = value.as_dict() if isinstance(value, Record) else value
        return result

    def __repr__(self) -> str:
        fields = ", ".join(f"{name}={value!r}" for name, value in self.as_dict().items())
        return f"{type(self).__name__}({fields})"


# --- The records ------------------------------------------------------------------------------


class Attr(Record):
    """The seven attributes of an element (``TJwwEntAttr``)."""

    __slots__ = ()
    IPNo: int = _field()
    """Number of the last "hhp" record before the element; 0 when none."""
    LGrp: int = _field()
    """Layer group, 0 to 15."""
    Lay: int = _field()
    """Layer within the group, 0 to 15."""
    Col: int = _field()
    """Colour number, the host's numbering."""
    Ltp: int = _field()
    """Line-type number."""
    Wid: int = _field()
    """Line width."""
    Attr: int = _field()
    """Attribute bits of "z1" to "z5" (1, 2, 4, 8, 16)."""


class _Attributed(Record):
    __slots__ = ()
    att: Attr = _part(Attr)


class Element(_Attributed):
    """An element of the drawing; every kind has its attributes in ``att``."""

    __slots__ = ()

    @property
    def kind(self) -> int:
        """The element's kind (1 line ... 15), the ``yn`` of its entry."""
        return self._data.number

    @property
    def index(self) -> int:
        """Its position in the table of its kind, the ``no`` of its entry."""
        return self._row


class _LineFields:
    __slots__ = ()
    CrvNo: int = _field()
    """Polyline number; 0 outside any polyline."""
    x1: float = _field()
    y1: float = _field()
    x2: float = _field()
    y2: float = _field()


class _TextFields:
    __slots__ = ()
    no: int = _field()
    """The record's keyword: 0 "ch" to 9 "c2"."""
    cc: int = _field()
    """The "cc" setting it was read with."""
    cn: int = _field()
    """Text kind: 1 to 10 take sizes and colour from Mojisyu, 0 carries its own."""
    mw: float = _field()
    mh: float = _field()
    md: float = _field()
    x1: float = _field()
    """Position (x1, y1)."""
    y1: float = _field()
    x2: float = _field()
    """Direction (x2, y2); a text whose two are both 0 is not written."""
    y2: float = _field()
    fo: str = _field()
    """Font."""
    st: str = _field()
    """The text itself."""


class Line(_LineFields, Element):
    """A line (kind 1, ``TJwwEntLine``)."""

    __slots__ = ()


class Circle(Element):
    """A circle (kind 2, ``TJwwEntCircle``)."""

    __slots__ = ()
    cx: float = _field()
    cy: float = _field()
    cr: float = _field()


class Arc(Element):
    """An arc (kind 3, ``TJwwEntArc``): start and end angle, flatness, tilt."""

    __slots__ = ()
    cx: float = _field()
    cy: float = _field()
    cr: float = _field()
    sa: float = _field()
    ea: float = _field()
    he: float = _field()
    ka: float = _field()


class Text(_TextFields, Element):
    """A text (kind 4, ``TJwwEntText``)."""

    __slots__ = ()


class Point(Element):
    """A point (kind 5, ``TJwwEntPnt``)."""

    __slots__ = ()
    px: float = _field()
    py: float = _field()


class Mark(Element):
    """A mark (kind 6, ``TJwwEntMark``): size factor, angle, code."""

    __slots__ = ()
    px: float = _field()
    py: float = _field()
    bai: float = _field()
    ang: float = _field()
    cod: int = _field()


class DimLine(_LineFields, _Attributed):
    """The line of a dimension (``TJwwEntDim.lin``), with its own attributes."""

    __slots__ = ()


class DimText(_TextFields, _Attributed):
    """The text of a dimension (``TJwwEntDim.txt``), with its own attributes."""

    __slots__ = ()


class Dim(Element):
    """A dimension (kind 7, ``TJwwEntDim``): its line and its text."""

    __slots__ = ()
    lin: DimLine = _part(DimLine)
    txt: DimText = _part(DimText)


class Block(Element):
    """A block (kind 8, ``TJwwEntBlk``): insertion point and name. Never written back."""

    __slots__ = ()
    px: float = _field()
    py: float = _field()
    nam: str = _field()


class Solid2(Element):
    """A solid given by two points (kind 9, ``TJwwEntSld2``)."""

    __slots__ = ()
    Color: int = _field()
    """RGB value (red + 256 * green + 65536 * blue)."""
    x1: float = _field()
    y1: float = _field()
    x2: float = _field()
    y2: float = _field()


class Solid3(Solid2):
    """A solid with three corners (kind 10, ``TJwwEntSld3``)."""

    __slots__ = ()
    x3: float = _field()
    y3: float = _field()


class Solid4(Solid3):
    """A solid with four corners (kind 11, ``TJwwEntSld4``)."""

    __slots__ = ()
    x4: float = _field()
    y4: float = _field()


class _RoundSolid(Element):
    __slots__ = ()
    Color: int = _field()
    cx: float = _field()
    cy: float = _field()
    cr: float = _field()
    he: float = _field()
    ka: float = _field()
    sa: float = _field()
    da: float = _field()


class SolidC(_RoundSolid):
    """A circular solid (kinds 12 "sc" and 13 "se", ``TJwwEntSldC``)."""

    __slots__ = ()
    fl: int = _field()


class SolidD(_RoundSolid):
    """A ring solid (kinds 14 "so" and 15 "sg", ``TJwwEntSldD``): inner radius ``ri``."""

    __slots__ = ()
    ri: float = _field()


class TextKind(Record):
    """Sizes and colour of a text kind (``TJwwMojisyu``, ``Mojisyu[1]`` to ``[10]``)."""

    __slots__ = ()
    mw: float = _field()
    mh: float = _field()
    md: float = _field()
    col: int = _field()


class IndPoint(Record):
    """A point the user indicated (``TJwwIndPoint``, ``IPoints[n]`` for "hp" n)."""

    __slots__ = ()
    flg: bool = _field()
    x: float = _field()
    y: float = _field()
    sta: int = _field()


class PLineSegment(Record):
    """A collected polyline segment (``TJwwPLine``, ``S_PLineSet``)."""

    __slots__ = ()
    x1: float = _field()
    y1: float = _field()
    x2: float = _field()
    y2: float = _field()


# The record of each element table.
ELEMENT_CLASSES: Dict[int, Type[Element]] = {
    native.LINES: Line,
    native.CIRCLES: Circle,
    native.ARCS: Arc,
    native.TEXTS: Text,
    native.POINTS: Point,
    native.MARKS: Mark,
    native.DIMS: Dim,
    native.BLOCKS: Block,
    native.SOLIDS2: Solid2,
    native.SOLIDS3: Solid3,
    native.SOLIDS4: Solid4,
    native.SOLIDS_C: SolidC,
    native.SOLIDS_E: SolidC,
    native.SOLIDS_O: SolidD,
    native.SOLIDS_G: SolidD,
}


# --- Views of tables ---------------------------------------------------------------------------


class Table(Sequence[_Record_T]):
    """The rows of a table, each a record read and changed in place.

    ``len()`` is the table's count (``EntLineN`` for the lines). A record
    stays valid while its row is there; elements added later come after it.
    """

    __slots__ = ("_data", "_cls")

    def __init__(self, data: _TableData, cls: Type[_Record_T]) -> None:
        self._data = data
        self._cls = cls

    def __len__(self) -> int:
        return self._data.rows()

    @overload
    def __getitem__(self, index: int) -> _Record_T: ...

    @overload
    def __getitem__(self, index: slice) -> List[_Record_T]: ...

    def __getitem__(self, index: Any) -> Any:
        rows = self._data.rows()
        if isinstance(index, slice):
            return [self._cls(self._data, row) for row in range(*index.indices(rows))]
        row = index + rows if index < 0 else index
        if not 0 <= row < rows:
            raise IndexError(f"row {index} is not there (the table has {rows})")
        return self._cls(self._data, row)

    def __iter__(self) -> Iterator[_Record_T]:
        data, cls = self._data, self._cls
        for row in range(data.rows()):
            yield cls(data, row)

    def column(self, name: str) -> array.array:
        """Every row's value of a number field, in a copy: ``sum(doc.lines.column("x1"))``."""
        info = self._data.fields.get(name)
        if info is None or info.type not in (native.DOUBLE, native.INT32):
            raise KeyError(f"no number field {name!r}")
        values = array.array("d" if info.type == native.DOUBLE else "i")
        column = self._data.column(info)
        if isinstance(column, memoryview):
            values.frombytes(column.tobytes())
        else:
            values.extend(column)
        return values

    def __repr__(self) -> str:
        return f"<{self._cls.__name__} table of {len(self)}>"


class Values(Sequence[Any]):
    """One field of a table as a list, read and set in place (``doc.LayName[17] = "壁"``)."""

    __slots__ = ("_data", "_info")

    def __init__(self, data: _TableData, name: str) -> None:
        self._data = data
        self._info = data.fields[name]

    def __len__(self) -> int:
        return self._data.rows()

    def _row(self, index: int) -> int:
        rows = self._data.rows()
        row = index + rows if index < 0 else index
        if not 0 <= row < rows:
            raise IndexError(f"{index} is not there (there are {rows})")
        return row

    def __getitem__(self, index: Any) -> Any:
        if isinstance(index, slice):
            return [self._data.get(self._info, row) for row in range(*index.indices(len(self)))]
        return self._data.get(self._info, self._row(index))

    def __setitem__(self, index: int, value: Any) -> None:
        self._data.set(self._info, self._row(index), value)

    def __repr__(self) -> str:
        return repr(list(self))
