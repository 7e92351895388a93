#!/usr/bin/env python3
"""Reads the main window as a screen reader does: through the desktop's accessibility bus (AT-SPI)
with pyatspi, from another process.

Run inside a session bus of its own (dbus-run-session). It starts a display (Xvfb), the accessibility
bus on it (at-spi-bus-launcher) and the program named on the command line, which shows the window on
the development service's demo account and writes a line "ready: <page class>" once its page is
drawn. Then it walks the program's accessible tree until the overview's known controls are there with
their names and roles, or a deadline passes. Then it has the program press keys (see
AccessibleWindow.cpp) and listens to what a reader hears: arrowing the sidebar announces each row it
reaches, focused and selected; a Rankings cell reached with the arrows is the focused node, with its
text; Shift+F10 on a search offers its menu.

Exit status: 0 when every check passed, 1 when one did not (with what was read), 77 when the machine
lacks the accessibility bus, pyatspi or Xvfb; under CI (CI=true) a missing piece fails.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import time

SKIPPED = 77
# Generous bounds for a loaded machine running an instrumented build; a run takes a few seconds.
READY_WITHIN = 90.0
TREE_WITHIN = 30.0
HEARD_WITHIN = 30.0
# How many rows the arrows walk down the sidebar.
SIDEBAR_STEPS = 3

FIGURE = r"~?[0-9][0-9,.]*[kMB]?"


def named(role, pattern):
    """A check for a showing node of the role whose whole name matches the pattern."""
    compiled = re.compile(pattern)
    return lambda nodes: [i for i, n in enumerate(nodes) if n.role == role and n.showing and compiled.fullmatch(n.name)]


def funnel_bar_then_chip(nodes):
    """The funnel's impressions bar, read with its figure, and after it the chip that leads on."""
    bars = named("push button", r"Impressions " + FIGURE)(nodes)
    chip = re.compile(r"Tap-through [0-9][0-9,.]*%")
    return [i for i in bars if i + 1 < len(nodes) and nodes[i + 1].role == "push button" and chip.fullmatch(nodes[i + 1].name)]


def do_this_next_row(nodes):
    """A row of the "Do this next" card: a named button below the card's title, inside the card."""
    found = []
    for i, title in enumerate(nodes):
        if title.name.casefold() != "do this next" or not title.showing:
            continue
        for node in nodes[i + 1:]:
            if node.depth <= title.depth - 2:
                break
            if node.role == "push button" and node.name and node.showing:
                found.append(i)
    return found


# What the overview must offer a screen reader: what it is, and how to find it among the nodes.
EXPECTED = [
    ("the account bar's settings button", named("push button", r"Settings")),
    ("the funnel's impressions bar with its figure, then the tap-through chip", funnel_bar_then_chip),
    ("a funnel segment of one app with its figure", named("push button", r".+: " + FIGURE)),
    ("a row of the \"Do this next\" card", do_this_next_row),
]


class Node:
    def __init__(self, depth, role, name, showing):
        self.depth, self.role, self.name, self.showing = depth, role, name, showing


def stop(message):
    """Ends the run when a piece of the machine is missing: a skip, or a failure under CI."""
    if os.environ.get("CI") == "true":
        print("FAIL: " + message, file=sys.stderr)
        sys.exit(1)
    print("SKIP: " + message)
    sys.exit(SKIPPED)


def find_launcher():
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.access(path, os.X_OK):
            return path
    return shutil.which("at-spi-bus-launcher")


