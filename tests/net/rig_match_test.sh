#!/usr/bin/env bash
# Two real game processes across the network rig, headless: a whole match of two computer aces at real
# pace on a link of 50 ± 10 ms each way with 5 % loss each way, 2 % duplicates and reordering, each ace
# flown on its own machine, so the rollback hides the network (both end with status 0 and log the same
# round scores and final checksum, rollbacks, traffic and connection time within bounds); then one side
# killed mid-round, first the joining one, then the host (the other logs within 1 s that it waits for the
# other player, ends with a lost connection and its score so far, its preferences intact). Skipped
# (status 77) where the rig cannot run: not root, or vde2 or nftables missing.
# Usage: rig_match_test.sh <netrig script> <built game folder>
set -euo pipefail
netrig=$1 game=$2

reason=$("$netrig" check) || { echo "SKIP: $reason"; exit 77; }
[ -f "$game/Skirmora.data" ] || { echo "SKIP: no built data pack in $game"; exit 77; }
export NETRIG_NAME="nm$(( $$ % 100000 ))"
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
  "$netrig" down || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  local file
  for file in "$work"/*/game/Log*.log "$work"/*/stderr.txt; do
    [ -f "$file" ] || continue
    echo "--- $file" >&2
    grep -v "^Load asset" "$file" >&2 || true
  done
  exit 1
}

port=7777
host_address=$("$netrig" address A)
now_ms() { date +%s%3N; }

# A machine's folder: the built program and content, and preferences in the program folder (so the run
# log is written there too).
prepare() {
  local machine=$work/$1
  rm -rf "$machine"
  mkdir -p "$machine/game" "$machine/home/.local/share"
  cp -r "$game/Skirmora.data" "$game/skirmora" "$machine/game/"
  [ -d "$game/Skirmora.languages" ] && cp -r "$game/Skirmora.languages" "$machine/game/"
  printf '\xEF\xBB\xBF\r\n[Settings]\r\nLanguage = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 0\r\n' \
    > "$machine/game/Skirmora.prefs"
  cp "$machine/game/Skirmora.prefs" "$machine/prefs.before"
}
# Starts machine $1 in the rig's side $2 with the game's online options; its pid in $started.
start() {
  local machine=$work/$1 side=$2
  shift 2
  env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$machine/home" XDG_DATA_HOME="$machine/home/.local/share" \
    "$netrig" run "$side" -- "$machine/game/skirmora" /LOG "$@" > /dev/null 2> "$machine/stderr.txt" &
  started=$!
  pids+=("$started")
}
# The values of machine $1's run log lines labelled $2 ("Label:", tabs, value).
values() {
  local log
  for log in "$work/$1"/game/Log*.log; do
    [ -f "$log" ] && tr -d '\r' < "$log" | sed -n "s/^$2:\t*//p"
  done
  return 0
}
# Waits up to $3 seconds for machine $1's run log to hold a line labelled $2.
wait_line() {
  local deadline=$(( $(now_ms) + $3 * 1000 ))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    [ -n "$(values "$1" "$2")" ] && return 0
    sleep 0.02
  done
  return 1
}
# Waits up to $2 seconds for process $1 to end; its exit status in $status (-1 when it had to be killed).
wait_end() {
  local pid=$1 deadline=$(( $(now_ms) + $2 * 1000 ))
  while [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$pid" 2> /dev/null; do
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null || echo Z)" = Z ] && break
    sleep 0.02
  done
  if kill -0 "$pid" 2> /dev/null && [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null || echo Z)" != Z ]; then
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    status=-1
    return
  fi
  status=0
  wait "$pid" || status=$?
}
# Bytes and packets side $1's wire has received and sent: "RX_BYTES TX_BYTES RX_PACKETS TX_PACKETS".
wire_counters() {
  local counters=/sys/class/net/wire0/statistics
  "$netrig" run "$1" -- cat $counters/rx_bytes $counters/tx_bytes $counters/rx_packets $counters/tx_packets \
    | tr '\n' ' '
}

"$netrig" up --delay 50 --jitter 10 --loss 5 --dup 2 --reorder

