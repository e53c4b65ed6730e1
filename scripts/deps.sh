#!/usr/bin/env bash
# The one list of Debian packages the game, its tools and its tests need.
# Installs whatever is missing (with sudo when not root); does nothing when all are there.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config git
  # engine and game
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libvorbis-dev
  fonts-dotgothic16
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev openssl
  xvfb xauth
)
# Only the sanitizer/fuzz configurations need clang's runtime.
if [[ "${ORVANE_WANT_CLANG:-0}" == 1 ]]; then PACKAGES+=(clang libclang-rt-14-dev); fi
# Only the balance lab's plots need matplotlib (orvane_balancelab --plots).
if [[ "${ORVANE_WANT_PLOTS:-0}" == 1 ]]; then PACKAGES+=(python3-matplotlib); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "orvane: installing missing Debian packages: ${missing[*]}" >&2
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
