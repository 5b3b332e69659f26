"""The package as installed: its version, its bindings against the C header, its wheels, its helpers."""

from __future__ import annotations

import ast
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest
from conftest import ROOT

import razodira
from razodira import _native

HEADER = (ROOT / "include" / "razodira" / "razodira_c.h").read_text(encoding="utf-8")
PACKAGE = Path(razodira.__file__).parent


def test_the_version_is_the_projects_own():
    (version,) = re.findall(r"^project\(\S+ VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text(), re.MULTILINE)
    assert razodira.__version__ == version


def c_type(declaration: str) -> str:
    """A C parameter or result as what ctypes must pass: int, int32, double, text, pointer, void."""
    declaration = re.sub(r"\b(const|RAZODIRA_API)\b", "", declaration).strip()
    if "*" in declaration:
        return "text" if declaration.startswith("char") else "pointer"
    kind = declaration.split()[0] if declaration else "void"
    return {"int": "int", "int32_t": "int32", "double": "double", "void": "void"}[kind]


def ctypes_type(t: object) -> str:
    import ctypes

    if t is None:
        return "void"
    if t is ctypes.c_char_p:
        return "text"
    if t is ctypes.c_double:
        return "double"
    if t is ctypes.c_int32:
        return "int32"
    if t is ctypes.c_int:
        return "int"
    return "pointer"


def test_every_function_of_the_header_is_bound_with_its_types():
    # A binding whose arguments differ from the header's passes the wrong
    # values (or crashes): ctypes cannot know. Every function is compared.
    declared = {}
    for result, name, params in re.findall(r"RAZODIRA_API\s+([\w\s*]+?)\s*\b(razodira_\w+)\(([^)]*)\);", HEADER):
        # Each parameter without its name: "const razodira_doc* doc" is "const razodira_doc*".
        types = [] if params.strip() == "void" else [re.sub(r"\w+\s*$", "", p.strip()) for p in params.split(",")]
        declared[name] = (c_type(result), [c_type(t) for t in types])
    bound = {
        name: (ctypes_type(result), [ctypes_type(a) for a in args]) for name, (result, args) in _native.PROTOTYPES.items()
    }
    # int and int32_t are one type on every platform the package is built for.
    same = lambda t: {"int": "int32"}.get(t, t)  # noqa: E731
    normal = lambda d: {n: (same(r), [same(a) for a in args]) for n, (r, args) in d.items()}  # noqa: E731
    assert normal(bound) == normal(declared)


def test_the_numbers_of_the_header_are_the_packages():
    values = dict(re.findall(r"\bRAZODIRA_(\w+) = (-?\d+)", HEADER))
    values.update(re.findall(r"#define RAZODIRA_(\w+) \(?(-?\d+)\)?", HEADER))
    assert values, "no number found in the header"
    for name, value in values.items():
        assert getattr(_native, name) == int(value), name


def test_the_modules_are_python_3_9():
    for module in PACKAGE.glob("*.py"):
        source = module.read_text(encoding="utf-8")
        ast.parse(source, feature_version=(3, 9))  # no match, no parenthesised context managers ...
        # X | Y and list[int] in annotations stay text, never evaluated.
        assert "from __future__ import annotations" in source, module.name


def test_exchange_file_and_arguments_as_a_bat_gives_them(tmp_path):
    show = "import json, razodira; print(json.dumps([razodira.exchange_file(), razodira.arguments()]))"
    environment = dict(os.environ, PYTHONIOENCODING="utf-8")
    run = subprocess.run([sys.executable, "-c", show, "旧", "新 館"], cwd=tmp_path, capture_output=True, check=True, env=environment)
    exchange, arguments = json.loads(run.stdout.decode("utf-8"))
    assert exchange == str(tmp_path / "JWC_TEMP.TXT") and arguments == ["旧", "新 館"]


WHEELS = [Path(w) for w in os.environ.get("RAZODIRA_WHEELS", "").split(os.pathsep) if w]


@pytest.mark.skipif(not WHEELS, reason="the wheels to check are named by RAZODIRA_WHEELS (scripts/test-python.sh)")
@pytest.mark.parametrize("wheel", WHEELS, ids=lambda w: w.name)
def test_the_wheel_holds_the_package_and_its_library_as_its_record_says(wheel):
    name = f"razodira-{razodira.__version__}"
    tag = re.fullmatch(rf"{name}-py3-none-(\w+)\.whl", wheel.name)
    assert tag, wheel.name
    library = "razodira.dll" if tag.group(1).startswith("win") else "librazodira.so"
    with zipfile.ZipFile(wheel) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist()}
    info = f"{name}.dist-info"
    assert f"Tag: py3-none-{tag.group(1)}" in files[f"{info}/WHEEL"].decode()
    assert "Root-Is-Purelib: false" in files[f"{info}/WHEEL"].decode()
    assert f"Version: {razodira.__version__}" in files[f"{info}/METADATA"].decode()
    record = [line.split(",") for line in files[f"{info}/RECORD"].decode().splitlines()]
    assert {path for path, _, _ in record} == set(files)
    for path, digest, size in record:
        if path == f"{info}/RECORD":
            continue
        data = files[path]
        expected = "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
        assert (digest, int(size)) == (expected, len(data)), path
    modules = {p.name for p in PACKAGE.glob("*.py")}
    assert {Path(p).name for p in files if p.startswith("razodira/")} == modules | {"py.typed", library}


@pytest.mark.skipif(not WHEELS, reason="the installed wheel is checked when scripts/test-python.sh installed it")
def test_the_package_tested_is_the_one_the_wheel_installed():
    assert Path(sys.prefix) in PACKAGE.parents and "site-packages" in PACKAGE.parts


def test_the_references_name_every_c_name_and_every_method():
    # The C reference lists every function, type and number of the header;
    # the Python page every public name of a document and of the package.
    c_reference = (ROOT / "docs" / "c-api.md").read_text(encoding="utf-8")
    header_names = set(re.findall(r"\b(?:razodira|RAZODIRA)_[A-Za-z0-9_]+\b", HEADER)) - {"RAZODIRA_C_H", "RAZODIRA_C_BUILDING", "RAZODIRA_API"}
    assert header_names - set(re.findall(r"\b(?:razodira|RAZODIRA)_[A-Za-z0-9_]+\b", c_reference)) == set()
    python_reference = (ROOT / "docs" / "python.md").read_text(encoding="utf-8")
    documented = set(re.findall(r"\b[A-Za-z_][A-Za-z0-9_]*\b", python_reference))
    public = {name for name in dir(razodira.Document) if not name.startswith("_")}
    public |= {name for name in razodira.__all__ if not name.startswith("_") and not name[0].isupper()}
    assert public - documented == set()
