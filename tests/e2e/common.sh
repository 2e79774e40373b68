# Shared by the end-to-end scripts: run inside a virtual X server (E2E_SCREEN, 1024x700
# unless set), with a fresh HOME whose settings place the window at 0,0 over the whole
# screen (none at all with E2E_NO_SETTINGS=1), and helpers for real pointer events.
# Source it with the script's own arguments:
#   source "$(dirname "$0")/common.sh" "$@"   (sets app, shot, out, home, settings)
set -euo pipefail
app=$1 shot=$2 out=$3
mkdir -p "$out"

if [[ -z "${GLIMMER_E2E_INSIDE:-}" ]]; then
    export GLIMMER_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 ${E2E_SCREEN:-1024x700}x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
export QT_QPA_PLATFORM=xcb
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
unset WAYLAND_DISPLAY
settings=$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json
if [[ -z "${E2E_NO_SETTINGS:-}" ]]; then
    mkdir -p "$(dirname "$settings")"
    echo '{"top": 0, "left": 0, "width": 1024, "height": 700}' > "$settings"
fi

# Waits until the program's window is on screen and has painted.
wait_window() { timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck >/dev/null; sleep 0.7; }
# click <x> <y> [button]: move there (so hover handlers run), then click.
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousemove "$(( $1 + 1 ))" "$2" click "${3:-1}"; sleep 0.6; }
# Waits for the program to end by itself.
wait_exit() { timeout 10 tail --pid="$1" -f /dev/null || { echo "$2"; kill "$1"; exit 1; }; wait "$1"; }
