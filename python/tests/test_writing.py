"""Writing back: the bytes the C++ library writes, the tutorial's transform run as the host runs it, failures."""

from __future__ import annotations

import os
import re
import subprocess
import sys
from pathlib import Path
from typing import List, Optional
from xml.etree import ElementTree

import pytest
from conftest import DATA, ENCODINGS, EXAMPLES, ROOT, utf8_text

import razodira


@pytest.mark.parametrize(
    "writer, overrides, golden",
    [
        # razodira rewrite --polylines --lgrp 3: S_EntAllp forcing layer group 3
        ("s_ent_allp", (3, -1, -1, -1, -1, -1, -1, -1), "all_records.rewrite_p_lgrp3.txt"),
        # razodira rewrite --col 10 --scol 255 --mcol 5: S_EntAll forcing colours
        ("s_ent_all", (-1, -1, 10, -1, -1, 5, -1, 255), "all_records.rewrite_col10.txt"),
    ],
)
def test_every_element_written_back_as_the_cplusplus_library_writes_it(tmp_path, writer, overrides, golden):
    doc = razodira.load(DATA / "all_records.txt")
    doc.s_init()
    assert getattr(doc, writer)(*overrides) is True
    # A block, and a circular solid of a code the host does not know.
    assert [type(doc.element(p)).__name__ for p in doc.EntSkipped] == ["Block", "SolidC"]
    doc.save(tmp_path / "out.txt")
    assert (tmp_path / "out.txt").read_bytes() == (DATA / golden).read_bytes()


def tutorial_files(folder: Path) -> None:
    """The files of docs/python.md's first transform, copied from the page into folder."""
    page = (ROOT / "docs" / "python.md").read_text(encoding="utf-8")
    files = dict(re.findall(r"^File `([^`]+)`[^\n]*\n\n```[a-z]*\n(.*?)^```", page, re.MULTILINE | re.DOTALL))
    assert set(files) == {"retext.py", "retext.bat"}
    (folder / "retext.py").write_text(files["retext.py"], encoding="utf-8")
    # The .bat as the page says to save it: code page 932, CR LF.
    (folder / "retext.bat").write_bytes(files["retext.bat"].replace("\n", "\r\n").encode("cp932"))


def run_as_the_host_does(folder: Path, code_page: int, arguments: Optional[List[str]]) -> subprocess.CompletedProcess:
    """The .bat's program line run in its folder (#cd), in the ANSI code page of the host's system;
    arguments, when given, in place of the .bat's."""
    bat = (folder / "retext.bat").read_bytes().decode("cp932").split("\r\n")
    directives = [line for line in bat if line.startswith("REM #")]
    assert directives == ["REM #jww", "REM #cd", "REM #h1", "REM #ht10", "REM #e"]
    (program_line,) = [line for line in bat if line.startswith("py -3 ")]
    script, *bat_arguments = program_line[len("py -3 ") :].split()
    assert script == '"%~dp0retext.py"'
    # The launcher's part: Python with the script by its path and the arguments.
    start = (
        "import razodira, runpy, sys; "
        f"razodira.set_ansi_code_page({code_page}); "
        "sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], run_name='__main__')"
    )
    return subprocess.run(
        [sys.executable, "-c", start, str(folder / "retext.py"), *(bat_arguments if arguments is None else arguments)],
        cwd=folder,
        capture_output=True,
        encoding="utf-8",
        timeout=60,
    )


@pytest.mark.parametrize("encoding", ["utf-8-sig", "cp932"])
@pytest.mark.parametrize(
    "fixture, arguments, expected, message",
    [
        ("selection_texts.txt", None, "retext_renamed.txt", ""),
        # "旧" renamed to nothing leaves a text blank: the selection goes back unchanged, with a notice.
        ("selection_texts.txt", ["旧"], "retext_kept.txt", ""),
        # A block cannot go back: the file stays as the host wrote it, and the console says why.
        ("selection_block.txt", None, "selection_block.txt", "retext: 書き換えませんでした（ブロック"),
    ],
)
def test_the_tutorial_transform_writes_what_the_cplusplus_one_writes(
    tmp_path, encoding, fixture, arguments, expected, message
):
    # The C++ tutorial's retext wrote the expected files (examples/testdata):
    # the same selection gives the same bytes in Python, in UTF-8 with its
    # mark and in code page 932.
    tutorial_files(tmp_path)
    exchange = tmp_path / "JWC_TEMP.TXT"
    exchange.write_bytes(ENCODINGS[encoding](utf8_text(EXAMPLES / fixture)))
    run = run_as_the_host_does(tmp_path, 932, arguments)
    assert run.returncode == 0, run.stderr
    assert exchange.read_bytes() == ENCODINGS[encoding](utf8_text(EXAMPLES / expected))
    assert message in run.stderr


def test_a_file_that_cannot_be_written_raises_and_leaves_the_hosts_file(tmp_path):
    doc = razodira.load(EXAMPLES / "selection.txt")
    assert doc.write_elements() == []
    with pytest.raises(razodira.WriteError) as caught:
        doc.save(tmp_path / "no such folder" / "JWC_TEMP.TXT")
    assert isinstance(caught.value, OSError) and caught.value.strerror and not caught.value.read_only

    kept = tmp_path / "JWC_TEMP.TXT"
    kept.write_bytes((EXAMPLES / "selection.txt").read_bytes())
    os.chmod(kept, 0o444)
    with pytest.raises(razodira.WriteError) as caught:
        doc.save(kept)
    assert caught.value.read_only and caught.value.filename == str(kept)
    assert kept.read_bytes() == (EXAMPLES / "selection.txt").read_bytes()
    assert not [p.name for p in tmp_path.iterdir() if p.name != "JWC_TEMP.TXT"]  # nothing half-written beside it


def test_the_skipped_positions_name_what_cannot_go_back():
    doc = razodira.load(EXAMPLES / "selection_block.txt")
    doc.texts[0].st = "\u3000 \t"  # blanks only: the host has no command for it
    assert doc.a_line(5, 5, 5, 5 + 1e-11) is None  # no length: refused when built
    skipped = doc.write_elements()
    assert [type(doc.element(p)).__name__ for p in skipped] == ["Text", "Block"]
    assert skipped == sorted(skipped) and doc.EntSkipped == skipped
    assert skipped.reasons == doc.EntSkippedReason == [razodira.SkipReason.BLANK_TEXT, razodira.SkipReason.BLOCK]
    assert skipped.reasons[1].text("en").startswith("a block") and skipped.reasons[1].text() == razodira.skip_reason_text(1)
    with pytest.raises(ValueError):
        razodira.skip_reason_text(1, "de")


def test_the_picture_of_what_a_transform_did(tmp_path):
    before = razodira.load(EXAMPLES / "selection_texts.txt")
    after = razodira.load(EXAMPLES / "retext_renamed.txt")
    svg = ElementTree.fromstring(before.render_svg(after, width=800))
    assert svg.tag.endswith("svg") and svg.get("width") == "800" and svg.get("viewBox")
    text = "".join(svg.itertext())
    assert "selection_texts.txt" in text and "retext_renamed.txt" in text and "新会議室" in text and "旧会議室" in text
    alone = ElementTree.fromstring(before.render_svg(name="図面"))
    assert "図面" in "".join(alone.itertext()) and "新会議室" not in "".join(alone.itertext())
