"""Reads the running program through AT-SPI, as a screen reader does: no control that can be
used is unnamed, the picture's zones are its children with their texts as names, and the
focus moving onto a zone (one Tab) is announced.
    atspi_names.py <expected zone names, in reading order...>"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_LINK, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_IMAGE, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SPIN_BUTTON,
}


def find_app():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "glimmerdeck" and app.childCount > 0:
                return app
        time.sleep(0.1)
    sys.exit("the program is not on the accessibility bus")


def walk(node, path, out, depth=0):
    if node is None or depth > 40:
        return
    try:
        states = node.getState()
        role = node.getRole()
        name = node.name
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    here = path + "/" + (node.getRoleName() or "?") + "[" + name + "]"
    out.append((here, role, name, node))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), here, out, depth + 1)


def main():
    expected_zones = sys.argv[1:]
    app = find_app()
    found = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), "", found)
    interactive = [f for f in found if f[1] in INTERACTIVE]
    unnamed = [f[0] for f in interactive if not f[2].strip()]
    assert len(interactive) > 15, [f[0] for f in interactive]
    assert not unnamed, "unnamed controls:\n" + "\n".join(unnamed)
    buttons = [f for f in interactive if f[1] == pyatspi.ROLE_PUSH_BUTTON]
    assert any(f[2] == "Back" for f in buttons), "the back hot spot is a named button"
    assert any(f[2] == "Edit HIM-file" for f in buttons), "but_work is named by its hint"

    pictures = [f for f in found if f[1] == pyatspi.ROLE_IMAGE and f[2].startswith("Picture ")]
    assert len(pictures) == 1, [f[0] for f in pictures]
    surface = pictures[0][3]
    zones = [surface.getChildAtIndex(i) for i in range(surface.childCount)]
    assert [z.name for z in zones] == expected_zones, [z.name for z in zones]
    assert all(z.getRole() == pyatspi.ROLE_LINK for z in zones)

    # One Tab from the picture: the first zone takes the focus, and that is announced.
    focused = []

    def on_event(event):
        if event.detail1 == 1 and event.source is not None:
            focused.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused")

    def press():
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        return False

    def stop():
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(500, press)
    GLib.timeout_add(3000, stop)
    pyatspi.Registry.start()
    assert expected_zones[0] in focused, focused
    assert zones[0].getState().contains(pyatspi.STATE_FOCUSED)
    print("%d controls named, %d zones listed, focus on a zone announced: ok" % (len(interactive), len(zones)))


main()
