"""Zoom on a real display, seen through the window system and AT-SPI.

Run by zoom.sh, which starts the display, the buses and the program.
Usage: zoom.py PHASE PROGRAM_FOLDER AUDIO_FILE SCREENSHOT_DIR
  big    1920 × 1080: three steps up with the quiz sheet kept, a click at
         175 %, F11 to 200 %, Ctrl+Q
  kept   the size of the last run, Ctrl+Q
  small  1280 × 800, where 200 % does not fit
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import atspi_checks  # noqa: E402
from atspi_checks import fail, passed, pump, summary  # noqa: E402

phase, folder, audio_file, shots = sys.argv[1:5]
TITLE = "^かずっこ ver\\. 1\\.0$"


def wait_for(what, predicate, seconds=10.0):
    """A restart takes a moment: waits longer than the other tests do."""
    return atspi_checks.wait_for(what, predicate, seconds)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def window_geometry():
    """(id, x, y, width, height) of the visible main window, or None."""
    ids = xdotool("search", "--onlyvisible", "--name", TITLE).split()
    if len(ids) != 1:
        return None
    shell = dict(re.findall(r"(\w+)=(\d+)", xdotool("getwindowgeometry", "--shell", ids[0])))
    if "WIDTH" not in shell:
        return None
    return ids[0], int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def expected(percent):
    # Qt rounds the scaled size to whole pixels.
    return round(664 * percent / 100 + 1e-9), int(405 * percent / 100 + 0.5)


def wait_for_size(percent, why):
    want = expected(percent)
    geometry = wait_for(f"the window at {percent} % ({want[0]}x{want[1]}) {why}",
                        lambda: (g := window_geometry()) and abs(g[3] - want[0]) <= 1
                        and abs(g[4] - want[1]) <= 1 and g)
    subprocess.run(["xdotool", "windowfocus", "--sync", geometry[0]], check=False)
    pump(0.3)
    return geometry


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.15)


def click(x, y, percent):
    """Clicks at (x, y) of the window as drawn at 100 %, scaled to the zoom."""
    _, wx, wy, _, _ = window_geometry()
    f = percent / 100
    subprocess.run(["xdotool", "mousemove", str(wx + round(x * f)), str(wy + round(y * f))],
                   check=True)
    pump(0.1)
    subprocess.run(["xdotool", "click", "1"], check=True)
    pump(0.4)


def option():
    path = os.path.join(folder, "kazukko.ini")
    return open(path).read() if os.path.exists(path) else ""


def loud_bytes():
    if not os.path.exists(audio_file):
        return 0
    with open(audio_file, "rb") as f:
        return sum(1 for b in f.read() if b)


def the_window():
    """The program's frame on the accessibility bus; a new start registers anew."""
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is None or app.name != "kazukko":
                    continue
                for k in range(app.childCount):
                    w = app.getChildAtIndex(k)
                    if w is not None and w.getRoleName() == "frame" and \
                            w.getState().contains(pyatspi.STATE_SHOWING):
                        return w
            except Exception:  # a program that has just gone
                continue
        return None
    return wait_for("the window on the accessibility bus", find)


def find(root, role, name):
    def walk(obj):
        if obj.getRoleName() == role and obj.name == name:
            return obj
        if obj.getRoleName() == "table":
            return None
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None and (hit := walk(child)):
                return hit
        return None
    return wait_for(f"{role} {name!r}", lambda: walk(root))


def cells(window):
    table = find(window, "table", "くくの　もんだい").queryTable()
    return [[table.getAccessibleAt(r, c).name for c in range(1, 10)] for r in range(1, 10)]


if phase == "big":
    wait_for_size(100, "at the first start")
    window = the_window()
    key("ctrl+Tab", "ctrl+Tab", "Tab")
    grid = find(window, "table", "くくの　もんだい")
    wait_for("the grid focused", lambda: grid.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "type", "--delay", "60", "7"], check=True)
    key("Return", "Right")
    subprocess.run(["xdotool", "type", "--delay", "60", "99"], check=True)
    key("Return", "Tab", "space")  # こたえ: the given cells get their circles
    before = wait_for("circles after the check",
                      lambda: (c := cells(window)) and any("まる" in t for row in c for t in row) and c)
    if before[0][0] != "１×１　7" or before[0][1] != "２×１　99":
        fail(f"the typed cells read {before[0][0]!r} and {before[0][1]!r}")
    passed("typed two cells and checked the sheet at 100 %")

    wait_for_size(100, "before zooming")
    for percent in (125, 150, 175):
        key("ctrl+plus")
        wait_for_size(percent, "after Ctrl++")
        if f"zoom={percent}" not in option():
            fail(f"the option file does not keep {percent}: {option()!r}")
    passed("Ctrl++ three times: 830x506, 996x608, 1162x709, each kept in the option file")
    _, x, y, w, h = window_geometry()
    if abs(x - (1920 - w) // 2) > 1 or abs(y - (1080 - h) // 2) > 1:
        fail(f"the window at {x},{y} is not centred")
    passed("the window is centred on the screen")

    window = the_window()
    after = cells(window)
    if after != before:
        fail(f"the quiz sheet changed over the zoom:\n{before}\n{after}")
    if not find(window, "page tab", "もんだい").getState().contains(pyatspi.STATE_SELECTED):
        fail("the quiz page is no longer shown")
    passed("the quiz page is still shown, with every cell and circle as before")
    subprocess.run(["import", "-window", "root", os.path.join(shots, "zoom175-quiz.png")], check=True)

    click(25, 65, 175)  # the はじめ tab
    find(window, "page tab", "はじめ")
    wait_for("the table page", lambda: find(window, "page tab", "はじめ").getState()
             .contains(pyatspi.STATE_SELECTED))
    quiet = loud_bytes()
    click(485, 318, 175)  # 7×8, where it is drawn at 175 %
    wait_for("the voice of 7×8 at the output", lambda: loud_bytes() > quiet, 5)
    passed("a click on 7×8 at 175 % plays its voice")

    key("F11")
    wait_for_size(200, "after F11")
    subprocess.run(["import", "-window", "root", os.path.join(shots, "zoom200.png")], check=True)
    passed("F11 on 1920x1080 gives 200 %")
    key("ctrl+q")

elif phase == "kept":
    wait_for_size(200, "at the next start")
    passed("a new start keeps 200 %")
    key("ctrl+q")

elif phase == "small":
    wait_for_size(175, "at a start with 200 % kept but only 1280x800 to show it")
    passed("a kept 200 % that does not fit starts at 175 %")
    window = the_window()
    key("ctrl+plus")
    pump(1.5)
    _, _, _, w, h = window_geometry()
    if (w, h) != expected(175):
        fail(f"Ctrl++ past what fits changed the window to {w}x{h}")
    passed("Ctrl++ where 200 % does not fit leaves 175 %")
    key("ctrl+0")
    wait_for_size(100, "after Ctrl+0")
    if "zoom=100" not in option():
        fail(f"Ctrl+0 was not kept: {option()!r}")
    key("F11")
    wait_for_size(175, "after F11")
    passed("Ctrl+0 gives 100 %, F11 on 1280x800 gives 175 %")
    key("ctrl+q")
else:
    fail(f"no phase {phase}")
summary()
