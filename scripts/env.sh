# Sourced by the build scripts: compiler cache shared between clones of the checkout.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The test build's precompiled headers (cmake/OrnaxPch.cmake): without this the cache serves
# none of the compiles that use one. They hold only system headers, which define no date or time.
# A hit checks every file the compile read, a precompiled header (100 to 170 MB) among them: the
# inode cache keeps a file's hash while the file is unchanged, so it is read once, not per hit.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
# A miss takes the included files from the compiler's own dependency file (-MD, which every
# compile of the build passes) instead of running the preprocessor first: a cold build's compiles
# take about 5 % less processor time. Hits are found as before.
export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
case ",${CCACHE_SLOPPINESS:-}," in
  *,pch_defines,*) ;;
  *) export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros" ;;
esac
JOBS="$(nproc 2>/dev/null || echo 2)"
