"""What the tests that drive the real program through AT-SPI share: the
check lines they print, and waiting while AT-SPI's events come in."""
import sys
import time

from gi.repository import GLib

checks = 0


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def passed(what):
    global checks
    checks += 1
    print(f"ok {checks}: {what}", flush=True)


def summary():
    print(f"{checks} passed, 0 failed")


def pump(seconds=0.0):
    """Lets events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, predicate, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail(f"timed out waiting for {what}")
