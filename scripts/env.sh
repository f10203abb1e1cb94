# Sourced by the build scripts: compiler cache shared between clones of the checkout.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The test build's precompiled headers (cmake/OrnaxPch.cmake): without this the cache serves
# none of the compiles that use one. They hold only system headers, which define no date or time.
case ",${CCACHE_SLOPPINESS:-}," in
  *,pch_defines,*) ;;
  *) export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros" ;;
esac
JOBS="$(nproc 2>/dev/null || echo 2)"
