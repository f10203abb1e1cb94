#!/usr/bin/env bash
# A boat network of the unit and the pulse radar stand-in, never the PC's own (as root):
#   scripts/radar-net.sh up     the network namespaces ornax-unit and ornax-radar, joined by the
#                               bridge br0 of ornax-hub; the unit's eth0 is 10.0.0.1/24 with the
#                               alias eth0:serv (10.0.0.101: the unit wired to the radar), the
#                               radar's 10.0.0.2; starts build/ornax-radar-standin in ornax-radar
#                               (its log: /tmp/ornax-radar.log)
#   scripts/radar-net.sh down   stops the stand-in and removes the namespaces
# The unit is then started in ornax-unit, e.g.
#   ip netns exec ornax-unit env ORNAX_BUILD=build scripts/run.sh --normal
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pidfile=/tmp/ornax-radar.pid

down() {
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  for n in ornax-unit ornax-radar ornax-hub; do ip netns del "$n" 2>/dev/null || true; done
}

case "${1:-}" in
  up)
    [ -x "$top/build/ornax-radar-standin" ] ||
      { echo "radar-net: build it first: cmake --build build --target ornax-radar-standin" >&2; exit 1; }
    down
    for n in ornax-hub ornax-unit ornax-radar; do
      ip netns add "$n"
      ip -n "$n" link set lo up
    done
    ip -n ornax-hub link add br0 type bridge forward_delay 0
    ip -n ornax-hub link set br0 up
    i=0
    for n in ornax-unit ornax-radar; do
      i=$((i + 1))
      ip -n ornax-hub link add "v$i" type veth peer name eth0 netns "$n"
      ip -n ornax-hub link set "v$i" master br0 up
      ip -n "$n" addr add "10.0.0.$i/24" dev eth0
      ip -n "$n" link set eth0 up
      ip -n "$n" route add default dev eth0  # the unit's broadcasts to the radar
    done
    ip -n ornax-unit addr add 10.0.0.101/24 dev eth0 label eth0:serv
    ip netns exec ornax-radar "$top/build/ornax-radar-standin" --log /tmp/ornax-radar.log --ip 10.0.0.2 \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    echo "radar-net: the radar stand-in runs in ornax-radar (pid $(cat "$pidfile")); start the unit in ornax-unit"
    ;;
  down) down ;;
  *) sed -n '2,10s/^# \{0,1\}//p' "$0" >&2; exit 1 ;;
esac
