"""Zoom in place on a real desktop, seen through the window system and AT-SPI.

Run by zoom.sh, which starts the display (two monitors side by side: a
1366x768 laptop at 0,0 and a 1920x1080 projector at 1366,0), openbox, the
buses and the program.
Usage: zoom.py PHASE WORK_FOLDER SCREENSHOT_DIR
  inplace  a first start: the quiz sheet, three steps up, a けんてい round
           zoomed at its third question, the grown-ups' view kept open, the
           window moved to the projector and zoomed there, F11, maximised by
           the title bar and a label clicked where it is drawn; through it
           all the same window, never unmapped
  kept     the next start: maximised as it was left; Ctrl+0 makes it 100 %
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

phase, work, shots = sys.argv[1:4]
folder = os.path.join(work, "app")
audio_file = os.path.join(work, "audio.raw")
TITLE = "^かずっこ ver\\. 1\\.0$"
LAPTOP = (0, 0, 1366, 768)
PROJECTOR = (1366, 0, 1920, 1080)


def wait_for(what, predicate, seconds=10.0):
    return atspi_checks.wait_for(what, predicate, seconds)


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout


def window_ids(title):
    return run("xdotool", "search", "--onlyvisible", "--name", title).split()


def client(wid):
    """(x, y, width, height, viewable) of a window's client area on the screen."""
    info = run("xwininfo", "-id", wid)
    values = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height|"
                             r"Map State):\s*(\S+)", info, re.M))
    if "Width" not in values:
        return None
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]), values["Map State"] == "IsViewable")


def frame(wid):
    """(x, y, width, height) of the window with the window manager's frame."""
    x, y, w, h, _ = client(wid)
    found = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", run("xprop", "-id", wid,
                                                                "_NET_FRAME_EXTENTS"))
    left, right, top, bottom = map(int, found.groups()) if found else (0, 0, 0, 0)
    return x - left, y - top, w + left + right, h + top + bottom


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def maximised(wid):
    return "MAXIMIZED_HORZ" in run("xprop", "-id", wid, "_NET_WM_STATE")


def expected(percent):
    return round(664 * percent / 100), round(405 * percent / 100)


def wait_for_size(wid, percent, why):
    want = expected(percent)
    return wait_for(f"the window at {percent} % ({want[0]}x{want[1]}) {why}",
                    lambda: (c := client(wid)) and c[2:4] == want and c)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.2)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    pump(0.1)


def focus(wid):
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False)
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
    pump(0.3)


def click_at(x, y, clicks=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=False)
    pump(0.1)
    subprocess.run(["xdotool", "click", "--repeat", str(clicks), "--delay", "80", "1"],
                   check=True)
    pump(0.4)


def option():
    path = os.path.join(folder, "kazukko.ini")
    return open(path).read() if os.path.exists(path) else ""


def loud_bytes():
    if not os.path.exists(audio_file):
        return 0
    with open(audio_file, "rb") as f:
        return sum(1 for b in f.read() if b)


def the_app():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.name == "kazukko":
                    return app
            except Exception:
                continue
        return None
    return wait_for("the program on the accessibility bus", find)


def walk(obj, test):
    try:
        if test(obj):
            return obj
        if obj.getRoleName() == "table" or obj.name == "くくの　もんだい":
            return None
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None and (hit := walk(child, test)):
                return hit
    except Exception:
        pass
    return None


def find(root, role, name):
    pattern = re.compile(name)
    return wait_for(f"{role} {name!r}", lambda: walk(
        root, lambda o: o.getRoleName() == role and pattern.fullmatch(o.name or "")
        and o.getState().contains(pyatspi.STATE_SHOWING)))


def press(obj):
    obj.queryAction().doAction(0)
    pump(0.3)


def through_the_gate(app):
    """おうちの　かた, and the gate's question answered."""
    press(find(app, "push button", "おうちの　かた"))
    gate = find(app, "label", r"\d+ かける \d+ は")
    a, b = map(int, re.findall(r"\d+", gate.name))
    type_text(str(a * b))
    key("Return")


def cells(root):
    table = find(root, "panel", "くくの　もんだい").queryTable()
    return [[table.getAccessibleAt(r, c).name for c in range(1, 10)] for r in range(1, 10)]


def digits(text):
    """'７×３＝' → [7, 3]."""
    return [int(c) for c in text.translate({0xFF10 + d: str(d) for d in range(10)}) if c.isdigit()]


