#!/usr/bin/env python3
"""Reads the main window's overview of all apps as a screen reader does: through the desktop's
accessibility bus (AT-SPI) with pyatspi, from another process.

Run inside a session bus of its own (dbus-run-session). It starts a display (Xvfb), the accessibility
bus on it (at-spi-bus-launcher) and the program named on the command line, which shows the window on
the development service's demo account and writes a line "ready: <page class>" once its page is
drawn. Then it walks the program's accessible tree until the overview's known controls are there with
their names and roles, or a deadline passes.

Exit status: 0 when every control was found, 1 when one was not (the tree is printed), 77 when the
machine lacks the accessibility bus, pyatspi or Xvfb; under CI (CI=true) a missing piece fails.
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


def wait_for_ready(program, deadline):
    """Reads the program's output until it says "ready"."""
    seen = b""
    while not re.search(rb"^ready\b.*\n", seen, re.MULTILINE):
        left = deadline - time.monotonic()
        if program.poll() is not None:
            raise RuntimeError("the program ended with status %d before it was ready" % program.returncode)
        if left <= 0:
            raise RuntimeError("the program was not ready within %.0f s" % READY_WITHIN)
        if select.select([program.stdout], [], [], min(left, 0.5))[0]:
            chunk = os.read(program.stdout.fileno(), 4096)
            seen += chunk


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

        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "DISPLAY": display,
        })
        program = subprocess.Popen([program_path], env=env, stdout=subprocess.PIPE)
        children.append(program)
        wait_for_ready(program, time.monotonic() + READY_WITHIN)

        import pyatspi

        deadline = time.monotonic() + TREE_WITHIN
        nodes = []
        missing = [what for what, _ in EXPECTED]
        while True:
            app = find_application(pyatspi, "velmora-accessible-window")
            if app is not None:
                nodes = list(walk(pyatspi, app))
                missing = missing_controls(nodes)
                if not missing:
                    break
            if time.monotonic() > deadline:
                break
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
