#!/usr/bin/env python3
"""The game's window on a 1920 x 1080 screen under Xvfb: in full screen (the starting value) it
covers the display exactly; in a window of 1600 x 900 (set through tools/settings) it is centred.
In both, the screen's picture over the window's rectangle is the game's own screenshot and the
rest of the screen is the bare background. Skips (77) where xvfb-run is not installed. CASE
("fullscreen" or "windowed") plays that case alone, so CTest can run the two side by side.

usage: window_fit.py GRAVIK CONTENT SETTINGS_TOOL WORK_DIR [CASE]"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdisplay  # noqa: E402  (beside this file)

SCREEN = (1920, 1080)
SKIP = 77
# name: (settings, expected window as x, y, width, height)
CASES = {
    "fullscreen": ([], (0, 0, 1920, 1080)),
    "windowed": (["Fullscreen=false", "screenWidth=1600", "screenHeight=900"], (160, 90, 1600, 900)),
}


def run_case(display, gravik, content, settings_tool, work, name, settings, expected):
    data = os.path.join(work, name, "data")
    os.makedirs(data)
    if settings:
        subprocess.run([settings_tool, "--data-dir", data] + settings, check=True, stdout=subprocess.DEVNULL)
    shot = os.path.join(work, name, "game.png")
    log = open(os.path.join(work, name, "game.log"), "w")
    game = subprocess.Popen([gravik, "--content", content, "--data-dir", data, "--frames", "600",
                             "--screenshot", shot], stdout=log, stderr=subprocess.STDOUT)
    try:
        # The window opens at its first size and takes the settings' mode a frame later.
        seen, steady, deadline = None, 0, time.time() + 40
        while time.time() < deadline and game.poll() is None:
            place = display.find_window("Gravik")
            steady = steady + 1 if place == seen and place == expected else 0
            seen = place
            if steady >= 5:
                break
            time.sleep(0.1)
        if steady < 5:
            return f"{name}: the window is at {seen}, expected {expected} (x, y, width, height)"
        time.sleep(0.5)
        width, height, screen = display.capture()
        xdisplay.write_png(os.path.join(work, name, "screen.png"), width, height, screen)
        code = game.wait(timeout=90)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    if code != 0:
        return f"{name}: the game exited with {code} (see {log.name})"
    w, h, picture = xdisplay.read_png(shot)
    x0, y0, ew, eh = expected
    if (w, h) != (ew, eh):
        return f"{name}: the game drew {w} x {h}, its window is {ew} x {eh}"
    # The menu may have moved on a little between the two pictures: nearly all pixels agree.
    same = sum(a == b for y in range(h) for a, b in zip(
        memoryview(screen[y0 + y])[3 * x0:3 * (x0 + w)].cast("B"), memoryview(picture[y]).cast("B")))
    if same < 0.99 * 3 * w * h:
        return f"{name}: the screen over the window differs from the game's picture ({same / (3 * w * h):.1%} alike)"
    black = bytes(3 * width)  # Xvfb's background with -br
    for y in range(height):
        row = screen[y]
        outside = [row] if not y0 <= y < y0 + h else [row[:3 * x0], row[3 * (x0 + w):]]
        if any(part != black[:len(part)] for part in outside):
            return f"{name}: row {y} of the screen outside the window is not the bare background"
    print(f"ok   {name}: window at {expected}, the screen shows the game's picture there "
          f"({os.path.join(work, name, 'screen.png')})")
    return None


def main():
    gravik, content, settings_tool, work = sys.argv[1:5]
    names = sys.argv[5:6] or list(CASES)
    if any(name not in CASES for name in names):
        print(f"FAIL: no case {names[0]} (cases: {', '.join(CASES)})")
        return 1
    if os.environ.get("GRAVIK_WINDOW_FIT_INSIDE") != "1":
        xvfb = shutil.which("xvfb-run")
        if not xvfb:
            print("skip: xvfb-run is not installed")
            return SKIP
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        env = dict(os.environ, GRAVIK_WINDOW_FIT_INSIDE="1")
        env.pop("SDL_VIDEODRIVER", None)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        # xvfb-run -a takes the first free display from its start number; cases running side by
        # side start apart, or both would take the same one.
        start = 99 + 20 * list(CASES).index(names[0]) if len(names) == 1 else 99
        screen = f"-screen 0 {SCREEN[0]}x{SCREEN[1]}x24 -br"
        return subprocess.run([xvfb, "-a", "-n", str(start), "-s", screen, sys.executable,
                               os.path.abspath(__file__)] + sys.argv[1:], env=env).returncode

    display = xdisplay.Display()
    if display.size() != SCREEN:
        print(f"FAIL: the X screen is {display.size()}, expected {SCREEN}")
        return 1
    # A monitor offers smaller modes too; a bare Xvfb screen offers only its own size.
    display.add_modes([(1280, 720), (1600, 900)])
    failures = [f for f in (
        run_case(display, gravik, content, settings_tool, work, name, *CASES[name]) for name in names) if f]
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
