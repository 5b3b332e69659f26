"""What the tests of the package share: the project's fixtures and their forms.

The tests run against the package as installed (scripts/test-python.sh
installs the wheel into a fresh virtual environment); the fixtures are the
C++ library's own, under tests/data and examples/testdata.
"""

from __future__ import annotations

import sys
from pathlib import Path
from typing import Callable, Dict

import pytest

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "tests" / "data"
EXAMPLES = ROOT / "examples" / "testdata"
BOM = b"\xef\xbb\xbf"


def utf8_text(path: Path) -> str:
    """The text of a fixture kept in UTF-8 with its mark."""
    data = path.read_bytes()
    assert data.startswith(BOM), f"{path} is kept in UTF-8 with its mark"
    return data[len(BOM) :].decode("utf-8")


# The encodings the host's files come in, and the bytes of a text in each.
ENCODINGS: Dict[str, Callable[[str], bytes]] = {
    "utf-8-sig": lambda text: BOM + text.encode("utf-8"),
    "utf-16-le": lambda text: b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass"),
    "cp932": lambda text: text.encode("cp932"),
}


@pytest.fixture
def shift_jis():
    """Files without a byte-order mark are read and written in code page 932, as on a Japanese system."""
    import razodira

    razodira.set_ansi_code_page(932)
    yield
    razodira.set_ansi_code_page(0)


def pytest_report_header(config):
    import razodira

    return f"razodira {razodira.__version__} from {Path(razodira.__file__).parent} (Python {sys.version.split()[0]})"
