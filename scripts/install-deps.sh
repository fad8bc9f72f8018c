#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only the
# missing ones: when everything is there it costs one dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config python3
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libasound2-dev libcups2-dev
  libvterm-dev tmux cups-daemon cups-client libglpk-dev strace
  libcli11-dev libcsv-dev nlohmann-json3-dev groff-base
  dpkg-dev lintian console-data libpng-dev
  # Tests only: LibreOffice makes its CSV dialects again and takes an export
  # through xlsx (some 100 MB, two minutes to install).
  libreoffice-calc-nogui
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages and no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
