#!/usr/bin/env bash
# 32-bit Windows programs on an x86-64 Debian machine whose kernel runs no i386 code: wine32 inside an i386
# Debian root, its programs executed by qemu-i386 through binfmt_misc.
#   wine32-root.sh setup           make the root once per machine (kept outside the clone), register qemu
#   wine32-root.sh run CMD...      run CMD inside the root, the clone mounted at its own path
#   wine32-root.sh wine PROGRAM... run a Windows program with wine32 (the emulator ctest is given)
# The root lives in KORVANE_I686_ROOT, else $XDG_CACHE_HOME/korvane/i686-wine32, else ~/.cache/korvane/i686-wine32.
# Every i386 package stays inside the root: the machine's own wine64 is left as it is.
set -euo pipefail

CLONE=$(cd "$(dirname "$0")/../.." && pwd)
CACHE=${KORVANE_I686_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane/i686-wine32}
ROOTFS=$CACHE/root
QEMU=$CACHE/qemu/usr/bin/qemu-i386
# Debian 12's qemu (7.2) searches guest memory page by page at every mapping: minutes per wine process.
# The backports' qemu keeps a tree of used memory.
QEMU_SUITE=bookworm-backports
BINFMT=/proc/sys/fs/binfmt_misc
BINFMT_NAME=korvane-i386

fail() { echo "i686 leg: $*" >&2; exit 1; }

# The machine's own Debian mirror, from its apt sources (one-line or deb822 form).
mirror() {
  local m
  m=$(grep -hoE '^URIs:[[:space:]]*[^[:space:]]+/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '{print $2}' | head -1)
  [[ -n "$m" ]] || m=$(grep -hoE '^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+/debian/?[[:space:]]' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk '{print $NF}' | head -1)
  [[ -n "$m" ]] || fail "no Debian mirror in the machine's apt sources"
  echo "${m%/}"
}

# qemu-i386 from the backports with a private apt state: the machine's apt is not touched.
fetch_qemu() {
  [[ -x "$QEMU" ]] && return 0
  local apt=$CACHE/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$CACHE/qemu"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(mirror) $QEMU_SUITE main" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Get::List-Cleanup=0"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq || fail "cannot read $QEMU_SUITE from the Debian mirror"
  (cd "$apt" && apt-get "${opts[@]}" download "qemu-user/$QEMU_SUITE") || fail "cannot download qemu-user"
  dpkg-deb -x "$apt"/qemu-user_*.deb "$CACHE/qemu"
  [[ -x "$QEMU" ]] || fail "the qemu-user package holds no qemu-i386"
}

# Registered per boot. The F flag opens the interpreter now, so it also works inside the chroot;
# of two matching entries the last registered wins.
register_binfmt() {
  [[ -d "$BINFMT" && -e "$BINFMT/register" ]] || mount -t binfmt_misc binfmt_misc "$BINFMT" 2>/dev/null ||
    fail "cannot mount binfmt_misc (needs root on a kernel with binfmt_misc)"
  [[ -e "$BINFMT/$BINFMT_NAME" ]] && grep -q "interpreter $QEMU" "$BINFMT/$BINFMT_NAME" && return 0
  [[ -e "$BINFMT/$BINFMT_NAME" ]] && echo -1 >"$BINFMT/$BINFMT_NAME"
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":$BINFMT_NAME:M::$magic:$mask:$QEMU:F" >"$BINFMT/register" || fail "cannot register qemu-i386 with binfmt_misc"
}

mounted() { grep -qs " $1 " /proc/mounts; }

# The machine's /tmp is shared, so an X display's cookie file (xvfb-run keeps it there) means the same inside.
mount_root() {
  [[ -f "$ROOTFS/.complete" ]] || fail "no i386 root yet: run $0 setup"
  mounted "$ROOTFS/proc" || mount -t proc proc "$ROOTFS/proc"
  mounted "$ROOTFS/dev" || mount --rbind /dev "$ROOTFS/dev"
  mounted "$ROOTFS/tmp" || mount --bind /tmp "$ROOTFS/tmp"
  mkdir -p "$ROOTFS$CLONE"
  mounted "$ROOTFS$CLONE" || mount --bind "$CLONE" "$ROOTFS$CLONE"
}

# The caller's environment goes in (WINEPREFIX, DISPLAY, XAUTHORITY, the tests' own), less the machine's loader
# settings, which mean nothing to i386 programs.
in_root() {
  chroot "$ROOTFS" /usr/bin/env -u LD_PRELOAD -u LD_LIBRARY_PATH HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}" "$@"
}

# What a run needs after a reboot: the emulator registered and the root's mounts.
ready() {
  [[ -x "$QEMU" ]] || fail "no qemu-i386 yet: run $0 setup"
  register_binfmt
  mount_root
}

# Before the root is complete (mount_root insists on it).
mount_root_for_install() {
  mounted "$ROOTFS/proc" || mount -t proc proc "$ROOTFS/proc"
  mounted "$ROOTFS/dev" || mount --rbind /dev "$ROOTFS/dev"
}

# wine32 and what its X11 driver and Direct3D (on Mesa's software OpenGL) need under a virtual display.
ROOT_PACKAGES="wine wine32 xauth libgl1 libglx-mesa0 libgl1-mesa-dri libx11-6 libxext6 libxrender1 libxrandr2
  libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1 libfreetype6 libfontconfig1"

make_root() {
  local want
  want=$(echo $ROOT_PACKAGES)
  [[ -f "$ROOTFS/.complete" && "$(cat "$ROOTFS/.complete")" == "$want" ]] && return 0
  command -v debootstrap >/dev/null || { DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    fail "cannot install debootstrap"; }
  if [[ ! -x "$ROOTFS/usr/bin/apt-get" ]]; then
    rm -rf "$ROOTFS"
    echo "== i686: making the i386 Debian root with wine32 (once per machine, a few minutes)"
    debootstrap --arch=i386 --variant=minbase bookworm "$ROOTFS" "$(mirror)" >"$CACHE/debootstrap.log" 2>&1 ||
      fail "debootstrap failed: see $CACHE/debootstrap.log"
  fi
  mount_root_for_install
  in_root sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $want" \
    >"$CACHE/apt-wine.log" 2>&1 || fail "installing wine32 in the root failed: see $CACHE/apt-wine.log"
  in_root apt-get clean
  echo "$want" >"$ROOTFS/.complete"
}

setup() {
  [[ $(id -u) == 0 ]] || fail "needs root (binfmt_misc, chroot, mounts)"
  mkdir -p "$CACHE"
  fetch_qemu
  register_binfmt
  make_root
  ready
  in_root /bin/true || fail "the i386 root does not execute through qemu-i386"
}

# A wine prefix made once, without crash dialogs: winedbg cannot attach under qemu and would wait forever.
# Without WINEPREFIX (a build step) wine takes the root's own ~/.wine.
prefix() {
  [[ -f "${WINEPREFIX:-$ROOTFS/root/.wine}/system.reg" ]] && return 0
  in_root wineboot -i >/dev/null 2>&1 </dev/null || true
  in_root wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  in_root wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1 || true
  in_root wineserver -w
}

case "${1:-}" in
  setup) setup ;;
  run) shift; ready; in_root sh -c 'cd "$0" 2>/dev/null; exec "$@"' "$PWD" "$@" ;;
  prefix) ready; prefix ;;
  wine) shift; ready; prefix; in_root sh -c 'cd "$0" && exec wine "$@"' "$PWD" "$@" ;;
  *) echo "usage: $0 setup | run CMD... | prefix | wine PROGRAM..." >&2; exit 2 ;;
esac
