"""Reads the running program through the accessibility bus (AT-SPI, with pyatspi), as a screen
reader reads it, and drives it with xdotool as a user would. Started by accessibility_bus.sh.

Usage: read_accessibility_bus.py PID HOME [TREE-DUMP]
The program was started in a removed folder: it shows its report first, then the window with HOME
as destination. TREE-DUMP, when given, gets the tree as it is after the run.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
HOME = sys.argv[2]
DUMP = sys.argv[3] if len(sys.argv) > 3 else ""

failures = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL: " + message)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False)


# ---- events, as a screen reader listens for them

events = []


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRoleName(), source.name, event.detail1))
    except Exception:  # the source may be gone already
        pass


pyatspi.Registry.registerEventListener(
    on_event,
    "object:state-changed:selected",
    "object:state-changed:focused",
    "object:property-change:accessible-name",
    "object:children-changed",
)


def pump(seconds=0.0):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, what, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        try:
            result = condition()
        except Exception:  # an object went away while it was read; read again
            result = None
        if result:
            return result
        time.sleep(0.1)
    fail("waited in vain for " + what)


def seen(kind, role, name, detail=None):
    return any(t.startswith(kind) and r == role and n == name and (detail is None or d == detail)
               for t, r, n, d in events)


# ---- the tree

def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for candidate in desktop:
        try:
            if candidate is not None and candidate.get_process_id() == PID:
                candidate.clearCache()
                return candidate
        except Exception:
            pass
    return None


def window(role, name_pattern):
    application = app()
    if not application:
        return None
    for child in application:
        if child is not None and child.getRoleName() == role and re.fullmatch(name_pattern, child.name):
            return child
    return None


def descendants(root):
    for child in root:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    found = [a for a in descendants(root) if a.getRoleName() == role and (name is None or a.name == name)]
    if len(found) != 1:
        fail("%d objects with role %r and name %r, expected one" % (len(found), role, name))
    return found[0]


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def labelled_by(acc):
    return [r.getTarget(0).name for r in acc.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def centre(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def click(acc):
    x, y = centre(acc)
    xdotool("mousemove", "--sync", str(x), str(y), "click", "1")


def dump(acc, out, depth=0):
    marks = sorted(states(acc) & {"selected", "checked", "checkable", "focused"})
    line = "%s%s %r" % ("  " * depth, acc.getRoleName(), acc.name)
    if acc.description:
        line += " - %s" % acc.description
    if labelled_by(acc):
        line += " [labelled by %r]" % labelled_by(acc)[0]
    if marks:
        line += " (%s)" % ", ".join(marks)
    out.write(line + "\n")
    for child in acc:
        if child is not None:
            dump(child, out, depth + 1)


# 1. The report of the removed start folder is an alert that reads its message.
alert = wait_for(lambda: window("alert", "Paneweaver"), "the report of the removed start folder")
messages = [label.name for label in descendants(alert) if label.getRoleName() == "label"]
check(any(m.startswith("I/O error 2.") for m in messages), "the report reads %r" % messages)
check(find(alert, "push button", "OK") is not None, "the report has its OK button")
report = subprocess.run(["xdotool", "search", "--name", "^Paneweaver$"], capture_output=True, text=True).stdout.split()
if report:
    xdotool("windowfocus", "--sync", report[0], "key", "Return")

# 2. The window: every control with its role, name, description and label.
frame = wait_for(lambda: window("frame", r"Paneweaver v[0-9.]+"), "the main window")
wid = subprocess.run(["xdotool", "search", "--sync", "--name", r"^Paneweaver v[0-9.]+$"],
                     capture_output=True, text=True).stdout.split()[0]
xdotool("windowfocus", "--sync", wid)
combos = [a for a in descendants(frame) if a.getRoleName() == "combo box"]
check(len(combos) == 3, "three drop-downs: %r" % [c.name for c in combos])
volume = [c for c in combos if labelled_by(c) == ["Destination volume:"]][0]
controls = [
    # role, name, described, labelled by
    ("panel", frame.name, False, None),
    ("push button", "System menu", False, None),
    ("push button", "Minimise", False, None),
    ("push button", "Maximise", False, None),
    ("push button", "Close", False, None),
    ("page tab list", "Tab row", False, None),
    ("text", "Tab name", True, None),
    ("push button", "Add", True, None),
    ("push button", "Remove", True, None),
    ("push button", "Clear", True, None),
    ("list", "Tabs", True, None),
    ("text", "Title:", True, "Title:"),
    ("label", "Height: 308", False, None),
    ("label", "Width: 485", False, None),
    ("push button", "Generate!", True, None),
    ("push button", "Help", True, None),
    ("combo box", volume.name, True, "Destination volume:"),
    ("list", "Destination folder", True, None),
    ("status bar", "", False, None),
    ("combo box", "Classic", True, "Page form:"),
    ("push button", "Site", True, None),
    ("combo box", "Standard", True, "Colour scheme:"),
]
for role, name, described, label in controls:
    acc = find(frame, role, name)
    check(bool(acc.description) == described, "%s %r: description %r" % (role, name, acc.description))
    check(labelled_by(acc) == ([label] if label else []), "%s %r: labelled by %r" % (role, name, labelled_by(acc)))
check(volume.name != "", "the drop-down shows its volume")

# The title bar: the system menu's entries as menu items, the caption buttons as buttons.
title_bar = frame[0]
check(title_bar.getRoleName() == "panel" and title_bar.name == frame.name, "the frame begins with the title bar")
check([c.name for c in title_bar] == ["System menu", "Minimise", "Maximise", "Close"],
      "the title bar holds %r" % [c.name for c in title_bar])
system_menu = title_bar[0][0]
entries = [c.name for c in system_menu if c.getRoleName() == "menu item"]
check(entries == ["Open site...", "Modern pages", "Colours", "Restore", "Minimise", "Maximise", "Close"],
      "the system menu holds %r" % entries)
modern = [c for c in system_menu if c.name == "Modern pages"][0]
check("checked" not in states(modern), "Modern pages: %r" % states(modern))

# 3. The page tabs after Add, rename and move.
tab_row = find(frame, "page tab list", "Tab row")


def page_tabs():
    frame.clearCache()
    return [(t.getRoleName(), t.name, t.getIndexInParent()) for t in tab_row]


for name in ["Home", "About us", "Contact"]:
    xdotool("type", "--delay", "20", name)
    xdotool("key", "Return")
wait_for(lambda: page_tabs() == [("page tab", "Home", 0), ("page tab", "About us", 1), ("page tab", "Contact", 2)],
         "three page tabs; there are %r" % page_tabs())
lefts = [t.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x for t in tab_row]
check(lefts == sorted(lefts), "the page tabs lie left to right: %r" % lefts)
check(seen("object:children-changed", "page tab list", "Tab row"), "the tab row said that it changed")

tab_list = find(frame, "list", "Tabs")
click(tab_list[1])
del events[:]
xdotool("key", "F2")
wait_for(lambda: any(t.startswith("object:state-changed:focused") and r == "text" and d == 1 for t, r, _, d in events),
         "the picked tab's editor")
xdotool("type", "--delay", "20", "Team")
xdotool("key", "Return")
wait_for(lambda: [n for _, n, _ in page_tabs()] == ["Home", "Team", "Contact"], "the renamed tab; %r" % page_tabs())
wait_for(lambda: seen("object:property-change:accessible-name", "page tab", "Team"), "the rename's event")

frame.clearCache()
click(tab_list[2])
xdotool("key", "alt+Up")
wait_for(lambda: [n for _, n, _ in page_tabs()] == ["Home", "Contact", "Team"], "the moved tab; %r" % page_tabs())

# 4. The selected state follows the selection, by the mouse and by the keyboard.
def selected():
    frame.clearCache()
    return [t.name for t in tab_row if "selected" in states(t)]


click(tab_row[1])
wait_for(lambda: selected() == ["Contact"], "Contact selected; selected are %r" % selected())
wait_for(lambda: seen("object:state-changed:selected", "page tab", "Contact", 1), "Contact's selected event")
xdotool("key", "Right")
wait_for(lambda: selected() == ["Team"], "Team selected; selected are %r" % selected())
wait_for(lambda: seen("object:state-changed:focused", "page tab", "Team", 1), "the focus on Team")

# 5. The status text after a run is the status bar's name and text, and is announced.
del events[:]
click(find(frame, "push button", "Generate!"))
wait_for(lambda: os.path.exists(os.path.join(HOME, "windowbottom.gif")), "the page set in " + HOME)
status_bar = find(frame, "status bar")
message = wait_for(lambda: status_bar.name, "the status text")
check(message.startswith("16 files written to " + HOME), "the status bar says %r" % message)
check(text_of(status_bar) == message, "the status bar's text is %r" % text_of(status_bar))
wait_for(lambda: seen("object:property-change:accessible-name", "status bar", message), "the announcement")

if DUMP:
    with open(DUMP, "w") as out:
        dump(app(), out)

# The status bar is the Tab stop after the tab list while it holds a message.
click(tab_list[0])
xdotool("key", "Tab")
wait_for(lambda: seen("object:state-changed:focused", "status bar", message, 1), "the focus on the status bar")

# 6. The system menu opens from the keyboard with its first entry active: Alt+Space, and the
# Menu key on a control without a menu of its own.
for keys, where in [(["alt+space"], "Alt+Space"), (["Tab", "Menu"], "the Menu key on the tab control")]:
    del events[:]
    for key in keys:
        xdotool("key", key)
    wait_for(lambda: seen("object:state-changed:focused", "menu item", "Open site...", 1),
             "the system menu's first entry, by " + where)
    xdotool("key", "Escape")
    wait_for(lambda: not any("showing" in states(m) for m in descendants(frame) if m.getRoleName() == "popup menu"),
             "the system menu closed")

# Modern pages, checked from the menu, is checked. Each key waits for what it makes heard, as a
# user listening does: with a screen reader on, Qt hands every key to the bus first, and keys
# sent in one burst can pass each other there.
del events[:]
xdotool("key", "alt+space")
wait_for(lambda: seen("object:state-changed:focused", "menu item", "Open site...", 1), "the system menu")
xdotool("key", "Down")
wait_for(lambda: seen("object:state-changed:focused", "menu item", "Modern pages", 1), "Modern pages focused")
xdotool("key", "Return")
wait_for(lambda: "checked" in states(modern), "Modern pages checked")

# 7. The help text is readable.
click(find(frame, "push button", "Help"))
help_window = wait_for(lambda: window("dialog", "Help"), "the help window")
help_text = find(help_window, "text", "Help text")
check(text_of(help_text).startswith("Paneweaver v"), "the help text reads %r" % text_of(help_text)[:40])

sys.exit(1 if failures else 0)
