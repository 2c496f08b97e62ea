#!/usr/bin/env python3
"""Asks the window manager to maximise an X11 window, as its maximise button does: a _NET_WM_STATE message to the
root window adding both maximised states.
Usage: maximise_window.py WINDOW_ID (decimal, as `xdotool search` prints it). Needs DISPLAY and a window manager.
"""
import ctypes
import sys

from close_window import XEvent, load_x11

NET_WM_STATE_ADD = 1
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)


def main():
    window = int(sys.argv[1])
    x11 = load_x11()

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("maximise_window.py: cannot open the display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"_NET_WM_STATE", 0)
    event.xclient.format = 32
    event.xclient.data[0] = NET_WM_STATE_ADD
    event.xclient.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
    event.xclient.data[2] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
    event.xclient.data[3] = 1  # asked by an application
    x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
