"""The commands and builders through the package: each argument reaches its place.

The expected lines are those of the C++ reference (docs/library.md), whose
examples the C++ tests run; here they show that every binding hands its
arguments over in order and of the right type.
"""

from __future__ import annotations

import functools

import pytest

import razodira


def with_area_and_width(doc: razodira.Document) -> None:
    doc.AreaX2, doc.AreaY2 = 420, 297
    doc.WidF = True


@pytest.mark.parametrize(
    "calls, lines",
    [
        ([("s_lgrp", 10), ("s_lay", 15)], ["lgA", "lyF"]),
        ([("s_lgrp", 3), ("s_lay", 2), ("s_lgrp", 4), ("s_lay", 2)], ["lg3", "ly2", "lg4", "ly2"]),
        ([("s_col", 12, 1), ("s_ltp", 19, 1), ("s_pcol", 5, 0)], ["lc103", "lt31", "pn5"]),
        ([("s_wid", 3)], ["lw3"]),
        ([("s_mjs", 3, 0, 0, 0, 0, 0), ("s_mjs", 0, 2.5, 2.5, 0, 2, 0)], ["cn3", "cn0 2.5 2.5 0 2"]),
        ([("s_mbs", 2), ("s_font", "<ＭＳ 明朝>")], ["cc2", 'cn"$<ＭＳ 明朝>']),
        ([("s_scol", 255), ("s_scol_rgb", 0, 0, 255)], ["lc10 255", "lc10 16711680"]),
        ([("s_attr", 9), ("s_attr", True, False, False, False, True)], ["z1", "z4", "z1", "z5"]),
        ([("s_area",)], ["hn 0 0 420 297"]),
        ([("s_line", 0, 0, 10, 0), ("s_line", 5, 5, 5, 5)], ["0 0 10 0"]),
        (
            [("s_pline_set", 0, 0, 10, 0), ("s_pline_set", 10, 0, 10, 10), ("s_pline",)],
            ["pl", "0 0 10 0", "10 0 10 10", "#"],
        ),
        ([("s_pline_start",), ("s_pline_end",)], ["pl", "#"]),
        ([("s_ten", 1, 2), ("s_mark", 1, 2, 0, 45, 20)], ["pt 1 2", "pt 1 2 1 45 -3"]),
        ([("s_circle", 1, 2, 3), ("s_arc", 0, 0, 5, 0, 90, 1, 0)], ["ci 1 2 3", "ci 0 0 5 0 90 1 0"]),
        ([("s_text", 9, 0, 0, 10, 0, "平面図 1階")], ['c2 0 0 10 0 "平面図 1階']),
        ([("s_dim", 0, 0, 3, 4, 0, 0, 10, 0, "")], ["msg", "0 0 3 4", 'cs 0 0 10 0 "5']),
        (
            [("s_solid2", 0, 0, 5, 5), ("s_solid3", 0, 0, 1, 0, 1, 1), ("s_solid4", 0, 0, 0, 0, 1, 1, 0, 1)],
            ["sl 0 0 5 5", "sl 0 0 1 0 1 1", "sl 0 0 1 1 0 1"],
        ),
        (
            [
                ("s_solid_c", 0, 0, 5, 1, 0, 0, 360, 0),
                ("s_solid_d", 0, 0, 5, 1, 0, 0, 360, 100),
                ("s_solid_o", 0, 0, 5, 1, 0, 0, 360, 2),
                ("s_solid_g", 0, 0, 5, 1, 0, 0, 360, 2),
            ],
            ["sc 0 0 5 1 0 0 360 0", "se 0 0 5 1 0 0 360 100", "so 0 0 5 1 0 0 360 2", "sg 0 0 5 1 0 0 360 2"],
        ),
        ([("send_mem", "lgn1F 平面図"), ("s_comment", "3 本"), ("add_notice", "")], ["lgn1F 平面図", "h#3 本", "h#"]),
        ([("s_line", 0, 0, 10, 0), ("stop_razodira",), ("s_lgrp", 1)], ["lg1"]),
    ],
)
def test_each_command_writes_its_lines(calls, lines):
    doc = razodira.Document()
    with_area_and_width(doc)
    doc.s_init()
    for name, *args in calls:
        getattr(doc, name)(*args)
    assert doc.t_Mem == lines


