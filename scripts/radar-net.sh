#!/usr/bin/env bash
# A boat network of units and the pulse radar stand-in, never the PC's own (as root). Each network
# has a name of its own, so that several run side by side without touching each other:
#   scripts/radar-net.sh up [--name NAME] [--units N] [--log FILE]
#       makes the network namespaces NAME-unit and NAME-radar (with --units N also NAME-unit2 ..
#       NAME-unitN), joined by the bridge br0 of NAME-hub, and starts ornax-radar-standin in
#       NAME-radar (its log: FILE, else a new file in the temporary folder, printed). NAME-unit's
#       eth0 is 10.0.0.1/24 with the alias eth0:serv (10.0.0.101: the unit wired to the radar),
#       the radar's 10.0.0.2, NAME-unitK's 10.0.0.(K+1). Without --name a name is made for the
#       run and printed; a name whose namespaces exist is refused.
#   scripts/radar-net.sh down NAME
#       stops that network's radar stand-in and removes its namespaces (stop its units first).
# A unit is then started in NAME-unit, a second one (a radar client) in NAME-unit2, each with a
# host root of its own, e.g.
#   ip netns exec NAME-unit env ORNAX_BUILD=build scripts/run.sh --normal
#   ip netns exec NAME-unit2 env ORNAX_BUILD=build KORVEL_HOST_ROOT=$PWD/korvel-root2 scripts/run.sh --normal
# ORNAX_BUILD=DIR takes the stand-in from DIR (default: build).
set -Eeuo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="${ORNAX_BUILD:-$top/build}"

usage() {
  sed -n '2,18s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
fail() {
  echo "radar-net: $*" >&2
  exit 1
}

# The namespaces of network $1 that exist now.
namespaces() {
  ip netns list | awk '{print $1}' | grep -E "^${1//./\\.}-(hub|radar|unit[0-9]*)\$" || true
}

valid_name() { [[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9_.-]{0,39}$ ]]; }

down() {
  local name=$1 ns p
  if ip netns list | awk '{print $1}' | grep -qx "$name-radar"; then
    for p in $(ip netns pids "$name-radar"); do kill "$p" 2>/dev/null || true; done
  fi
  for ns in $(namespaces "$name"); do
    p=$(ip netns pids "$ns" | tr '\n' ' ')
    [ -z "$p" ] || echo "radar-net: still running in $ns (not stopped): $p" >&2
    ip netns del "$ns"
  done
}

up() {
  local name="" units=1 log=""
  while [ $# -gt 0 ]; do
    case $1 in
      --name) [ $# -ge 2 ] || usage; name=$2; shift 2 ;;
      --units) [ $# -ge 2 ] || usage; units=$2; shift 2 ;;
      --log) [ $# -ge 2 ] || usage; log=$2; shift 2 ;;
      *) usage ;;
    esac
  done
  if ! [[ $units =~ ^[1-9][0-9]?$ ]] || [ "$units" -gt 50 ]; then fail "--units: 1 to 50"; fi
  [ -x "$bin/ornax-radar-standin" ] ||
    fail "build it first: cmake --build build --target ornax-radar-standin (or ORNAX_BUILD=DIR)"
  if [ -z "$name" ]; then
    for _ in 1 2 3 4 5; do
      name="ornax-$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')"
      [ -z "$(namespaces "$name")" ] && break
    done
  fi
  valid_name "$name" || fail "a name is 1 to 40 letters, digits, '_', '.' or '-', not first: $name"
  [ -z "$(namespaces "$name")" ] ||
    fail "the network $name is in use (its namespaces exist): choose another name, or scripts/radar-net.sh down $name"
  [ -n "$log" ] || log=$(mktemp --suffix=.log "${TMPDIR:-/tmp}/$name-radar.XXXXXX")
  trap 'echo "radar-net: $name not made" >&2; down "$name"' ERR
  local members=("$name-unit" "$name-radar") k ns i=0
  for ((k = 2; k <= units; k++)); do members+=("$name-unit$k"); done
  for ns in "$name-hub" "${members[@]}"; do
    ip netns add "$ns"
    ip -n "$ns" link set lo up
  done
  ip -n "$name-hub" link add br0 type bridge forward_delay 0
  ip -n "$name-hub" link set br0 up
  for ns in "${members[@]}"; do
    i=$((i + 1))
    ip -n "$name-hub" link add "v$i" type veth peer name eth0 netns "$ns"
    ip -n "$name-hub" link set "v$i" master br0 up
    ip -n "$ns" addr add "10.0.0.$i/24" dev eth0
    ip -n "$ns" link set eth0 up
    ip -n "$ns" route add default dev eth0  # the unit's broadcasts to the radar
  done
  ip -n "$name-unit" addr add 10.0.0.101/24 dev eth0 label eth0:serv
  ip netns exec "$name-radar" "$bin/ornax-radar-standin" --log "$log" --ip 10.0.0.2 </dev/null >/dev/null 2>&1 &
  trap - ERR
  local clients=""
  [ "$units" -lt 2 ] || clients=", a radar client in $name-unit2"
  [ "$units" -lt 3 ] || clients=", radar clients in $name-unit2 .. $name-unit$units"
  echo "radar-net: network $name: the radar stand-in runs in $name-radar (pid $!, log $log);" \
    "the radar master goes in $name-unit$clients; take it down with: scripts/radar-net.sh down $name"
}

case "${1:-}" in
  up) shift; up "$@" ;;
  down)
    [ $# -eq 2 ] || usage
    valid_name "$2" || fail "no such name: $2"
    [ -n "$(namespaces "$2")" ] || fail "no network $2"
    down "$2"
    ;;
  *) usage ;;
esac
