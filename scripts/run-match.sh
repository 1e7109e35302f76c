#!/usr/bin/env bash
# The sample match: installs what is missing, builds the programs, runs the dedicated server on the arena with
# two scripted clients for about 20 seconds of match, and prints a summary of what it produced.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)" --target KestovarServer KestovarClient
bin=build/release/Source/Programs
run=$(mktemp -d "${TMPDIR:-/tmp}/kestovar-match-XXXXXX")
saved="$PWD/Saved"
mkdir -p "$saved"

cat >"$run/ann.txt" <<'SCRIPT'
# Ann faces Bob from her start: four hits kill him, then she runs and jumps.
0.5 press Fire
0.6 release Fire
0.8 press Fire
0.9 release Fire
1.1 press Fire
1.2 release Fire
1.4 press Fire
1.5 release Fire
2.0 axis MoveForward 1
2.5 press Jump
2.9 release Jump
5.0 axis MoveForward 0
5.5 axis MoveRight 1
8.0 axis MoveRight 0
SCRIPT
cat >"$run/bob.txt" <<'SCRIPT'
3.0 axis MoveRight -1
6.0 axis MoveRight 0
7.0 press Jump
7.4 release Jump
SCRIPT

"$bin/KestovarServer" Arena -port=0 -runtime=24 -saveddir="$saved" >"$run/server.out" 2>"$run/server.err" &
server=$!
port=""
for _ in $(seq 1 200); do
  port=$(grep -o 'port [0-9]*' "$run/server.out" 2>/dev/null | head -1 | cut -d' ' -f2 || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start:"; cat "$run/server.err"; kill "$server" 2>/dev/null; exit 1; }
"$bin/Kestovar" "127.0.0.1:$port" -name=Ann -script="$run/ann.txt" -runtime=40 -saveddir="$saved/Ann" \
  </dev/null >"$run/ann.out" 2>"$run/ann.err" &
ann=$!
"$bin/Kestovar" "127.0.0.1:$port" -name=Bob -script="$run/bob.txt" -runtime=40 -saveddir="$saved/Bob" \
  </dev/null >"$run/bob.out" 2>"$run/bob.err" &
bob=$!
status=0
wait "$server" || status=$?
wait "$ann" || status=$?
wait "$bob" || status=$?

echo "== server"
cat "$run/server.out"
echo "== players joined: $(grep -c '^Join: ' "$run/server.out" || true)"
telemetry=$(ls -t "$saved"/Telemetry-Arena-*.log 2>/dev/null | head -1 || true)
if [ -n "$telemetry" ]; then
  echo "== telemetry log $telemetry, records per kind:"
  cut -d';' -f4 "$telemetry" | sort | uniq -c
else
  echo "== no telemetry log"
fi
replay=$(ls -t "$saved"/Demos/*.kvreplay 2>/dev/null | head -1 || true)
if [ -n "$replay" ]; then
  # The store escapes characters outside letters, digits, "-", "_" and "." as "%" and four hex digits.
  file=$(basename "$replay" .kvreplay)
  name=""
  rest=$file
  while [[ $rest =~ ^([^%]*)%([0-9A-F]{4})(.*)$ ]]; do
    name+="${BASH_REMATCH[1]}$(printf "\\u${BASH_REMATCH[2]}")"
    rest=${BASH_REMATCH[3]}
  done
  name+=$rest
  echo "== replay $name ($replay), $(stat -c %s "$replay") bytes"
else
  echo "== no replay was recorded"
fi
echo "== program output and logs: $run"
exit "$status"
