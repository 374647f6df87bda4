# Sourced by the build scripts: where ccache is installed, compile through it,
# with paths taken relative to the checkout, so that another checkout or a fresh
# clone of the same sources reuses what an earlier build compiled.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_BASEDIR="$(pwd)"
  export CCACHE_BASEDIR CCACHE_NOHASHDIR=1
fi