def test_builders_add_elements_with_the_working_or_their_own_attributes():
    doc = razodira.Document()
    doc.a_lgrp(2)
    doc.a_lay(5)
    doc.a_col(12, 1)
    doc.a_mjs(0, 5, 5, 1, 2, 0)
    text = doc.a_text(12, 0, 0, 1, 0, "平面図")
    assert (text.no, text.mw, text.md, text.att.Col, text.att.LGrp, text.att.Lay) == (0, 5, 1, 2, 2, 5)
    assert doc.a_line(0, 0, 0, 5e-11) is None
    line = doc.a_line(0, 0, 1, 0)
    assert (line.att.Col, line.att.Lay, line.CrvNo) == (103, 5, 0)
    own = doc.a_line(0, 0, 0, 1, at=razodira.EntAttr(LGrp=1, Lay=6, Col=3, Ltp=2))
    assert (own.att.LGrp, own.att.Lay, own.att.Col, own.att.Ltp) == (1, 6, 3, 2)
    copied = doc.a_circle(0, 0, 2, at=own.att)
    assert copied.att.as_dict() == own.att.as_dict()
    mark = doc.a_mark(1, 2, 0, 45, 12)
    assert (mark.bai, mark.cod) == (1, -3)
    assert doc.a_arc(0, 0, 5, 0, 90, 0, 0).he == 1
    assert doc.a_dim(0, 0, 3, 4, 0, 0, 10, 0, " ").txt.st == "5"
    triangle = doc.a_solid4(0, 0, 1, 0, 1, 1, 0, 0)
    assert isinstance(triangle, razodira.Solid3) and (triangle.x3, triangle.y3) == (1, 1)
    assert doc.a_solid_c(0, 0, 5, 1, 0, 0, 360, 3) is None
    assert doc.a_solid_o(0, 0, 5, 1, 0, 0, 360, 5) is None
    assert [type(e).__name__ for e in doc.elements()] == ["Text", "Line", "Line", "Circle", "Mark", "Arc", "Dim", "Solid3"]
    assert doc.write_elements() == []
    assert doc.t_Mem[:6] == ["lg2", "ly5", "cn0 5 5 1 2", "cc0", 'cn"$<ＭＳ ゴシック>', 'ch 0 0 1 0 "平面図']


def value(record, path: str):
    """A field of a record by its dotted name: "lin.x1", "att.Col"."""
    return functools.reduce(getattr, path.split("."), record)


# Every element builder with arguments that differ from one another, and the
# fields each argument must reach: an argument handed over out of order, or
# to the wrong overload, lands in another field or another table.
BUILDERS = [
    ("a_ten", (1, 2), razodira.Point, {"px": 1, "py": 2}),
    ("a_circle", (1, 2, 3), razodira.Circle, {"cx": 1, "cy": 2, "cr": 3}),
    (
        "a_arc",
        (1, 2, 3, 10, 80, 0.5, 30),
        razodira.Arc,
        {"cx": 1, "cy": 2, "cr": 3, "sa": 10, "ea": 80, "he": 0.5, "ka": 30},
    ),
    ("a_text", (3, 1, 2, 4, 6, "字"), razodira.Text, {"no": 3, "x1": 1, "y1": 2, "x2": 4, "y2": 6, "st": "字"}),
    (
        "a_dim",
        (1, 2, 4, 6, 7, 8, 9, 10, "寸法"),
        razodira.Dim,
        {"lin.x1": 1, "lin.y1": 2, "lin.x2": 4, "lin.y2": 6, "txt.x1": 7, "txt.y1": 8, "txt.x2": 9, "txt.y2": 10,
         "txt.st": "寸法"},
    ),
    ("a_solid2", (1, 2, 3, 4), razodira.Solid2, {"x1": 1, "y1": 2, "x2": 3, "y2": 4}),
    ("a_solid3", (1, 2, 3, 4, 5, 7), razodira.Solid3, {"x1": 1, "y1": 2, "x2": 3, "y2": 4, "x3": 5, "y3": 7}),
    (
        "a_solid4",
        (1, 2, 3, 4, 5, 7, 11, 13),
        razodira.Solid4,
        {"x1": 1, "y1": 2, "x2": 3, "y2": 4, "x3": 5, "y3": 7, "x4": 11, "y4": 13},
    ),
    (
        "a_solid_c",
        (1, 2, 3, 0.5, 30, 10, 80, 5),
        razodira.SolidC,
        {"kind": 12, "cx": 1, "cy": 2, "cr": 3, "he": 0.5, "ka": 30, "sa": 10, "da": 80, "fl": 5},
    ),
    (
        "a_solid_d",
        (1, 2, 3, 0.5, 30, 10, 80, 100),
        razodira.SolidC,
        {"kind": 13, "cx": 1, "cy": 2, "cr": 3, "he": 0.5, "ka": 30, "sa": 10, "da": 80, "fl": 100},
    ),
    (
        "a_solid_o",
        (1, 2, 3, 0.5, 30, 10, 80, 2),
        razodira.SolidD,
        {"kind": 14, "cx": 1, "cy": 2, "cr": 3, "he": 0.5, "ka": 30, "sa": 10, "da": 80, "ri": 2},
    ),
    (
        "a_solid_g",
        (1, 2, 3, 0.5, 30, 10, 80, 2),
        razodira.SolidD,
        {"kind": 15, "cx": 1, "cy": 2, "cr": 3, "he": 0.5, "ka": 30, "sa": 10, "da": 80, "ri": 2},
    ),
]