# The match: 3 rounds of 1 minute (the shortest the host allows), at 60 frames a second.
prepare host
prepare guest
read -r rx_before tx_before rx_packets_before tx_packets_before <<< "$(wire_counters A)"
start host A --host "$port" --rounds 3 --minutes 1 --pilot ace
host_pid=$started
wait_line host "Hosting" 30 || fail "the host did not start hosting"
began=$(now_ms)
start guest B --join "$host_address:$port" --pilot ace
guest_pid=$started
wait_end "$guest_pid" 400
guest_status=$status
wait_end "$host_pid" 30
host_status=$status
seconds=$(( ($(now_ms) - began) / 1000 ))
read -r rx_after tx_after rx_packets_after tx_packets_after <<< "$(wire_counters A)"

[ "$host_status" -eq 0 ] || fail "the host ended with status $host_status"
[ "$guest_status" -eq 0 ] || fail "the joining side ended with status $guest_status"
for machine in host guest; do
  [ "$(values $machine "Online match ended")" = "the match is over" ] || fail "$machine: the match did not end as over"
  grep -qi desync "$work/$machine"/game/Log*.log && fail "$machine logged a desync"
done
host_scores=$(values host "Round [0-9]*" | sed 's/ (.*//')
guest_scores=$(values guest "Round [0-9]*" | sed 's/ (.*//')
[ "$(echo "$host_scores" | wc -l)" -eq 3 ] || fail "the host logged $(echo "$host_scores" | wc -l) rounds, not 3"
[ "$host_scores" = "$guest_scores" ] || fail "the round scores differ: host $host_scores; joining side $guest_scores"
[ "$(values host "Final score")" = "$(values guest "Final score")" ] || fail "the final scores differ"
host_checksum=$(values host "Final checksum")
[ -n "$host_checksum" ] || fail "the host logged no final checksum"
[ "$host_checksum" = "$(values guest "Final checksum")" ] || fail "the final checksums differ"

connected=$(values guest "Peer" | sed -n 's/.*, connected in \([0-9]*\) ms$/\1/p')
[ -n "$connected" ] || fail "the joining side logged no connection time"
[ "$connected" -lt 3000 ] || fail "connected in $connected ms, not under 3000"

echo "match of $seconds s: rounds $(echo "$host_scores" | paste -sd ';') final score" \
  "$(values host "Final score"), final checksum $host_checksum on both; connected in $connected ms"
for machine in host guest; do
  rollbacks=$(values $machine "Rollbacks")
  largest=$(echo "$rollbacks" | sed -n 's/.*, largest \([0-9]*\) frames.*/\1/p')
  percentile=$(echo "$rollbacks" | sed -n 's/.*99th percentile \([0-9]*\) frames.*/\1/p')
  traffic=$(values $machine "Traffic")
  bytes_in=$(echo "$traffic" | sed -n 's/^\([0-9]*\) bytes\/s in.*/\1/p')
  bytes_out=$(echo "$traffic" | sed -n 's/.*, \([0-9]*\) bytes\/s out.*/\1/p')
  [ -n "$largest" ] && [ -n "$percentile" ] || fail "$machine: no rollback figures in '$rollbacks'"
  [ -n "$bytes_in" ] && [ -n "$bytes_out" ] || fail "$machine: no traffic figures in '$traffic'"
  echo "$machine: rollbacks $rollbacks; traffic $bytes_in B/s in, $bytes_out B/s out (messages);" \
    "round trip $(values $machine "Round trip"), packets lost $(values $machine "Packets lost")"
  [ "$largest" -le 8 ] || fail "$machine: a rollback of $largest frames, more than 8"
  # Under a sanitizer the program runs several times slower and its frames come unevenly, so the lengths of
  # its rollbacks say nothing of the game's: the build says when they are judged.
  if [ "${SKIRMORA_RIG_JUDGES_ROLLBACKS:-1}" = 1 ]; then
    [ "$percentile" -le 5 ] || fail "$machine: rollbacks of $percentile frames at the 99th percentile, more than 5"
  fi
  [ "$bytes_in" -le 5000 ] && [ "$bytes_out" -le 5000 ] || fail "$machine: more than 5000 bytes/s one way"
