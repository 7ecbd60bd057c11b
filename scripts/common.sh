# Sourced by the scripts: build folders and the configure-and-build step.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# kyrvex_build DIR CMAKE-ARGS...
kyrvex_build() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$JOBS"
}
