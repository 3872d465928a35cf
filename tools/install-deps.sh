#!/usr/bin/env bash
# Installs the Debian packages a mode needs, when any is missing:
#   editor  what building and running the editor needs (make run);
#   test    that, and what the tests and benchmarks need (make test).
# As root it runs apt-get; otherwise it prints the one command to run and stops.
set -euo pipefail

mode=${1:-test}

# qt6-qpa-plugins: the X11 platform plugin; Qt only recommends it, so an
#   install without recommended packages would leave the editor no window.
# qt6-wayland: the platform plugin the editor needs to open in a Wayland session.
# fonts-urw-base35: the faces metafiles name (Arial, Times New Roman, Courier New)
#   are drawn in their metric-compatible URW fonts.
editor_packages=(build-essential cmake ninja-build pkg-config
                 qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
                 libwmf-dev fonts-urw-base35)
# poppler-utils: the print tests read the printed PDF back.
# locales: the tests read and write numbers under a German locale (comma decimal mark).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales)
test_locale=de_DE.UTF-8

case "$mode" in
  editor) packages=("${editor_packages[@]}") ;;
  test) packages=("${editor_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [editor|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Only the tests use the German locale.
need_locale() { [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix "de_DE.utf-\?8"; }
[ ${#missing[@]} -eq 0 ] && ! need_locale && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing for the $mode. Please run:"
  [ ${#missing[@]} -eq 0 ] || echo "  sudo apt-get install ${missing[*]}"
  need_locale && echo "  sudo sh -c 'echo \"$test_locale UTF-8\" >> /etc/locale.gen && locale-gen'"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if need_locale; then
  grep -q "^$test_locale UTF-8" /etc/locale.gen 2>/dev/null || echo "$test_locale UTF-8" >> /etc/locale.gen
  locale-gen >/dev/null
fi
