# Sourced by scripts/run and scripts/test: installs what is missing, configures and builds.
set -euo pipefail

KDSP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KDSP_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools qt6-5compat-dev
  libgl-dev libxkbcommon-dev
  libbenchmark-dev
  fonts-wqy-microhei
)

kdsp_install_packages() {
  local missing=()
  for p in "${KDSP_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# kdsp_build DIR [configure options...] [-- build options...]
kdsp_build() {
  local dir="$1"; shift
  local configure=() build=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  build=("$@")
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$KDSP_ROOT" -B "$dir" "${configure[@]}"
  fi
  cmake --build "$dir" -j "$(nproc)" "${build[@]}"
}

# kdsp_ctest DIR [ctest options...]
kdsp_ctest() {
  local dir="$1"; shift
  (cd "$dir" && ctest --output-on-failure "$@")
}

# kdsp_phase NAME COMMAND...: runs COMMAND and notes how long it took.
KDSP_PHASES=()
kdsp_phase() {
  local name="$1"; shift
  local start=$SECONDS
  "$@"
  KDSP_PHASES+=("$(printf '%-18s %4ds' "$name" $((SECONDS - start)))")
}

kdsp_phase_summary() {
  echo "Time per phase ($(nproc) cores):"
  printf '  %s\n' "${KDSP_PHASES[@]}"
  printf '  %-18s %4ds\n' total "$SECONDS"
}
