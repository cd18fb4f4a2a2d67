"""Times the menus in a window: from the press on Start Race to the race's first frame, and from
quitting that race to the quick-race options. Drives the real program with key presses (xdotool) and
reads its log; prints "start_to_frame0 quit_to_options" in seconds."""
import os
import subprocess
import sys
import tempfile
import time

program = sys.argv[1]
extra = sys.argv[2:]


def main() -> int:
    work = tempfile.mkdtemp()
    log_path = os.path.join(work, "stderr")
    shot = os.path.join(work, "frame0.png")
    with open(log_path, "w") as log:
        game = subprocess.Popen([program, f"--home={work}", "--unattended", "--verbose", f"--shot=0:{shot}"] + extra,
                                stdout=subprocess.DEVNULL, stderr=log)
    try:
        def text():
            with open(log_path, errors="replace") as f:
                return f.read()

        def wait_for(marker, after, seconds=60, fail=True):
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                if text().find(marker, after) >= 0:
                    return time.monotonic()
                time.sleep(0.01)
            if fail:
                raise SystemExit(f"menu timing: '{marker}' never came\n" + text()[-2000:])
            return None

        def window():
            end = time.monotonic() + 60
            while time.monotonic() < end:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                                       capture_output=True, text=True).stdout.split()
                if found:
                    return found[0]
                time.sleep(0.1)
            raise SystemExit("menu timing: no window")

        # A press that a slow step missed is made again; the time counts from the press that acted.
        def press(key, marker):
            after = len(text())
            for _ in range(3):
                subprocess.run(["xdotool", "keydown", "--window", wid, key])
                time.sleep(0.15)
                subprocess.run(["xdotool", "keyup", "--window", wid, key])
                at = time.monotonic()
                if wait_for(marker, after, 20, False) is not None:
                    return at
            raise SystemExit(f"menu timing: '{marker}' never came\n" + text()[-2000:])

        wid = window()
        wait_for("Title shown", 0)
        time.sleep(1.0)
        press("Return", "Screen shown on layer 0")
        press("Return", "Sign-on: port 0 joined")
        press("Return", "Screen shown on layer 2")
        press("Return", "Screen shown on layer 2")
        press("Return", "Screen shown on layer 2")
        started = press("Return", "Starting the race from the menus")
        end = time.monotonic() + 60
        while not (os.path.exists(shot) and os.path.getsize(shot) > 0) and time.monotonic() < end:
            time.sleep(0.01)
        frame0 = time.monotonic() - started
        time.sleep(1.0)
        press("Escape", "Screen shown")
        press("Down", "selection moves")
        press("Down", "selection moves")
        press("Return", "Screen shown")
        quit_at = press("Return", "Quick race options")
        options = time.monotonic() - quit_at
        print(f"{frame0:.2f} {options:.2f}")
        return 0
    finally:
        game.kill()
        game.wait()


sys.exit(main())
