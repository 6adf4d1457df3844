#!/usr/bin/python3
"""What a screen reader gets, through the real accessibility bus: the application runs under Xvfb
in a private D-Bus session with the AT-SPI bus of at-spi2-core, and this walks its tree the way
Orca does. Each screen it reaches by pressing buttons through their accessible actions; on each,
every control a person can operate is named and focusable, and nothing hidden is in the tree.

    dbus-run-session -- tests/tst_atspi.py BINARY

Exit status 0 when every check holds, 1 with the faults listed, 77 when the bus cannot be had
(no Xvfb, at-spi2-core or pyatspi on this machine).
"""
import os, shutil, subprocess, sys, tempfile, time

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


def finish(status):
    for p in reversed(children):
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
    shutil.rmtree(work, ignore_errors=True)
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
               pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app and app.name == "kindrel":
            return app
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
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
    f = frame()
    if not f:
        return None
    for node in walk(f):
        if node.getRole() == role and node.name == name and showing(node):
            return node
    return None


def press(name):
    button = wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, name))
    if not button:
        faults.append(f"no button {name!r} to press")
        return False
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
        role = node.getRole()
        is_showing = showing(node)
        if role == pyatspi.ROLE_ALERT:
            faults.append(f"{screen}: an alert {node.name!r} in the tree" + ("" if is_showing else ", hidden"))
        if is_showing and role == pyatspi.ROLE_LIST_ITEM and not node.name.strip():
            faults.append(f"{screen}: a list's row without a name")
        if not is_showing or role not in INTERACTIVE:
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


if not wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Read Bible"), timeout=60):
    print("tst_atspi: the application did not show its home screen on the bus")
    finish(1)

check_screen("home")
# Each screen by its button on the home screen, and back by its own; a screen has slid in
# whole when the one it covers has left the tree's showing part.
for button, landmark, back in [("Read Bible", "Previous chapter", "Home"), ("Settings", "Manage Bibles", "Back"),
                               ("My Notes", "Delete", "Back"), ("Books", "Back", "Back")]:
    if not press(button):
        continue
    if not wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, landmark) and not find(pyatspi.ROLE_PUSH_BUTTON, button)):
        faults.append(f"{button!r} did not lead to a screen with {landmark!r}")
        continue
    check_screen(button)
    if button == "Read Bible":
        check_chapter()
    press(back)
    if not wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Read Bible") and not find(pyatspi.ROLE_PUSH_BUTTON, landmark)):
        faults.append(f"{back!r} on {button!r} did not lead home")
        break

for fault in faults:
    print(fault)
print(f"tst_atspi: {len(faults)} fault(s)")
finish(1 if faults else 0)
