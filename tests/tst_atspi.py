#!/usr/bin/python3
"""What a screen reader gets, through the real accessibility bus: the application runs under Xvfb
in a private D-Bus session with the AT-SPI bus of at-spi2-core, and this walks its tree the way
Orca does. Every screen it reaches by pressing buttons through their accessible actions; on each,
every control a person can operate is named and focusable, and nothing hidden is in the tree.
The chapter is read and a verse selected by its press action; a note is added to it, typed
through the bus and saved, as a blind user would; a reference in the notes panel is pressed as a
link; the sliders give their range and value.

    dbus-run-session -- tests/tst_atspi.py BINARY

Exit status 0 when every check holds, 1 with the faults listed, 77 when the bus cannot be had
(no Xvfb, at-spi2-core or pyatspi on this machine).
"""
import atexit, os, shutil, subprocess, sys, tempfile, time

SKIP = 77
binary = sys.argv[1]
if not shutil.which("Xvfb") or not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
    print("tst_atspi: needs Xvfb and at-spi2-core")
    sys.exit(SKIP)
try:
    import importlib.util
    if importlib.util.find_spec("pyatspi") is None:
        raise ImportError
except ImportError:
    print("tst_atspi: needs python3-pyatspi")
    sys.exit(SKIP)

work = tempfile.mkdtemp()
children = []


def start(command, **kwargs):
    p = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
    children.append(p)
    return p


def wait_for(what, timeout=20.0):
    """Polls `what` until it gives something, in short steps; None when the time is up."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = what()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.05)
    return None


def end_children():
    while children:
        p = children.pop()
        if p.poll() is not None:
            continue
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
    shutil.rmtree(work, ignore_errors=True)


# A check that fails with an exception must not leave its X server and application behind.
atexit.register(end_children)


def finish(status):
    end_children()
    sys.exit(status)


# A private X server: it names its display on the descriptor it is given.
read_end, write_end = os.pipe()
start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "720x1280x24", "-nolisten", "tcp"], pass_fds=[write_end])
os.close(write_end)
display = os.read(read_end, 16).decode().strip()
os.close(read_end)
if not display:
    print("tst_atspi: Xvfb gave no display")
    finish(SKIP)
env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
os.environ.update(DISPLAY=env["DISPLAY"])
start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
bus_up = wait_for(lambda: subprocess.run(
    ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
    capture_output=True).returncode == 0)
if not bus_up:
    print("tst_atspi: the accessibility bus did not start")
    finish(SKIP)
import pyatspi  # only now: it looks for the bus as it loads
start([binary, "--data-dir", os.path.join(work, "data"), "--home-dir", os.path.join(work, "home")], env=env)

faults = []

INTERACTIVE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER,
               pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST, pyatspi.ROLE_LINK}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app and app.name == "kindrel":
            return app
    return None


def walk(node):
    """The node and all below it; a part that goes while it is walked (a screen sliding out) is
    passed by."""
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def extents(node):
    try:
        return node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    except NotImplementedError:
        return None


def frame():
    app = application()
    return app.getChildAtIndex(0) if app and app.childCount else None


def find(role, name):
    """The shown node of that role (or any of a set of roles) and name."""
    f = frame()
    if not f:
        return None
    roles = role if isinstance(role, (set, frozenset)) else {role}
    for node in walk(f):
        try:
            if node.getRole() in roles and node.name == name and showing(node):
                return node
        except Exception:
            continue
    return None


def first_row(list_name):
    """The first row of the shown list of that name."""
    found = find(pyatspi.ROLE_LIST, list_name)
    return found.getChildAtIndex(0) if found and found.childCount else None


def press(name, role=pyatspi.ROLE_PUSH_BUTTON):
    if role == "first row of":
        row = wait_for(lambda: first_row(name))
        if not row:
            faults.append(f"no row in the list {name!r} to press")
            return False
        return press_node(row, f"the first row of {name!r}")
    button = wait_for(lambda: find(role, name))
    if not button:
        faults.append(f"no control {name!r} to press")
        return False
    return press_node(button, name)


def press_node(button, name):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        faults.append(f"{name!r} has no press action, only {names}")
        return False
    action.doAction(names.index("Press"))
    return True


def check_screen(screen):
    """Every control shown is named and focusable; nothing shown lies outside the window; no
    alert is in the tree while it has nothing to say."""
    f = frame()
    width, height = f.queryComponent().getSize()
    controls = 0
    for node in walk(f):
        try:
            role = node.getRole()
            is_showing = showing(node)
        except Exception:
            continue
        if role == pyatspi.ROLE_ALERT:
            faults.append(f"{screen}: an alert {node.name!r} in the tree" + ("" if is_showing else ", hidden"))
        if is_showing and role == pyatspi.ROLE_LIST_ITEM and not node.name.strip():
            faults.append(f"{screen}: a list's row without a name")
        if not is_showing or role not in INTERACTIVE:
            continue
        # A list with no rows is passed by, as Tab passes it.
        if role == pyatspi.ROLE_LIST and node.childCount == 0:
            continue
        what = f"{screen}: {node.getRoleName()} {node.name!r}"
        box = extents(node)
        if box and (box.x >= width or box.y >= height or box.x + box.width <= 0 or box.y + box.height <= 0):
            faults.append(f"{what} is shown out of the window at {box.x},{box.y}")
            continue
        if not node.name.strip() or (len(node.name.strip()) == 1 and not node.name.strip().isalnum()):
            faults.append(f"{what} has no name that says what it does")
        if not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            faults.append(f"{what} is not focusable")
        controls += 1
    print(f"{screen}: {controls} controls")


def check_chapter():
    """The chapter is in the tree verse by verse, each named by its reference and text; a press
    on a verse selects it, as a tap does, and the highlighter bar comes up; a bookmark made
    then is in the verse's name."""
    verses = [n for n in walk(frame()) if n.getRole() == pyatspi.ROLE_PARAGRAPH and showing(n)]
    # The first start's sample note on it is said after the reference.
    first = next((n for n in verses if n.name.startswith("Genesis 1:1, with a note. ")), None)
    if not first:
        faults.append(f"the reader has no verse named 'Genesis 1:1, with a note. ...' among {[n.name[:30] for n in verses[:3]]}")
        return
    if "In the beginning" not in first.name:
        faults.append(f"Genesis 1:1 reads {first.name[:60]!r}")
    action = first.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        faults.append(f"Genesis 1:1 has no press action, only {names}")
        return
    action.doAction(names.index("Press"))
    if not wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Highlight red")):
        faults.append("pressing Genesis 1:1 did not bring up the highlighter bar")
        return
    # Bookmarked, the verse says so at once.
    press("Bookmark")
    if not wait_for(lambda: any(n.getRole() == pyatspi.ROLE_PARAGRAPH and n.name.startswith("Genesis 1:1, bookmarked, with a note. ")
                                for n in walk(frame()))):
        faults.append("Genesis 1:1 bookmarked does not say so")