@pytest.mark.parametrize("own", [False, True], ids=["working attributes", "own attributes"])
@pytest.mark.parametrize("builder, args, cls, fields", BUILDERS, ids=[b[0] for b in BUILDERS])
def test_each_builder_puts_each_argument_in_its_field(builder, args, cls, fields, own):
    doc = razodira.Document()
    doc.a_lgrp(2)
    doc.a_lay(5)
    own_attributes = {"IPNo": 1, "LGrp": 3, "Lay": 4, "Col": 6, "Ltp": 2, "Wid": 7, "Attr": 16}
    element = getattr(doc, builder)(*args, at=razodira.EntAttr(**own_attributes) if own else None)
    assert type(element) is cls and doc.EntN == 1 and element.index == 0
    assert {name: value(element, name) for name in fields} == fields
    if own:
        assert element.att.as_dict() == own_attributes
    else:
        assert (element.att.LGrp, element.att.Lay) == (2, 5)


@pytest.mark.parametrize(
    "setter, builder, field, expected",
    [
        (("a_ltp", 19, 1), ("a_line", 0, 0, 1, 0), "att.Ltp", 31),
        (("a_wid", 7), ("a_line", 0, 0, 1, 0), "att.Wid", 7),
        (("a_attr", 9), ("a_line", 0, 0, 1, 0), "att.Attr", 9),
        (("a_pcol", 12, 1), ("a_ten", 0, 0), "att.Col", 103),
        (("a_scol", 255), ("a_solid2", 0, 0, 1, 1), "Color", 255),
        (("a_scol_rgb", 0, 0, 255), ("a_solid2", 0, 0, 1, 1), "Color", 16711680),
        (("a_mbs", 2), ("a_text", 0, 0, 0, 1, 0, "字"), "cc", 2),
        (("a_font", "<ＭＳ 明朝>"), ("a_text", 0, 0, 0, 1, 0, "字"), "fo", "<ＭＳ 明朝>"),
    ],
)
def test_each_working_attribute_reaches_the_next_element(setter, builder, field, expected):
    doc = razodira.Document()
    getattr(doc, setter[0])(*setter[1:])
    assert value(getattr(doc, builder[0])(*builder[1:]), field) == expected


def test_colour_and_line_type_numbers():
    doc = razodira.Document()
    assert [doc.conv_col(c) for c in (0, 9, 10, 25)] == [1, 9, 101, 116]
    assert [doc.conv_ltp(t) for t in (10, 18, 19)] == [11, 19, 31]
    assert [razodira.get_color_disp(c) for c in (2, 10, 102)] == [0, 0, 255]
