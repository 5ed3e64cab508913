#!/usr/bin/env bash
# Builds the peer dialogs (bench/peers: Qt 5 and GTK 3, whose development
# packages are installed here when missing, not with the project's own) and
# runs them beside bench_tabdlg, interleaved, GTK on an Xvfb display of its
# own; prints the ratios.
#   scripts/bench-peers.sh [BUILD] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
peers_build="$build/peers"

scripts/install-deps.sh qtbase5-dev libgtk-3-dev

cmake -S bench/peers -B "$peers_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$peers_build"

# Xvfb picks a free display and writes its number to the descriptor given.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$displayfile" 2> /dev/null &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 50); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$displayfile")"

python3 bench/peers/run.py "$build" "$peers_build" "$rounds"
