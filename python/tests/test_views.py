"""Records read and changed in place, in file order, and never read from memory the library gave up."""

from __future__ import annotations

import collections

import pytest
from conftest import DATA, EXAMPLES

import razodira


def test_changes_in_place_are_what_is_written_back():
    doc = razodira.load(EXAMPLES / "selection.txt")
    doc.texts[0].st = "立面図"
    doc.texts[0].att.Lay = 7
    doc.lines[0].x2 = 200  # an int where the field is a float
    doc.dims[0].txt.st = "1,000"
    doc.dims[0].lin.att.Col = 6
    doc.circles[0].att = doc.arcs[0].att  # all seven attributes at once
    doc.LayName[2 * 16 + 3] = "壁"
    assert doc.write_elements() == []
    lines = doc.t_Mem
    assert "0 0 200 0" in lines
    assert lines[lines.index('ch 0 60 20 0 "立面図') - 4] == "ly7"
    assert lines[lines.index("msg") - 2 : lines.index("msg")] == ["lc6", "lt1"]
    assert 'cs 40 -18 12 0 "1,000' in lines
    assert doc.LayName[35] == "壁" and doc.LayName[-1] == ""


def test_every_element_in_file_order_with_its_attributes():
    doc = razodira.load(DATA / "all_records.txt")
    elements = list(doc.elements())
    assert [(e.kind, e.index) for e in elements] == [tuple(entry) for entry in doc.entries]
    assert [doc.element(i).kind for i in range(doc.EntN)] == [e.kind for e in elements]
    per_layer = collections.Counter((e.att.LGrp, e.att.Lay) for e in elements)
    assert per_layer == {(2, 5): 22}
    assert [e.kind for e in doc.solids] == [9, 9, 10, 10, 11, 12, 13, 14, 15]
    assert sum(doc.lines.column("x1")) == sum(line.x1 for line in doc.lines) == 0.001 + 10
    assert list(doc.solids_c.column("fl")) == [1]


@pytest.mark.parametrize(
    "change, error",
    [
        (lambda d: setattr(d.texts[0].att, "Lay", 3.5), TypeError),
        (lambda d: setattr(d.texts[0].att, "Lay", "3"), TypeError),
        (lambda d: setattr(d.texts[0].att, "Lay", 2**31), ValueError),
        (lambda d: setattr(d.lines[0], "x1", "1"), TypeError),
        (lambda d: setattr(d.texts[0], "st", b"bytes"), TypeError),
        (lambda d: setattr(d.texts[0], "st", "a\0b"), ValueError),
        (lambda d: d.lines[len(d.lines)], IndexError),
        (lambda d: d.LayName.__setitem__(256, "x"), IndexError),
        (lambda d: d.lines.column("st"), KeyError),
        (lambda d: d.s_attr(1, 2), TypeError),
    ],
)
def test_a_value_of_the_wrong_kind_is_refused_and_changes_nothing(change, error):
    doc = razodira.load(EXAMPLES / "selection.txt")
    before = (doc.texts[0].as_dict(), doc.lines[0].as_dict())
    with pytest.raises(error):
        change(doc)
    assert (doc.texts[0].as_dict(), doc.lines[0].as_dict()) == before


def test_a_record_reads_its_row_after_the_table_has_grown_and_moved():
    doc = razodira.load(EXAMPLES / "selection.txt")
    first = doc.lines[0]
    assert first.x2 == 100
    # Past 1000 and 2000 lines the library moves the table to larger storage.
    for i in range(2500):
        doc.a_line(i, 0, i, 1)
    assert (first.x1, first.x2, first.att.Lay) == (0, 100, 3)
    first.y2 = 7
    assert len(doc.lines) == 2505 and doc.lines[-1].x1 == 2499 and doc.lines.column("x1")[-1] == 2499
    # What the writer writes is what was set: in the library's table, not in storage it gave up.
    doc.write_elements()
    assert "0 0 100 7" in doc.t_Mem


def test_records_of_an_emptied_or_closed_document_are_gone():
    doc = razodira.load(EXAMPLES / "selection.txt")
    line, text = doc.lines[0], doc.texts[0]
    doc.data_init()
    with pytest.raises(IndexError):
        line.x1
    with pytest.raises(IndexError):
        text.st
    assert len(doc.lines) == 0 and doc.CurLGrp == 0
    doc.close()
    with pytest.raises(ValueError, match="closed"):
        doc.lines
    with razodira.load(EXAMPLES / "selection.txt") as again:
        assert again.texts[0].st == "平面図 1階"


def test_views_read_before_close_raise_after_it_rather_than_reach_freed_memory():
    # Each of these has read its values where the library keeps them (the
    # numbers through a view of the table's memory) before the document is
    # freed; after, every read and write must be refused.
    doc = razodira.load(EXAMPLES / "selection.txt")
    line, lines, names = doc.lines[0], doc.lines, doc.LayName
    assert (line.x2, line.att.Lay, len(lines), names[0], doc.CurLGrp) == (100, 3, 5, "", 2)
    doc.close()
    for touch in (
        lambda: line.x2,
        lambda: setattr(line, "x2", 5.0),
        lambda: line.att.Lay,
        lambda: len(lines),
        lambda: names[0],
        lambda: doc.CurLGrp,
        lambda: setattr(doc, "CurLGrp", 1),
        lambda: doc.write_elements(),
    ):
        with pytest.raises(ValueError, match="closed"):
            touch()
