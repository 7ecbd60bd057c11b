# Sourced by the scripts: build folders and the configure-and-build step.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# kyrvex_build DIR CMAKE-ARGS...
kyrvex_build() {
  local dir=$1; shift
  local launcher=()
  # A compiler cache makes rebuilds in fresh clones and other work trees cheap.
  # Paths inside the tree are hashed relative to it, so another clone hits the same cache.
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=1
  fi
  cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$JOBS"
}
