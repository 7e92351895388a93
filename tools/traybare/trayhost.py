#!/usr/bin/env python3
"""A minimal system tray for a bare X server (Xvfb), so that tray programs run there as on a desktop.

    trayhost.py serve          owns the tray of the default screen, docks every icon in a strip at the
                               top right, prints "tray ready" once it owns the tray and then
                               "docked <window> <x> <y>" (the icon's centre) for each icon
    trayhost.py click X Y [B]  presses and releases mouse button B (default 3, the right one) at X, Y

Only libX11 (which Qt's X11 platform loads anyway) and, for clicks, libXtst are used, through ctypes.
"""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XRootWindow.restype = ctypes.c_ulong
x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XReparentWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
REQUEST_DOCK = 0
XEMBED_EMBEDDED_NOTIFY = 0
ICON_SIZE = 22
STRIP_HEIGHT = 30


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("trayhost: no X display (is DISPLAY set?)")
    return display


def send_message(display, target, window, message_type, data, mask):
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = message_type
    event.client.format = 32
    for i, value in enumerate(data):
        event.client.l[i] = value
    x11.XSendEvent(display, target, 0, mask, ctypes.byref(event))


def serve():
    display = open_display()
    screen = x11.XDefaultScreen(display)
    root = x11.XRootWindow(display, screen)
    width = 320
    strip = x11.XCreateSimpleWindow(display, root, x11.XDisplayWidth(display, screen) - width, 0, width, STRIP_HEIGHT,
                                    0, 0, 0xd8d8d8)
    x11.XSelectInput(display, strip, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XMapWindow(display, strip)
    selection = x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S%d" % screen, 0)
    opcode = x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_OPCODE", 0)
    xembed = x11.XInternAtom(display, b"_XEMBED", 0)
    manager = x11.XInternAtom(display, b"MANAGER", 0)
    x11.XSetSelectionOwner(display, selection, strip, 0)
    x11.XSync(display, 0)
    if x11.XGetSelectionOwner(display, selection) != strip:
        sys.exit("trayhost: another tray owns this screen")
    # Programs already waiting for a tray learn about this one from the MANAGER announcement.
    send_message(display, root, root, manager, [0, selection, strip, 0, 0], STRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    print("tray ready", flush=True)

    left = x11.XDisplayWidth(display, screen) - width
    next_x = 6
    event = Event()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type != CLIENT_MESSAGE or event.client.message_type != opcode or event.client.l[1] != REQUEST_DOCK:
            continue
        icon = event.client.l[2]
        top = (STRIP_HEIGHT - ICON_SIZE) // 2
        x11.XReparentWindow(display, icon, strip, next_x, top)
        x11.XResizeWindow(display, icon, ICON_SIZE, ICON_SIZE)
        x11.XMapRaised(display, icon)
        send_message(display, icon, icon, xembed, [0, XEMBED_EMBEDDED_NOTIFY, 0, strip, 0], 0)
        x11.XFlush(display)
        print("docked %d %d %d" % (icon, left + next_x + ICON_SIZE // 2, top + ICON_SIZE // 2), flush=True)
        next_x += ICON_SIZE + 6


def click(x, y, button):
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    display = open_display()
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(display, button, 1, 0)
    xtst.XTestFakeButtonEvent(display, button, 0, 50)
    x11.XFlush(display)
    x11.XSync(display, 0)


if __name__ == "__main__":
    if sys.argv[1:2] == ["serve"]:
        serve()
    elif sys.argv[1:2] == ["click"] and len(sys.argv) in (4, 5):
        click(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) == 5 else 3)
    else:
        sys.exit(__doc__)
