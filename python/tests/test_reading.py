"""Reading: every record as the C++ inspector dumps it, in every encoding the host writes."""

from __future__ import annotations

import errno
import json
import sys
from typing import Any, Dict

import pytest
from conftest import DATA, ENCODINGS, utf8_text

import razodira


def as_dump(doc: razodira.Document) -> Dict[str, Any]:
    """The document in the form of the inspector's dump (``razodira dump``)."""
    records = lambda table: [e.as_dict() for e in table]  # noqa: E731
    return {
        "MojiCode": doc.MojiCode,
        "ZumenFile": doc.ZumenFile,
        "Jikukaku": doc.Jikukaku,
        "LGrpScale": list(doc.LGrpScale),
        "ZumenXsize": doc.ZumenXsize,
        "ZumenYsize": doc.ZumenYsize,
        "Mojisyu": records(doc.Mojisyu[1:]),
        "RGB": list(doc.RGB),
        "Zusun": doc.Zusun,
        "AreaX1": doc.AreaX1,
        "AreaY1": doc.AreaY1,
        "AreaX2": doc.AreaX2,
        "AreaY2": doc.AreaY2,
        "CurLGrp": doc.CurLGrp,
        "CurLay": doc.CurLay,
        "CurCol": doc.CurCol,
        "CurLtp": doc.CurLtp,
        "CurWid": doc.CurWid,
        "CurMjs": doc.CurMjs,
        "CurMjsW": doc.CurMjsW,
        "CurMjsH": doc.CurMjsH,
        "CurMjsD": doc.CurMjsD,
        "CurMjsC": doc.CurMjsC,
        "CurFont": doc.CurFont,
        "IPoints": records(doc.IPoints),
        "IPointN": doc.IPointN,
        "WidF": doc.WidF,
        "LGrpStat": list(doc.LGrpStat),
        "LGrpName": list(doc.LGrpName),
        "LayStat": list(doc.LayStat),
        "LayName": list(doc.LayName),
        "EntNo": [[e.yn, e.no] for e in doc.entries],
        "EntLine": records(doc.lines),
        "EntCirc": records(doc.circles),
        "EntArc": records(doc.arcs),
        "EntText": records(doc.texts),
        "EntPnt": records(doc.points),
        "EntMark": records(doc.marks),
        "EntDim": records(doc.dims),
        "EntBlk": records(doc.blocks),
        "EntSld2": records(doc.solids2),
        "EntSld3": records(doc.solids3),
        "EntSld4": records(doc.solids4),
        "EntSldC": records(doc.solids_c),
        "EntSldE": records(doc.solids_e),
        "EntSldO": records(doc.solids_o),
        "EntSldG": records(doc.solids_g),
        "EntSunLine": doc.EntSunLine.as_dict(),
    }


GOLDEN = json.loads((DATA / "all_records.json").read_text(encoding="utf-8"))


@pytest.mark.parametrize("encoding", ENCODINGS)
def test_every_record_of_every_kind_as_the_cplusplus_library_reads_it(tmp_path, shift_jis, encoding):
    # The fixture holds every record the reader knows, every element kind
    # among them; its dump by the C++ inspector was reviewed line by line.
    path = tmp_path / "JWC_TEMP.TXT"
    path.write_bytes(ENCODINGS[encoding](utf8_text(DATA / "all_records.txt")))
    doc = razodira.load(path)
    expected = dict(GOLDEN, MojiCode=encoding == "utf-8-sig")
    assert as_dump(doc) == expected
    assert doc.FileEncoding == {"cp932": "ansi"}.get(encoding, encoding)
    assert doc.EntN == len(GOLDEN["EntNo"])


def test_a_lone_surrogate_of_a_utf16_file_comes_and_goes_unchanged(tmp_path):
    doc = razodira.load(DATA / "lone_surrogate_utf16.txt")  # "lgF 2", then a layer name of a lone surrogate
    assert doc.LayName[15 * 16] == "\ud800 x"
    doc.LayName[15 * 16 + 1] = doc.LayName[15 * 16] + "\udc00"
    assert doc.LayName[15 * 16 + 1] == "\ud800 x\udc00"


def test_a_missing_file_is_a_missing_read_error(tmp_path):
    for missing in (tmp_path / "JWC_TEMP.TXT", tmp_path):  # nothing there; a folder
        with pytest.raises(razodira.ReadError) as caught:
            razodira.load(missing)
        error = caught.value
        assert error.missing and isinstance(error, FileNotFoundError) and isinstance(error, OSError)
        assert error.errno == errno.ENOENT and error.filename == str(missing) and error.strerror


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="a file whose read fails, made on Linux")
def test_a_file_that_cannot_be_read_is_a_read_error_with_the_reason(tmp_path):
    held = tmp_path / "JWC_TEMP.TXT"
    held.symlink_to("/proc/self/mem")  # a regular file whose first read fails
    with pytest.raises(razodira.ReadError) as caught:
        razodira.load(held)
    assert not caught.value.missing and not isinstance(caught.value, FileNotFoundError)
    assert caught.value.strerror and str(held) in str(caught.value)