def check_links():
    """The references in the notes panel's commentary are links on the bus, named by their words,
    and a press on one opens the reader at its place: Genesis 1:14 comes to the text's top."""
    # Below the panel's fold, as a screen reader's list of links still offers it.
    links = [n for n in walk(frame()) if n.getRole() == pyatspi.ROLE_LINK]
    link = next((n for n in links if n.name == "14-19"), None)
    if not link:
        faults.append(f"the notes panel has no link named '14-19' among {[n.name for n in links[:8]]}")
        return
    if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
        faults.append("the link '14-19' is not focusable")
    if not press_node(link, "the link '14-19'"):
        return

    def verse_on_top():
        for n in walk(frame()):
            if n.getRole() == pyatspi.ROLE_PARAGRAPH and n.name.startswith("Genesis 1:14") and showing(n):
                box = extents(n)
                return box and box.y < frame().queryComponent().getSize()[1] // 3
        return False
    if not wait_for(verse_on_top):
        faults.append("pressing the link '14-19' did not open the reader at Genesis 1:14")


def check_sliders(screen):
    """Each slider tells its range and value, and its increase action steps it."""
    sliders = [n for n in walk(frame()) if n.getRole() == pyatspi.ROLE_SLIDER and showing(n)]
    if not sliders:
        faults.append(f"{screen}: no slider")
    for node in sliders:
        value = node.queryValue()
        low, high, now, step = value.minimumValue, value.maximumValue, value.currentValue, value.minimumIncrement
        if not (low < high and low <= now <= high and step > 0):
            faults.append(f"{screen}: slider {node.name!r} tells {low}..{high}, value {now}, step {step}")
            continue
        if now >= high:
            continue
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Increase" not in names:
            faults.append(f"{screen}: slider {node.name!r} has no increase action, only {names}")
            continue
        action.doAction(names.index("Increase"))
        if not wait_for(lambda: abs(node.queryValue().currentValue - (now + step)) < 1e-6, timeout=5):
            faults.append(f"{screen}: slider {node.name!r} went from {now} to {node.queryValue().currentValue}, not by {step}")