def start_display():
    """Starts Xvfb on the first free display; returns the process and the display's name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([read_end], [], [], left)[0]:
            xvfb.kill()
            raise RuntimeError("Xvfb did not name its display")
        chunk = os.read(read_end, 64)
        if not chunk:
            raise RuntimeError("Xvfb ended before naming its display")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def wait_for_bus(deadline):
    """Waits until the accessibility bus answers on the session bus; returns its address."""
    from gi.repository import Gio, GLib

    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    while True:
        try:
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                      GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
            address = reply.unpack()[0]
            if address:
                return address
        except GLib.Error:
            pass
        if time.monotonic() > deadline:
            raise RuntimeError("the accessibility bus did not come up")
        time.sleep(0.05)


class Program:
    """The program under test: its lines of output, and the commands it is sent. While it waits for a
    line, the events the listeners asked for are delivered."""

    def __init__(self, process, pump):
        self.process, self.pump, self.seen = process, pump, b""

    def line(self, deadline, what):
        while b"\n" not in self.seen:
            left = deadline - time.monotonic()
            if self.process.poll() is not None:
                raise RuntimeError("the program ended with status %d while %s" % (self.process.returncode, what))
            if left <= 0:
                raise RuntimeError("the program did not answer while " + what)
            self.pump()
            if select.select([self.process.stdout], [], [], min(left, 0.05))[0]:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                self.seen += chunk
        line, self.seen = self.seen.split(b"\n", 1)
        return line.decode()

    def wait_for(self, prefix, deadline, what):
        """The rest of the next line that starts with `prefix`."""
        while True:
            line = self.line(deadline, what)
            if line.startswith(prefix):
                return line[len(prefix):]

    def send(self, command, deadline):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        answer = self.wait_for("", deadline, "it was asked to " + command)
        if answer != "done":
            raise RuntimeError("asked to %s, the program answered %r" % (command, answer))


class Heard:
    """What a reader hears from the program: focus and selection changes, with the node's name and role
    when the event came."""

    TYPES = ("object:state-changed:focused", "object:state-changed:selected")

    def __init__(self, Atspi, GLib):
        self.Atspi, self.context, self.events = Atspi, GLib.MainContext.default(), []
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in self.TYPES:
            self.listener.register(kind)

    def heard(self, event):
        if not event.detail1:
            return
        try:
            source = event.source
            name, role = source.get_name() or "", source.get_role_name()
            focused = source.get_state_set().contains(self.Atspi.StateType.FOCUSED)
        except Exception:  # a node that went away while it was read
            return
        self.events.append((event.type, name, role, focused, source))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, program, deadline, what, found):
        """Waits for an event that `found` accepts, from those not yet looked at; returns it."""
        looked = 0
        while time.monotonic() < deadline:
            self.pump()
            for event in self.events[looked:]:
                if found(event):
                    return event
            looked = len(self.events)
            if program.process.poll() is not None:
                break
            time.sleep(0.02)
        heard = "\n".join("  %s \"%s\" (%s)" % (kind, name, role) for kind, name, role, _, _ in self.events[-20:])
        raise RuntimeError("never heard %s; the last events:\n%s" % (what, heard or "  none"))

    def since(self):
        self.pump()
        self.events.clear()


def hear_the_sidebar(program, heard, rows):
    """Down from the page row the sidebar focuses: each row or stage header reached is announced focused
    and selected, by its name."""
    deadline = time.monotonic() + HEARD_WITHIN
    heard.since()
    program.send("focus sidebar", deadline)
    _, first, _, _, _ = heard.wait(program, deadline, "the sidebar's row when it took the focus",
                                lambda e: e[0].endswith(":focused") and e[1] in rows)
    at = rows.index(first)
    if at + SIDEBAR_STEPS >= len(rows):
        raise RuntimeError("the sidebar focused %r, too near its end %r to walk down" % (first, rows))
    for row in rows[at + 1:at + 1 + SIDEBAR_STEPS]:
        heard.since()
        program.send("key Down", deadline)
        # A stage header reads its figure after its title.
        for kind in ("focused", "selected"):
            heard.wait(program, deadline, "\"%s\" %s after Down" % (row, kind),
                       lambda e, kind=kind, row=row: e[0].endswith(":" + kind) and (e[1] == row or e[1].startswith(row + " ")))


def hear_rankings(program, heard):
    """On Rankings: Down from the grid's first header reaches a search's cell, the focused node with
    the search as its text; Shift+F10 there offers the search's menu."""
    deadline = time.monotonic() + READY_WITHIN
    program.process.stdin.write(b"open rankings\n")
    program.process.stdin.flush()
    terms = program.wait_for("terms: ", deadline, "it opened Rankings").split("|")
    program.wait_for("ready: ", deadline, "it opened Rankings")
    deadline = time.monotonic() + HEARD_WITHIN
    program.send("focus grid", deadline)
    heard.since()
    program.send("key Down", deadline)
    _, term, _, focused, _ = heard.wait(program, deadline, "a search's cell after Down in the grid",
                                     lambda e: e[0].endswith(":focused") and e[2] == "table cell")
    if term not in terms:
        raise RuntimeError("Down in the grid reached a cell read as %r, no search of %r" % (term, terms))
    if not focused:
        raise RuntimeError("the cell %r was announced, yet it is not the focused node" % term)

    # A reader meets the menu as Down walks its entries (an open menu is no child of the application).
    program.send("key Shift+F10", deadline)
    program.send("wait for a menu", deadline)
    heard.since()
    program.send("key Down", deadline)
    item = heard.wait(program, deadline, "an entry of the search's menu after Shift+F10 and Down",
                      lambda e: e[0].endswith(":focused") and e[2] == "menu item")[4]
    menu = item.get_parent()
    entries = [menu.get_child_at_index(i).get_name() for i in range(menu.get_child_count())]
    if not ("Star" in entries or "Unstar" in entries) or "Remove search\u2026" not in entries:
        raise RuntimeError("Shift+F10 on %r offered %r, not Star and Remove search\u2026" % (term, entries))
    program.send("key Escape", deadline)


