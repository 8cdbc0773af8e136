"""A screen reader's view of the running program, through AT-SPI.

Finds every control by role and name, then does every function by keyboard
alone (keys sent with xdotool) and reads back what a screen reader would be
told. Run by a11y.sh, which starts the buses, the display and the program.
Usage: client.py PROGRAM_FOLDER AUDIO_FILE OPENED_FILE
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi_checks import fail, passed, pump, summary, wait_for  # noqa: E402

folder, audio_file, opened_file = sys.argv[1:4]
events = []


def on_event(event):
    try:
        name = event.source.name if event.source else ""
        role = event.source.getRoleName() if event.source else ""
    except Exception:  # the object may be gone already
        name, role = "", ""
    events.append((event.type, role, name, event.detail1))


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    pump(0.2)


def find_app():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "kazukko":
                return app
        time.sleep(0.1)
    fail("the program never showed up on the accessibility bus")


def everything(root):
    found = []

    def walk(obj):
        found.append(obj)
        if obj.getRoleName() == "table" or obj.name == "くくの　もんだい":
            return  # its cells are read through the table
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                walk(child)

    walk(root)
    return found


def find(root, role, name):
    for obj in everything(root):
        if obj.getRoleName() == role and obj.name == name:
            return obj
    fail(f"no {role} named {name!r}")


def has(obj, state):
    return obj.getState().contains(state)


def focused(root):
    for obj in everything(root):
        if has(obj, pyatspi.STATE_FOCUSED) and obj.getRoleName() != "page tab list":
            return obj
    return None


def loud_bytes():
    with open(audio_file, "rb") as f:
        return sum(1 for b in f.read() if b)


def option():
    path = os.path.join(folder, "kazukko.ini")
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


pyatspi.Registry.registerEventListener(
    on_event, "focus:", "object:state-changed:showing", "object:property-change:accessible-name"
)
app = find_app()

# Every control by role and name.
# The caption "かずっこ ver. 1.0", heard without its period.
window = find(app, "frame", "かずっこ　バージョン　1　てん　0")
for role, name in [
    ("push button", "おわる"),
    ("check box", "こうかおん　あり"),
    ("check box", "こうかおん　なし"),
    ("push button", "かずっこ　について"),
    ("push button", "ヘルプ"),
    ("page tab list", "はじめ"),
    ("page tab", "はじめ"),
    ("page tab", "れんしゅう"),
    ("page tab", "もんだい"),
    ("push button", "7×8= 56"),
    ("push button", "9×8="),
    ("text", "こたえとせつめい"),
    ("push button", "こたえ"),
    ("push button", "くりかえす"),
]:
    find(window, role, name)
passed("every control found by role and name")
if not has(find(window, "page tab", "はじめ"), pyatspi.STATE_SELECTED):
    fail("the shown page's tab is not selected")
if not has(find(window, "check box", "こうかおん　なし"), pyatspi.STATE_CHECKED):
    fail("the sound-off button does not report that it is down")
passed("the selected tab and the pressed sound button are reported")

# The table page by keyboard: Tab to the facts, arrows to 7×8, Space plays it.
def focus_window():
    # Xvfb has no window manager to hand the focus back after a dialog.
    subprocess.run(["xdotool", "search", "--name", "^かずっこ ver\\. 1\\.0$", "windowfocus", "--sync"],
                   check=False)
    pump(0.3)


focus_window()
key("Tab")
fact = wait_for("a fact with the focus", lambda: focused(window))
if fact.name != "1×1=  1" or fact.description != "いち　いちが　いち":
    fail(f"Tab gave the focus to {fact.getRoleName()} {fact.name!r}")
key(*["Right"] * 6, *["Down"] * 7)
fact = wait_for("7×8 focused", lambda: (f := focused(window)) and f.name == "7×8= 56" and f)
if fact.description != "しち　は　ごじゅうろく":
    fail(f"the focused fact reads {fact.description!r}")
if not any(e[0].startswith("focus") and e[2] == "7×8= 56" for e in events):
    fail("no focus event for 7×8")
passed("arrows move the focus from fact to fact, with caption and reading")
time.sleep(0.5)
before = loud_bytes()
key("space")
wait_for("the voice of 7×8 at the output", lambda: loud_bytes() > before, 5)
passed("Space plays the focused fact's voice")

# The practice page: Ctrl+Tab, Tab to the questions, move to 9×8, Enter.
key("ctrl+Tab")
wait_for("the practice tab selected",
         lambda: has(find(window, "page tab", "れんしゅう"), pyatspi.STATE_SELECTED))
answer = find(window, "text", "こたえとせつめい")
wait_for("the answer box focused", lambda: has(answer, pyatspi.STATE_FOCUSED))
key("Tab")
wait_for("a question focused", lambda: (f := focused(window)) and f.name == "1×1=" and f)
key("End", *["Down"] * 7)
wait_for("9×8 focused", lambda: (f := focused(window)) and f.name == "9×8=" and f)
events.clear()
key("Return")
line = "9×8= 72 ( く　は　ななじゅうに )"
text = answer.queryText()
wait_for("the line in the answer box", lambda: text.getText(0, -1) == line)
# Heard without the brackets a synthesizer would read out as カッコ.
heard = "9×8= 72　く　は　ななじゅうに"
wait_for("the line announced",
         lambda: any(e[1] == "notification" and e[2] == heard for e in events))
passed("Enter writes the practice line, which is announced in words")

# The quiz page: the grid reads its cells with their factors.
key("ctrl+Tab")
# The grid: a table by its interface, not by its role, so that Up and Down
# read one cell, not the whole row.
grid = next((o for o in everything(window) if o.name == "くくの　もんだい"), None)
if grid is None or "Table" not in pyatspi.listInterfaces(grid) or grid.getRoleName() == "table":
    fail(f"the grid is {grid and grid.getRoleName()}: it should be a table by interface only")
wait_for("the grid focused", lambda: has(grid, pyatspi.STATE_FOCUSED))
table = grid.queryTable()
if (table.getColumnDescription(3), table.getRowDescription(4)) != ("3", "4"):
    fail(f"cell (3, 4) has headers {table.getColumnDescription(3)!r}, {table.getRowDescription(4)!r}")
if table.getAccessibleAt(0, 3).name != "3" or table.getAccessibleAt(4, 0).name != "4":
    fail("the header cells do not show the factors")
passed("grid cells come with the factors of their column and row")

# Type a wrong answer into the current cell (1, 1); while the editor is open
# the focused cell reads what is typed.
events.clear()
type_text("7")
wait_for("the open editor's text as the cell's",
         lambda: table.getAccessibleAt(1, 1).name == "１×１　7")
wait_for("the cell announced as focused",
         lambda: any(e[0].startswith("focus") and e[1] == "table cell" for e in events))
key("Return")  # closes the editor
passed("the open editor is read as the focused cell's text")
events.clear()
key("Tab", "space")  # こたえ
result = wait_for(
    "the check result announced",
    lambda: next((e[2] for e in events if e[1] == "notification" and "マス" in e[2]), None))
if not result.startswith("まるが　ない　マスは　"):
    fail(f"the result says {result!r}")
passed(f"the check result is announced: {result}")

# The toolbar by its keys, and by an accessibility action.
key("F7")
wait_for("effect=1 after F7", lambda: "effect=1" in option())
if not has(find(window, "check box", "こうかおん　あり"), pyatspi.STATE_CHECKED):
    fail("F7 did not put the sound-on button down")
key("F8")
wait_for("effect=0 after F8", lambda: "effect=0" in option())
on = find(window, "check box", "こうかおん　あり")
action = on.queryAction()
action.doAction(0)
wait_for("effect=1 after an accessibility action", lambda: "effect=1" in option())
passed("the sound buttons switch by key and by action, and the option is written")

key("F9")
about = wait_for("the About box", lambda: next(
    (w for w in everything(app) if w.getRoleName() in ("dialog", "frame") and w.name == "バージョンじょうほう"), None))
key("Return")
wait_for("the About box closed", lambda: not has(about, pyatspi.STATE_SHOWING))
focus_window()
key("F1")
wait_for("the help opened", lambda: os.path.exists(opened_file) and "help/index.html" in open(opened_file).read())
passed("About opens and closes, help opens, by keyboard")

focus_window()
key("ctrl+q")
summary()
