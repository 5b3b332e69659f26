#!/usr/bin/env bash
# The Python package as its users get it: the wheel made from a finished
# native build (and, given a Windows build, the Windows wheel beside it),
# installed with pip into a fresh virtual environment without any network,
# then the package's tests (python/tests, Debian's pytest) run against what
# pip installed.
#
#   scripts/test-python.sh BUILD_DIR [WINDOWS_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/test-python.sh BUILD_DIR [WINDOWS_BUILD_DIR]}
windows_build=${2:-}

# Debian's Python, which has Debian's pytest (python3-pytest); elsewhere the first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d "${TMPDIR:-/tmp}/razodira-python.XXXXXX")
trap 'rm -rf "$work"' EXIT

wheels=$("$python" python/make_wheel.py --library "$build/capi/librazodira.so" --platform linux_x86_64 --out "$work/dist")
if [ -n "$windows_build" ]; then
  wheels+=":$("$python" python/make_wheel.py --library "$windows_build/capi/razodira.dll" --platform win_amd64 \
                --out "$work/dist")"
fi

# Exactly what the read-me tells a user to do, with the system's pytest visible.
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --no-index --no-deps --quiet --disable-pip-version-check "$work"/dist/*linux*.whl

# From the project's root, where no folder named razodira stands in for the installed package.
env -u PYTHONPATH -u RAZODIRA_LIBRARY RAZODIRA_WHEELS="$wheels" \
  "$work/venv/bin/python" -m pytest -p no:cacheprovider -q python/tests
