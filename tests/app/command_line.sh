#!/usr/bin/env bash
# The real program answers the command line as a Qt program does, without a display:
#   command_line.sh <glimmerdeck>
set -euo pipefail
app=$1
unset DISPLAY WAYLAND_DISPLAY
out=$("$app" --help)
grep -q '^Usage: .*glimmerdeck \[options\] \[file\]$' <<<"$out" || { echo "bad --help: $out"; exit 1; }
grep -q -- '--version' <<<"$out"
"$app" --help-all | grep -q -- '--platform <'
[[ $("$app" --version) =~ ^Glimmerdeck\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "bad --version"; exit 1; }
set +e
err=$("$app" --no-such-option 2>&1 >/dev/null); rc=$?
set -e
[[ $rc -eq 1 && $err == "glimmerdeck: Unknown option 'no-such-option'." ]] || { echo "bad error ($rc): $err"; exit 1; }
echo "command line: ok"
