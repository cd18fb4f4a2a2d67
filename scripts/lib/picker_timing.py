"""Times the rider picker in a window: walks to it by key presses (xdotool), holds Down so that the ring
turns through the class while the loader fills its slots, leaves it, and reads the carousel's timings from
the log. Prints "frames_a_second longest_frame_ms longest_build_ms longest_read_ms"."""
import os
import re
import subprocess
import sys
import tempfile
import time

program = sys.argv[1]
extra = sys.argv[2:]
HOLD_SECONDS = 8.0


def main() -> int:
    work = tempfile.mkdtemp()
    log_path = os.path.join(work, "stderr")
    with open(log_path, "w") as log:
        game = subprocess.Popen([program, f"--home={work}", "--unattended", "--verbose"] + extra,
                                stdout=subprocess.DEVNULL, stderr=log)
    try:
        def text():
            with open(log_path, errors="replace") as f:
                return f.read()

        def wait_for(marker, after, seconds=60):
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                if text().find(marker, after) >= 0:
                    return True
                time.sleep(0.01)
            return False

        def window():
            end = time.monotonic() + 60
            while time.monotonic() < end:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                                       capture_output=True, text=True).stdout.split()
                if found:
                    return found[0]
                time.sleep(0.1)
            raise SystemExit("picker timing: no window")

        def key(name, down=0.15):
            subprocess.run(["xdotool", "keydown", "--window", wid, name])
            time.sleep(down)
            subprocess.run(["xdotool", "keyup", "--window", wid, name])

        # A press that a slow step missed is made again.
        def press(name, marker):
            after = len(text())
            for _ in range(3):
                key(name)
                if wait_for(marker, after, 20):
                    return
            raise SystemExit(f"picker timing: '{marker}' never came\n" + text()[-2000:])

        wid = window()
        if not wait_for("Title shown", 0):
            raise SystemExit("picker timing: no title\n" + text()[-2000:])
        time.sleep(1.0)
        press("Return", "Entered the menus")
        press("Return", "Sign-on: port 0 joined")
        key("Up")  # the guest
        time.sleep(0.5)
        press("Return", "Screen shown on layer 2")  # the main menu
        press("Return", "Screen shown on layer 2")  # single player
        press("Return", "Quick race options")
        time.sleep(1.0)
        for _ in range(3):
            press("Down", "selection moves")
        press("Return", "Screen shown on layer 2")  # the rider picker
        time.sleep(1.0)
        key("Down", HOLD_SECONDS)
        time.sleep(2.0)
        press("Escape", "Carousel timings")
        found = re.findall(r"Carousel timings: \d+ frames in [\d.]+ s, ([\d.]+) a second, longest frame ([\d.]+) ms; "
                           r"\d+ bikes built, longest build ([\d.]+) ms, longest read ([\d.]+) ms", text())
        if not found:
            raise SystemExit("picker timing: no timings\n" + text()[-2000:])
        print(" ".join(found[-1]))
        return 0
    finally:
        game.kill()
        game.wait()


sys.exit(main())
