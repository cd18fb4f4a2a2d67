"""Times the menus in a window: from the press on Start Race to the race's first frame, and from
quitting that race to the quick-race options. Drives the real program with key presses (xdotool) and
reads its log; prints "start_to_frame0 quit_to_options" in seconds."""
import os
import sys
import tempfile
import time

from game_window import GameWindow

program = sys.argv[1]
extra = sys.argv[2:]


def main() -> int:
    shot = os.path.join(tempfile.mkdtemp(), "frame0.png")
    game = GameWindow(program, [f"--shot=0:{shot}"] + extra)
    try:

        def wait_for(marker, after, seconds=60, fail=True):
            at = game.wait_for(marker, after, seconds)
            if at is None and fail:
                raise SystemExit(f"menu timing: '{marker}' never came\n" + game.text()[-2000:])
            return at

        # A press that a slow step missed is made again; the time counts from the press that acted.
        def press(key, marker):
            after = len(game.text())
            for _ in range(3):
                at = game.key(key)
                if wait_for(marker, after, 20, False) is not None:
                    return at
            raise SystemExit(f"menu timing: '{marker}' never came\n" + game.text()[-2000:])

        game.window("menu timing")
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
        game.close()


sys.exit(main())
