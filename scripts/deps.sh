#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need; only those missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core libtbb-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format python3
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgl-dev libegl-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps.sh: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo -n)
else
  echo "deps.sh: missing packages (${missing[*]}) and no root or sudo to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