def walk(pyatspi, node, depth=0, limit=80):
    """Every node below `node`, in order."""
    if node is None or depth > limit:
        return
    try:
        role = node.getRoleName()
        name = node.name or ""
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        count = node.childCount
    except Exception:  # a node that went away while it was read
        return
    yield Node(depth, role, name, showing)
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(pyatspi, child, depth + 1, limit)


def find_application(pyatspi, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def missing_controls(nodes):
    return [what for what, check in EXPECTED if not check(nodes)]


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_overview.py PROGRAM", file=sys.stderr)
        return 2
    program_path = sys.argv[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        stop("there is no session bus (run this under dbus-run-session)")
    launcher = find_launcher()
    if not launcher:
        stop("at-spi-bus-launcher is not installed (package at-spi2-core)")
    if not shutil.which("Xvfb"):
        stop("Xvfb is not installed (package xvfb)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Gio  # noqa: F401  (the bus check below needs it)
    except (ImportError, ValueError) as error:
        stop("the AT-SPI bindings cannot be loaded (packages python3-pyatspi, gir1.2-atspi-2.0): %s" % error)

    started = time.monotonic()
    children = []
    try:
        xvfb, display = start_display()
        children.append(xvfb)
        os.environ["DISPLAY"] = display
        bus = subprocess.Popen([launcher, "--launch-immediately", "--a11y=1"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        children.append(bus)
        wait_for_bus(started + READY_WITHIN)

        # Listening before the program starts: it learns at once what is listened to.
        from gi.repository import Atspi, GLib
        heard = Heard(Atspi, GLib)

        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "DISPLAY": display,
        })
        process = subprocess.Popen([program_path], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        children.append(process)
        program = Program(process, heard.pump)
        deadline = time.monotonic() + READY_WITHIN
        rows = program.wait_for("rows: ", deadline, "it started").split("|")
        program.wait_for("ready: ", deadline, "it started")

        import pyatspi

        app_name = "velmora-accessible-window"
        deadline = time.monotonic() + TREE_WITHIN
        nodes = []
        missing = [what for what, _ in EXPECTED]
        while True:
            app = find_application(pyatspi, app_name)
            if app is not None:
                nodes = list(walk(pyatspi, app))
                missing = missing_controls(nodes)
                if not missing:
                    break
            if time.monotonic() > deadline:
                break
            heard.pump()
            time.sleep(0.2)
        if missing:
            if not nodes:
                print("The program never showed up on the accessibility bus.", file=sys.stderr)
            for node in nodes:
                print("%s%s \"%s\"%s" % ("  " * node.depth, node.role, node.name, "" if node.showing else " (not showing)"),
                      file=sys.stderr)
            for what in missing:
                print("FAIL: missing " + what, file=sys.stderr)
            return 1
        print("%d accessible nodes read in %.1f s; every expected control is there" % (len(nodes), time.monotonic() - started))

        hear_the_sidebar(program, heard, rows)
        print("arrowing the sidebar announced each row it reached")
        hear_rankings(program, heard)
        print("a Rankings cell reached with the arrows is the focused node with its text; Shift+F10 offers its menu")
        return 0
    except RuntimeError as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


if __name__ == "__main__":
    sys.exit(main())
