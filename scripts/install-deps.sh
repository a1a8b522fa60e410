#!/usr/bin/env bash
# Installs the Debian packages the terminal and its tests need. Does nothing
# when they are all there already.
#   scripts/install-deps.sh            what building and testing need
#   scripts/install-deps.sh --desktop  also LibreOffice Calc, which opens the
#                                      printout for the user to print
#   scripts/install-deps.sh --bench    also Xvfb, the X server the benchmark
#                                      starts the terminal on
set -euo pipefail

packages=(
  cmake g++ make ccache dpkg-dev
  qt6-base-dev
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libxlsxwriter-dev
  googletest libgtest-dev
  clang libclang-rt-14-dev
  python3 python3-openpyxl
  fonts-liberation
  xdg-utils
  iproute2 procps nftables
  xvfb
  desktop-file-utils
  qt6-translations-l10n
  poppler-utils
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
  if ! installed "$package"; then
    missing+=("$package")
  fi
done

# The tests print printouts to PDF with LibreOffice headless. The two Calc
# packages exclude each other and the full one prints headless too, so the
# tests take either and only the desktop asks for the full one.
if [ "${1:-}" = --desktop ]; then
  installed libreoffice-calc || missing+=(libreoffice-calc)
elif ! installed libreoffice-calc && ! installed libreoffice-calc-nogui; then
  missing+=(libreoffice-calc-nogui)
fi

if [ "${1:-}" = --bench ]; then
  installed xvfb || missing+=(xvfb)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
