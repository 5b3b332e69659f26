#!/usr/bin/env python3
"""Makes the wheel of the razodira package with the standard library alone.

    python3 python/make_wheel.py --library build/capi/librazodira.so --platform linux_x86_64 --out dist
    python3 python/make_wheel.py --library build-win/capi/razodira.dll --platform win_amd64 --out dist

The wheel holds the package (python/razodira), the shared library given
beside its modules, the licence, and the metadata of python/pyproject.toml
with the project's version from the one project() line of CMakeLists.txt.
The same inputs give the same bytes.
"""

from __future__ import annotations

import argparse
import base64
import hashlib
import os
import re
import sys
import zipfile
from pathlib import Path
from typing import List, Tuple

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
# Every file of the wheel is dated so, for wheels that are the same byte for byte.
FIXED_TIME = (2020, 1, 1, 0, 0, 0)


def project_version() -> str:
    """The version of project(... VERSION x.y.z ...) in CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"^project\([^)]*\bVERSION\s+([0-9][0-9.]*)", text, re.MULTILINE)
    if not match:
        sys.exit("make_wheel: no project(... VERSION ...) line in CMakeLists.txt")
    return match.group(1)


def project_metadata() -> dict:
    """The [project] table of python/pyproject.toml."""
    try:
        import tomllib
    except ImportError:
        sys.exit("make_wheel: reading pyproject.toml takes Python 3.11 or later (tomllib)")
    with open(HERE / "pyproject.toml", "rb") as f:
        return tomllib.load(f)["project"]


def metadata_text(project: dict, version: str) -> str:
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {version}",
        f"Summary: {project['description']}",
        f"Requires-Python: {project['requires-python']}",
        f"License: {project['license']['text']}",
    ]
    lines += [f"Classifier: {c}" for c in project.get("classifiers", [])]
    lines.append("Description-Content-Type: text/markdown")
    readme = (HERE / project["readme"]).read_text(encoding="utf-8")
    return "\n".join(lines) + "\n\n" + readme


def record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{name},sha256={digest},{len(data)}"


def make_wheel(library: Path, platform: str, out: Path) -> Path:
    project = project_metadata()
    name = project["name"]
    version = project_version()
    dist_info = f"{name}-{version}.dist-info"
    files: List[Tuple[str, bytes]] = []
    for source in sorted((HERE / name).iterdir()):
        if source.suffix == ".py" or source.name == "py.typed":
            files.append((f"{name}/{source.name}", source.read_bytes()))
    files.append((f"{name}/{library.name}", library.read_bytes()))
    files.append((f"{dist_info}/LICENSE", (ROOT / "LICENSE").read_bytes()))
    files.append((f"{dist_info}/METADATA", metadata_text(project, version).encode("utf-8")))
    wheel = f"Wheel-Version: 1.0\nGenerator: razodira make_wheel.py\nRoot-Is-Purelib: false\nTag: py3-none-{platform}\n"
    files.append((f"{dist_info}/WHEEL", wheel.encode("utf-8")))
    record = "\n".join(record_line(n, d) for n, d in files) + f"\n{dist_info}/RECORD,,\n"
    files.append((f"{dist_info}/RECORD", record.encode("utf-8")))

    out.mkdir(parents=True, exist_ok=True)
    target = out / f"{name}-{version}-py3-none-{platform}.whl"
    partial = target.with_suffix(".whl.part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as archive:
        for file_name, data in files:
            info = zipfile.ZipInfo(file_name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            # A shared library is executable where that matters.
            mode = 0o755 if file_name.endswith((".so", ".dll")) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            archive.writestr(info, data)
    os.replace(partial, target)
    return target


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", type=Path, required=True, help="librazodira.so or razodira.dll")
    parser.add_argument("--platform", required=True, help="the wheel's platform tag: linux_x86_64, win_amd64 ...")
    parser.add_argument("--out", type=Path, default=ROOT / "dist", help="the folder of the wheel (dist)")
    args = parser.parse_args()
    print(make_wheel(args.library, args.platform, args.out))


if __name__ == "__main__":
    main()