def type_into(node, text):
    """Types as a blind user does: the field takes the focus through the bus, the keys come
    from the keyboard (the bus's own key synthesis, into the window under the pointer: this X
    server has no window manager to give the window the keyboard)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + 2, box.y + 2, pyatspi.MOUSE_ABS)
    node.queryComponent().grabFocus()
    if not wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), timeout=5):
        faults.append(f"the field {node.name!r} did not take the focus")
    # The registry's key synthesis of a whole string now and then fails on a loaded machine
    # ("Keystring synthesis failure") and types nothing: tried again while the field is still
    # empty, then key by key, then (still keys into the focused field) by XTest directly.
    def typed():
        return wait_for(lambda: text in node.queryText().getText(0, -1), timeout=5)

    def untouched():
        return not node.queryText().getText(0, -1)

    for _ in range(3):
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        if typed():
            return True
        if not untouched():
            return False
    print("tst_atspi: the registry typed nothing as a string; typing key by key")
    for ch in text:
        pyatspi.Registry.generateKeyboardEvent(ord(ch), None, pyatspi.KEY_SYM)
    if typed():
        return True
    if untouched() and shutil.which("xdotool"):
        print("tst_atspi: the registry typed nothing key by key either; typing by XTest")
        subprocess.run(["xdotool", "type", "--delay", "20", text], env=env, timeout=60)
        return bool(typed())
    return False


def add_note():
    """With Genesis 1:1 selected: Add note, the note typed through the bus, saved."""
    if not press("Add note") or not wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Save")):
        faults.append("Add note did not open the note editor")
        return
    field = wait_for(lambda: find(TEXT_ROLES, "Note"))
    if not field:
        faults.append("the note editor has no field named 'Note'")
        return
    if not type_into(field, "Spoken through the bus"):
        faults.append(f"typing into the note gave {field.queryText().getText(0, -1)!r}")
        return
    press("Save")
    # The window answers a second start on its folder: the saved state as it stands.
    state = subprocess.run([binary, "--data-dir", os.path.join(work, "data"), "--dump-state"], capture_output=True,
                           text=True, timeout=60).stdout
    if "Spoken through the bus" not in state:
        faults.append("the note typed through the bus is not in the saved state")


TEXT_ROLES = frozenset({pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY})
ANY = None


def shown_now(role, name):
    return find(role, name) if role is not ANY else find_any(name)


def find_any(name):
    f = frame()
    for node in walk(f) if f else []:
        try:
            if node.name == name and showing(node) and node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                return node
        except Exception:
            continue
    return None


def go_home():
    for _ in range(6):
        if find(pyatspi.ROLE_PUSH_BUTTON, "Read Bible") and not find(pyatspi.ROLE_PUSH_BUTTON, "Back"):
            return True
        back = find(pyatspi.ROLE_PUSH_BUTTON, "Home") or find(pyatspi.ROLE_PUSH_BUTTON, "Back")
        if not back:
            break
        press_node(back, back.name)
        time.sleep(0.3)
    return wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Read Bible") and not find(pyatspi.ROLE_PUSH_BUTTON, "Back"))


BUTTON, LIST, ITEM = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM
READER = ("Read Bible", BUTTON, "Previous chapter")
# Each screen by the presses that lead to it from home, each press with what shows once it
# has led on: (what to press, the role and name of what shows then).
SCREENS = [
    ("reader", [READER]),
    ("reader's links", [READER]),
    ("books", [("Books", LIST, "Old Testament")]),
    ("chapters", [("Books", LIST, "Old Testament"), (("Genesis", ITEM), LIST, "Chapters")]),
    ("notes", [("My Notes", LIST, "Notes")]),
    ("note editor", [("My Notes", LIST, "Notes"), (("Notes", "first row of"), BUTTON, "Edit"),
                     ("Edit", BUTTON, "Save")]),
    ("settings", [("Settings", BUTTON, "Manage Bibles")]),
    ("manage bibles", [("Settings", BUTTON, "Manage Bibles"), ("Manage Bibles", LIST, "Bibles")]),
    ("about", [("About", ANY, "About")]),
    ("search", [("Menu", BUTTON, "Search"), ("Search", TEXT_ROLES, "Words to search for")]),
    ("export", [("Menu", BUTTON, "Export notes"), ("Export notes", BUTTON, "Notes as text")]),
    ("import", [("Menu", BUTTON, "Import notes"), ("Import notes", LIST, "Files")]),
    ("history", [READER, ("Menu", BUTTON, "History"), ("History", LIST, "History")]),
    ("bookmarks", [READER, ("Menu", BUTTON, "Bookmarks"), ("Bookmarks", LIST, "Bookmarks")]),
    ("reading plans", [READER, ("Menu", BUTTON, "Reading Plans"), ("Reading Plans", LIST, "Reading plans")]),
    ("plan", [READER, ("Menu", BUTTON, "Reading Plans"), ("Reading Plans", LIST, "Reading plans"),
              ("Open Plan", BUTTON, "Next day")]),
    ("plan import", [READER, ("Menu", BUTTON, "Reading Plans"), ("Reading Plans", LIST, "Reading plans"),
                     ("Menu", BUTTON, "Import Reading Plan"), ("Import Reading Plan", LIST, "Files")]),
]

if not wait_for(lambda: find(BUTTON, "Read Bible"), timeout=60):
    print("tst_atspi: the application did not show its home screen on the bus")
    finish(1)

check_screen("home")
for screen, route in SCREENS:
    reached = True
    for target, role, landmark in route:
        pressed = press(*target) if isinstance(target, tuple) else press(target)
        if not pressed or not wait_for(lambda: shown_now(role, landmark)):
            faults.append(f"{screen}: {target!r} did not lead to {landmark!r}")
            reached = False
            break
        # The screen it led from slides out of the tree's showing part.
        time.sleep(0.4)
    if reached:
        check_screen(screen)
        if screen == "reader":
            check_chapter()
            add_note()
        elif screen == "reader's links":
            check_links()
        elif screen == "settings":
            check_sliders(screen)
    if not go_home():
        faults.append(f"{screen}: Back and Home did not lead home")
        break

for fault in faults:
    print(fault)
print(f"tst_atspi: {len(faults)} fault(s)")
finish(1 if faults else 0)