#!/usr/bin/env bash
# Sets up, builds and installs neurogarden: scripts/install.sh [PREFIX] (default ~/.local).
# PREFIX/bin/neurogarden, its desktop entry and icon (so the desktop's menu lists it), the
# manual page and the example nets.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-$HOME/.local}
scripts/setup.sh
scripts/build.sh release
# A prefix the user cannot write to (/usr/local) is installed into with sudo.
sudo=""
if [ "$(id -u)" -ne 0 ] && ! { mkdir -p "$prefix" 2>/dev/null && [ -w "$prefix" ]; }; then sudo=sudo; fi
$sudo cmake --install build/release --prefix "$prefix"
# The desktop's menu and icon caches, where the desktop keeps them.
if command -v update-desktop-database >/dev/null 2>&1; then
  $sudo update-desktop-database -q "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$prefix/share/icons/hicolor/index.theme" ]; then
  $sudo gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
echo "neurogarden is installed: $prefix/bin/neurogarden"
# The desktop's menu reads the desktop entries of the XDG data folders.
case ":${XDG_DATA_HOME:-$HOME/.local/share}:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}:" in
  *":$prefix/share:"* | *":$prefix/share/:"*) echo "The desktop's menu lists it as neurogarden (and its Anatomy action)." ;;
  *) echo "($prefix/share is not one of the desktop's data folders: its menu will not list neurogarden)" ;;
esac
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "($prefix/bin is not on your PATH: add it to run plain \"neurogarden\")" ;;
esac
