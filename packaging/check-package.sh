#!/usr/bin/env bash
# Unpacks the release archive into an empty folder and checks the tree a player gets: only the files
# of shipped-files.txt, INSTALL.txt for Notepad, and a DLL that loads on a plain Windows.
set -euo pipefail
archive=$(realpath "${1:?usage: check-package.sh ARCHIVE}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cmake -E tar xf "$archive"
fail=0
bad() { echo "FAILED: $*"; fail=1; }

# Every file must be on the list; the player's own files are refused by name, whatever the list says.
mapfile -t patterns < <(grep -v '^\s*\(#\|$\)' "$here/shipped-files.txt")
shipped=() refused=()
while IFS= read -r f; do
  f=${f#./}
  case "${f,,}" in
    plugins/korvane/cameras.ini|plugins/korvane/dashpositions.ini|plugins/korvane/korvane.ini|\
    plugins/korvane/windowpositions.ini|plugins/korvane/backup/*|*.log)
      refused+=("$f (a player's file: unpacking an update would overwrite it)"); continue ;;
  esac
  if [[ -L "$f" ]]; then refused+=("$f (a link)"); continue; fi
  ok=0
  for p in "${patterns[@]}"; do
    # shellcheck disable=SC2053
    if [[ "$f" == $p ]]; then ok=1; break; fi
  done
  if ((ok)); then shipped+=("$f"); else refused+=("$f (not in shipped-files.txt)"); fi
done < <(find . \( -type f -o -type l \) | LC_ALL=C sort)
echo "== shipped files (${#shipped[@]})"
printf '  %s\n' "${shipped[@]}"
if ((${#refused[@]})); then
  echo "== refused extras (${#refused[@]})"
  printf '  %s\n' "${refused[@]}"
  bad "the archive holds files that are not to be shipped"
else
  echo "== refused extras: none"
fi
top=$(ls -A | tr '\n' ' ')
[[ "$top" == "INSTALL.txt Plugins " ]] || bad "top level is: $top"

need() {  # path: a file or folder that must be there and not be empty
  if [[ -f "$1" && -s "$1" ]] || [[ -d "$1" && -n "$(ls -A "$1")" ]]; then echo "ok $1"; else bad "missing $1"; fi
}
need INSTALL.txt
need Plugins/Korvane.dll
need Plugins/Korvane/config/pacenotes
need Plugins/Korvane/language/english/strings.ini
need Plugins/Korvane/sounds/english/male/tovik
need Plugins/Korvane/defaults/cameras.ini
need Plugins/Korvane/datafiles/schemes/TaharezLook.scheme
need Plugins/Korvane/datafiles/fonts/DejaVuSans.ttf

# INSTALL.txt: CR LF on every line, and what a player needs to know.
lines=$(wc -l <INSTALL.txt)
crlf=$(grep -c $'\r$' INSTALL.txt || true)
if [[ "$lines" -gt 0 && "$lines" == "$crlf" ]]; then echo "ok INSTALL.txt has CR LF line ends ($lines lines)"
else bad "INSTALL.txt: $crlf of $lines lines end in CR LF"; fi
for words in 'backup\\' 'Upgrading' 'Removing' 'LEFT mouse button' 'RIGHT mouse button' 'Korvane.log'; do
  grep -q "$words" INSTALL.txt || bad "INSTALL.txt does not mention $words"
done

dll=Plugins/Korvane.dll
objdump=i686-w64-mingw32-objdump
if $objdump -f "$dll" | grep -q 'file format pei-i386'; then echo "ok Korvane.dll is a 32-bit DLL"
else bad "Korvane.dll is not a 32-bit Windows DLL"; fi
# Loads on a plain Windows: system DLLs only, and no DirectX runtime (d3dx9_*) that Windows lacks.
imports=$($objdump -p "$dll" | awk '/DLL Name:/{print $3}' | sort -u | tr '\n' ' ')
echo "   imports: $imports"
if grep -qi 'd3dx' <<<"$imports"; then bad "Korvane.dll imports the DirectX runtime (d3dx9)"; fi
for i in $imports; do
  grep -qixE '(kernel32|user32|gdi32|advapi32|shell32|ole32|comdlg32|winmm|d3d9|msvcrt)\.dll' <<<"$i" \
    || bad "Korvane.dll imports $i, which is not part of Windows"
done
debug=$($objdump -h "$dll" | awk '$2 ~ /^\.debug/{print $2}' | tr '\n' ' ')
if [[ -z "$debug" ]]; then echo "ok Korvane.dll is stripped ($(stat -c %s "$dll") bytes)"
else bad "Korvane.dll keeps debug sections: $debug"; fi
# No folder of the machine that built it: the clone, its build folders, the home folder.
leaks=$(strings -a "$dll" | grep -F -e "$root" -e "$HOME/" || true)
if [[ -z "$leaks" ]]; then echo "ok Korvane.dll names no folder of the build machine"
else bad "Korvane.dll names build-machine folders: $(head -3 <<<"$leaks" | tr '\n' ' ')"; fi
# The version resource, read back as the file's properties show it.
if version=$(python3 "$here/read-version.py" "$dll"); then
  sed 's/^/   /' <<<"$version"
  want=$(sed -n 's/^project(Korvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  grep -qx "ProductName: Korvane" <<<"$version" || bad "version resource: no ProductName Korvane"
  grep -qx "FileVersion: $want" <<<"$version" || bad "version resource: FileVersion is not $want"
  grep -q "^FileDescription: ." <<<"$version" || bad "version resource: no FileDescription"
else
  bad "Korvane.dll has no version resource"
fi

if ((fail)); then echo "package check: FAILED"; exit 1; fi
echo "package check: ok"
