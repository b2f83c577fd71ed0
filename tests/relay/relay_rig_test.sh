#!/usr/bin/env bash
# The relay across the network rig: skirmora-relay in namespace R, a client in A and one in B that pair by
# code through it. First on a link of 20 ± 5 ms with 5 % loss, 2 % duplicates and reordering, where the
# direct path works; then with the direct path blocked, where their datagrams go through the relay. Skipped
# (status 77) where the rig cannot run: not root, or vde2 or nftables missing.
# Usage: relay_rig_test.sh <netrig script> <skirmora-relay> <relay_rig_client>
set -euo pipefail
netrig=$1 relay=$2 client=$3

reason=$("$netrig" check) || { echo "SKIP: $reason"; exit 77; }
export NETRIG_NAME="rly$(( $$ % 100000 ))"
work=$(mktemp -d)
relay_pid=""
cleanup() {
  [ -n "$relay_pid" ] && kill "$relay_pid" 2> /dev/null || true
  "$netrig" down || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done >&2; exit 1; }

relay_address=$("$netrig" address R):7778
# One pairing over a rig made with the given options; $1 is the path the clients must end on.
pair() {
  local path=$1
  shift
  "$netrig" up "$@" > /dev/null
  "$netrig" run R -- "$relay" --listen "$relay_address" 2> "$work/relay-$path.log" &
  relay_pid=$!
  sleep 0.2
  rm -f "$work/code"
  "$netrig" run A -- "$client" host "$relay_address" "$work/code" "$path" > "$work/host-$path.log" 2>&1 &
  local host_pid=$!
  local status=0
  "$netrig" run B -- "$client" join "$relay_address" "$work/code" "$path" > "$work/join-$path.log" 2>&1 || status=$?
  wait "$host_pid" || fail "the host's side of the $path pairing failed"
  [ "$status" -eq 0 ] || fail "the joiner's side of the $path pairing failed"
  kill "$relay_pid"
  wait "$relay_pid" 2> /dev/null || true
  relay_pid=""
  grep -q "^skirmora-relay: pair " "$work/relay-$path.log" || fail "the relay logged no pair"
  cat "$work/host-$path.log" "$work/join-$path.log"
}
pair direct --delay 20 --jitter 5 --loss 5 --dup 2 --reorder
grep -q "^skirmora-relay: relay" "$work/relay-direct.log" && fail "the direct pair asked the relay to forward"
pair relayed --delay 20 --jitter 5 --loss 5 --dup 2 --reorder --no-direct
grep -q "^skirmora-relay: relay [A-Z0-9]\{6\} by " "$work/relay-relayed.log" || fail "the relay logged no forwarding"
echo "relay rig test passed"