done
# What the host's wire carried as IP packets (ENet's, UDP's and IP's headers and the handshake included,
# the rig's duplicates too), and with the rig's Ethernet headers, which a real link has its own of.
ethernet_in=$(( (rx_after - rx_before) / seconds ))
ethernet_out=$(( (tx_after - tx_before) / seconds ))
ip_in=$(( (rx_after - rx_before - 14 * (rx_packets_after - rx_packets_before)) / seconds ))
ip_out=$(( (tx_after - tx_before - 14 * (tx_packets_after - tx_packets_before)) / seconds ))
echo "host's wire: IP packets $ip_in B/s in, $ip_out B/s out; with Ethernet headers $ethernet_in B/s in," \
  "$ethernet_out B/s out; $(( (tx_packets_after - tx_packets_before) / seconds )) packets/s out"
[ "$ip_in" -le 5000 ] && [ "$ip_out" -le 5000 ] || fail "the host's IP packets took more than 5000 bytes/s one way"

# What a machine's preferences are after a match that ended well: the game writes them out in full.
cp "$work/host/game/Skirmora.prefs" "$work/prefs.after-match"

# One side killed 3 s into the first round: the other logs that it waits for the other player within 1 s
# of the kill, and ends within 11 s of it with a lost connection (status 4), the reason and the score so
# far in its log, its preferences intact.
disconnect() {
  local victim=$1 survivor=$2 survivor_pid victim_pid
  prepare host
  prepare guest
  start host A --host "$port" --pilot ace
  local host=$started
  wait_line host "Hosting" 30 || fail "the host did not start hosting"
  start guest B --join "$host_address:$port" --pilot ace
  local guest=$started
  if [ "$victim" = host ]; then victim_pid=$host survivor_pid=$guest; else victim_pid=$guest survivor_pid=$host; fi
  wait_line "$survivor" "Other pilot" 30 || fail "the match between the two did not start"
  sleep 3
  [ -n "$(values "$survivor" "Online match ended")" ] && fail "$survivor's match ended before the kill"
  kill -KILL "$victim_pid"
  local killed
  killed=$(now_ms)
  wait "$victim_pid" 2> /dev/null || true
  local waiting=-1
  while [ $(( $(now_ms) - killed )) -lt 12000 ]; do
    if grep -q "^Online:\s*waiting for the other player" "$work/$survivor"/game/Log*.log; then
      waiting=$(( $(now_ms) - killed ))
      break
    fi
    sleep 0.02
  done
  wait_end "$survivor_pid" 30
  local ended=$(( $(now_ms) - killed )) reason
  reason=$(values "$survivor" "Online match ended")
  echo "$victim killed: $survivor logged waiting after $waiting ms, ended after $ended ms with status $status: $reason"
  [ "$waiting" -ge 0 ] || fail "$survivor never logged that it waits for the other player"
  # The line counts the silence from when the other sent its last packet (its arrival less half the
  # round trip): a frame, the log's write and this loop's poll fit within the second.
  [ "$waiting" -le 1000 ] || fail "$survivor logged waiting $waiting ms after the kill, more than 1000"
  [ "$status" -eq 4 ] || fail "$survivor ended with status $status, not 4 (connection lost)"
  [ "$ended" -le 11000 ] || fail "$survivor ended $ended ms after the kill, more than 11000"
  [ -n "$reason" ] || fail "$survivor logged no reason for the match's end"
  local score
  score=$(values "$survivor" "Score so far")
  echo "$survivor's score so far: $score"
  case $score in "rounds won 0 - 0 after 0 of 3 rounds; round 1 stood at "*) ;; *) fail "$survivor logged the score so far as '$score'" ;; esac
  cmp -s "$work/prefs.after-match" "$work/$survivor/game/Skirmora.prefs" ||
    fail "$survivor's preferences are not as after a match that ended well"
  # The killed side's are as they were before or as after a whole match, never a part of either.
  cmp -s "$work/$victim/prefs.before" "$work/$victim/game/Skirmora.prefs" ||
    cmp -s "$work/prefs.after-match" "$work/$victim/game/Skirmora.prefs" || fail "$victim's preferences are damaged"
}
disconnect guest host
disconnect host guest
echo "rig match test passed"
