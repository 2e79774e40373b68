#!/usr/bin/env bash
# Installs what is missing, builds Glimmerdeck and starts it: scripts/run.sh [file]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" --target glimmerdeck
exec "$top/build/src/app/glimmerdeck" "$@"