class Watch:
    """xev on a window: every unmap or destroy of it is logged."""

    def __init__(self, wid):
        self.log = os.path.join(work, f"xev-{wid}.log")
        self.proc = subprocess.Popen(["xev", "-id", wid, "-event", "structure"],
                                     stdout=open(self.log, "w"), stderr=subprocess.DEVNULL)
        pump(0.3)

    def gone(self):
        text = open(self.log).read()
        return [e for e in ("UnmapNotify", "DestroyNotify") if e in text]

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def same_window(wid, watch, why):
    ids = window_ids(TITLE)
    if ids != [wid]:
        fail(f"{why}: the window is now {ids}, not {wid}")
    if watch.gone():
        fail(f"{why}: the window was {' and '.join(watch.gone())}")
    if not client(wid)[4]:
        fail(f"{why}: the window is not viewable")


if phase == "inplace":
    wid = wait_for("the window", lambda: (ids := window_ids(TITLE)) and len(ids) == 1 and ids[0])
    wait_for_size(wid, 100, "at the first start")
    watch = Watch(wid)
    app = the_app()
    focus(wid)

    # The quiz sheet, typed into and checked.
    key("ctrl+Tab", "ctrl+Tab", "Tab")
    grid = find(app, "panel", "くくの　もんだい")
    wait_for("the grid focused", lambda: grid.getState().contains(pyatspi.STATE_FOCUSED))
    type_text("7")
    key("Return", "Right")
    type_text("99")
    key("Return", "Tab", "space")
    before = wait_for("circles after the check",
                      lambda: (c := cells(app)) and any("まる" in t for row in c for t in row) and c)
    passed("typed two cells and checked the sheet at 100 %")

    for percent in (125, 150, 175):
        key("ctrl+plus")
        wait_for_size(wid, percent, "after Ctrl++")
        same_window(wid, watch, f"at {percent} %")
        if not inside(frame(wid), LAPTOP):
            fail(f"at {percent} % the window {frame(wid)} leaves the laptop's screen")
        if f"zoom={percent}" not in option():
            fail(f"the option file does not keep {percent}: {option()!r}")
    passed("Ctrl++ three times: 830x506, 996x608, 1162x709, the same window, "
           "always on the laptop's screen, each size kept")
    if cells(app) != before:
        fail(f"the quiz sheet changed over the zoom:\n{before}\n{cells(app)}")
    if not find(app, "page tab", "もんだい").getState().contains(pyatspi.STATE_SELECTED):
        fail("the quiz page is no longer shown")
    passed("the quiz page is still shown, with every cell and circle as before")
    subprocess.run(["import", "-window", "root", os.path.join(shots, "zoom175-quiz.png")],
                   check=True)
    key("ctrl+0")
    wait_for_size(wid, 100, "after Ctrl+0")

    # A けんてい round, zoomed at its third question.
    press(find(app, "page tab", "けんてい"))
    press(find(app, "push button", "１のだん"))
    for n in (1, 2):
        question = find(app, "label", "[１-９]×[１-９]＝")
        i, j = digits(question.name)
        if (i, j) != (1, n):
            fail(f"question {n} is {question.name}")
        type_text(str(i * j))
        key("Return", "Return")
    find(app, "label", "１×３＝")
    key("ctrl+plus")
    wait_for_size(wid, 125, "in a round")
    pump(1.0)
    find(app, "label", "１×３＝")
    type_text("3")
    key("Return", "Return")
    find(app, "label", "１×４＝")
    same_window(wid, watch, "in a round")
    passed("a round zoomed at its third question goes on from the third question")
    for n in range(4, 10):
        type_text(str(n))
        key("Return", "Return")
    press(find(app, "push button", "もどる"))

    # The grown-ups' view stays open.
    through_the_gate(app)
    view = wait_for("the grown-ups' view",
                    lambda: (ids := window_ids("おうちの")) and len(ids) == 1 and ids[0])
    view_watch = Watch(view)
    focus(wid)
    key("ctrl+plus")
    wait_for_size(wid, 150, "with the grown-ups' view open")
    pump(0.5)
    if window_ids("おうちの") != [view] or view_watch.gone() or not client(view)[4]:
        fail("the grown-ups' view did not stay open as it was")
    passed("the grown-ups' view stays open, the same window, across a step")
    view_watch.stop()

    # On the projector: the window stays there, and F11 fits the projector.
    focus(wid)
    subprocess.run(["xdotool", "windowmove", "--sync", wid, "1500", "100"], check=False)
    wait_for("the window on the projector", lambda: client(wid)[0] >= 1366)
    key("ctrl+plus")
    wait_for_size(wid, 175, "on the projector")
    if not inside(frame(wid), PROJECTOR):
        fail(f"at 175 % the window {frame(wid)} left the projector")
    key("F11")
    wait_for_size(wid, 200, "after F11 on the projector")
    if not inside(frame(wid), PROJECTOR):
        fail(f"at 200 % the window {frame(wid)} left the projector")
    same_window(wid, watch, "on the projector")
    passed("moved to the projector, the window stays on it; F11 gives 200 % there "
           "(175 % is the most on the laptop)")

    # What opens from the window opens on the projector, centred, not on
    # the laptop where a child would not see it.
    def centred_on_projector(what, wid_of):
        x, y, w, h = frame(wid_of)
        px, py, pw, ph = PROJECTOR
        if not inside((x, y, w, h), PROJECTOR) or abs(x + w // 2 - (px + pw // 2)) > 40:
            fail(f"{what} opened at {(x, y, w, h)}, not centred on the projector")
    key("F9")
    about = wait_for("the About box", lambda: (ids := window_ids("^バージョン情報$")) and ids[0])
    centred_on_projector("the About box", about)
    focus(about)
    key("Return")  # its keys as they were: Enter is OK, Escape does nothing
    wait_for("the About box closed by OK", lambda: not window_ids("^バージョン情報$"))
    focus(view)
    key("Escape")
    wait_for("the grown-ups' view closed", lambda: not window_ids("おうちの"))
    focus(wid)
    through_the_gate(app)
    view = wait_for("the grown-ups' view again",
                    lambda: (ids := window_ids("おうちの")) and len(ids) == 1 and ids[0])
    wait_for("the view shown", lambda: client(view)[4])
    centred_on_projector("the grown-ups' view", view)
    passed("the About box and the grown-ups' view open centred on the window's monitor")
    focus(view)
    key("Escape")
    wait_for("the grown-ups' view closed", lambda: not window_ids("おうちの"))
    focus(wid)
    subprocess.run(["import", "-window", "root", os.path.join(shots, "zoom200.png")], check=True)

    # Maximised by a double click on its title bar; a label is clicked
    # where it is drawn.
    fx, fy, fw, _ = frame(wid)
    click_at(fx + fw // 2, fy + 8, clicks=2)
    wait_for("the window maximised", lambda: maximised(wid) and client(wid)[2] >= 1900)
    press(find(app, "page tab", "はじめ"))
    pump(0.5)
    label = find(app, "push button", "7×8= 56")
    lx, ly, lw, lh = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if lw < 65 * 2.5:
        fail(f"the label is {lw} wide on a maximised window")
    shot = os.path.join(shots, "zoom-maximised.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    colour = run("convert", shot, "-format", f"%[hex:u.p{{{lx + lw // 2},{ly + lh // 4}}}]",
                 "info:").strip()
    if colour.upper() != "CCCC66":
        fail(f"at the label's place on screen the colour is {colour}, not 7's")
    quiet = loud_bytes()
    click_at(lx + lw // 2, ly + lh // 2)
    wait_for("the voice of 7×8 at the output", lambda: loud_bytes() > quiet, 5)
    same_window(wid, watch, "maximised")
    passed("maximised by the title bar: the content fills it, and a click on 7×8 "
           "where it is drawn plays its voice")
    wait_for("the maximised state kept", lambda: "maximized=1" in option(), 3)
    watch.stop()
    key("ctrl+q")

elif phase == "kept":
    wid = wait_for("the window", lambda: (ids := window_ids(TITLE)) and len(ids) == 1 and ids[0])
    wait_for("the window maximised as it was left",
             lambda: maximised(wid) and client(wid)[2] >= 1300)
    passed("a new start is maximised, as the window was left")
    watch = Watch(wid)
    focus(wid)
    key("ctrl+0")
    wait_for("the window at 100 %, not maximised",
             lambda: not maximised(wid) and client(wid)[2:4] == expected(100))
    same_window(wid, watch, "after Ctrl+0")
    if "maximized=0" not in option() or "zoom=100" not in option():
        fail(f"Ctrl+0 was not kept: {option()!r}")
    passed("Ctrl+0 from maximised gives 100 %, kept")
    watch.stop()
    key("ctrl+q")
else:
    fail(f"no phase {phase}")
summary()
