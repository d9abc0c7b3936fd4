#!/usr/bin/env bash
# Unpacks the release archive into an empty folder and checks the tree a player gets.
set -euo pipefail
archive=$(realpath "${1:?usage: check-package.sh ARCHIVE}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cmake -E tar xf "$archive"
fail=0
need() {  # path: a file or folder that must be there and not be empty
  if [[ -f "$1" && -s "$1" ]] || [[ -d "$1" && -n "$(ls -A "$1")" ]]; then echo "ok $1"; else echo "MISSING $1"; fail=1; fi
}
need INSTALL.txt
need Plugins/Korvane.dll
need Plugins/Korvane/config/pacenotes
need Plugins/Korvane/language/english/strings.ini
need Plugins/Korvane/sounds/english/male/tovik
need Plugins/Korvane/datafiles/schemes/TaharezLook.scheme
need Plugins/Korvane/datafiles/fonts/DejaVuSans.ttf
# Nothing but the plug-in's own files: no settings or logs of a run, no link into the build machine.
extra=$(find . -type l -o -name 'Korvane.ini' -o -name '*.log' -o -path './Plugins/Korvane/backup*')
if [[ -n "$extra" ]]; then echo "UNEXPECTED: $extra"; fail=1; fi
top=$(ls -A | tr '\n' ' ')
if [[ "$top" != "INSTALL.txt Plugins " ]]; then echo "UNEXPECTED top level: $top"; fail=1; fi
if i686-w64-mingw32-objdump -f Plugins/Korvane.dll | grep -q 'file format pei-i386'; then echo "ok Korvane.dll is a 32-bit DLL"
else echo "Korvane.dll is not a 32-bit Windows DLL"; fail=1; fi
if ((fail)); then echo "package check: FAILED"; exit 1; fi
echo "package check: ok"
