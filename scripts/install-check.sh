#!/usr/bin/env bash
# A new user's road after the tests: install into a staging prefix, validate what the desktop
# reads (desktop entry, AppStream metainfo, MIME type, icons), start the installed program under
# a virtual X server with a picture and look at one pixel of it, then build the package and do
# the same with the program it holds.
#   scripts/install-check.sh [build-dir]   (default build-test/, as scripts/test.sh leaves it)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-test}" && pwd)
shot=$build/tests/e2e/xshot
[[ -x $shot ]] || { echo "no $shot: build with tests first (scripts/test.sh)" >&2; exit 1; }

if [[ -z "${GLIMMER_INSTALL_CHECK_INSIDE:-}" ]]; then
    export GLIMMER_INSTALL_CHECK_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x700x24" bash "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
id=org.example.glimmerdeck

echo "== install into $stage"
cmake --install "$build" --prefix "$stage" >/dev/null
for f in bin/glimmerdeck lib/glimmerdeck/glimmer_web.so lib/glimmerdeck/glimmer_print.so \
         lib/glimmerdeck/glimmer_htmlmap.so share/glimmerdeck/glim.jpg \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/doc/glimmerdeck/copyright; do
    [[ -f $stage/$f ]] || { echo "not installed: $f"; exit 1; }
done

echo "== validators"
desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
xmllint --noout "$stage/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256 512; do
    png=$stage/share/icons/hicolor/${size}x$size/apps/$id.png
    file "$png" | grep -q "PNG image data, $size x $size," || { echo "bad icon: $(file "$png")"; exit 1; }
done
update-mime-database "$stage/share/mime" >/dev/null 2>&1
grep -qx 'application/x-glimmerdeck-map:\*\.him' "$stage/share/mime/globs" || { echo "maps are no MIME type"; exit 1; }
echo "validators: ok"

home=$work/home
mkdir -p "$home/.config/Kestrova"
chmod 700 "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
python3 -c "import sys; sys.path.insert(0, '$top/tests/e2e'); from e2e_files import bmp; bmp('$work/red.bmp', 200, 150, (220, 20, 20))"
echo '<html><body style="background:#3366cc"></body></html>' > "$work/page.html"

# start <program> <file> <probe>: the program shows the file; the probe checks one pixel, and
# nothing it maps comes from the source or build tree.
start() {
    local program=$1 file=$2 probe=$3
    echo '{"top": 0, "left": 0, "width": 1024, "height": 700}' > "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json"
    (cd "$work" && exec "$program" "$file" >"$work/program.log" 2>&1) &
    local pid=$!
    trap 'cat "$work/program.log" >&2' ERR
    local win
    win=$(timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck | head -n 1)
    sleep "${4:-1}"
    # The desktop entry's StartupWMClass is the window's class.
    xprop -id "$win" WM_CLASS | grep -q '"Glimmerdeck"$' || { echo "window class: $(xprop -id "$win" WM_CLASS)"; exit 1; }
    "$shot" "$work/shot.png" "$probe" || { kill $pid; exit 1; }
    if grep -F -e "$top/" -e "$build/" "/proc/$pid/maps"; then
        echo "the installed program uses files of the source or build tree"; kill $pid; exit 1
    fi
    mapped=$(cat "/proc/$pid/maps")
    kill -TERM $pid
    wait $pid
}

echo "== the installed program"
# The picture is centred in the display area (the window less the side bar on the right).
start "$stage/bin/glimmerdeck" red.bmp 434,350=#dc1414
start "$stage/bin/glimmerdeck" page.html 434,350=#3366cc 3
grep -qF "$stage/lib/glimmerdeck/glimmer_web.so" <<<"$mapped" || { echo "the web module was not the installed one"; exit 1; }
# Printing and the import load their installed modules too (on a virtual X server of their own).
GLIMMER_E2E_MODULE_DIR="$stage/lib/glimmerdeck" bash "$top/tests/e2e/modules.sh" "$stage/bin/glimmerdeck" "$shot" "$work/modules"
echo "installed program: ok"

echo "== the package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/glimmerdeck_*.deb | head -n 1)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libjpeg62-turbo qt6-wayland libqt6svg6; do
    grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed"; exit 1; }
done
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
[[ -f $work/deb/usr/share/applications/$id.desktop && -f $work/deb/usr/share/glimmerdeck/glim.jpg ]]
start "$work/deb/usr/bin/glimmerdeck" red.bmp 434,350=#dc1414
# Whether it installs here: every dependency can be met from the distribution.
if [[ $(id -u) -eq 0 ]] || command -v apt-get >/dev/null; then
    apt-get install --simulate -qq "$deb" >/dev/null || { echo "the package cannot be installed here"; exit 1; }
fi
echo "package $(basename "$deb"): ok"
