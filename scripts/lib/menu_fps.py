"""Times the main menu in a window: walks to it by key presses (xdotool), leaves it drawing its lines for a
few seconds, moves on to the single player menu and reads the main menu's frame line from the log. Prints
"frames_a_second longest_frame_ms"."""
import re
import sys
import time

from game_window import GameWindow

program = sys.argv[1]
extra = sys.argv[2:]
SHOWN_SECONDS = 6.0
LINE = re.compile(r"Menu frames: \d+ frames in [\d.]+ s, ([\d.]+) a second, longest frame ([\d.]+) ms")


def main() -> int:
    game = GameWindow(program, extra)
    try:
        # A press that a slow step missed is made again.
        def press(name, marker):
            after = len(game.text())
            for _ in range(3):
                game.key(name)
                if game.wait_for(marker, after, 20) is not None:
                    return after
            raise SystemExit(f"menu fps: '{marker}' never came\n" + game.text()[-2000:])

        game.window("menu fps")
        if game.wait_for("Title shown", 0) is None:
            raise SystemExit("menu fps: no title\n" + game.text()[-2000:])
        time.sleep(1.0)
        press("Return", "Entered the menus")
        press("Return", "Sign-on: port 0 joined")
        game.key("Up")  # the guest
        time.sleep(0.5)
        press("Return", "Screen shown on layer 2")  # the main menu
        time.sleep(SHOWN_SECONDS)
        after = press("Return", "Screen shown on layer 2")  # single player
        found = LINE.findall(game.text()[after:])
        if not found:
            raise SystemExit("menu fps: no frame line\n" + game.text()[-2000:])
        print(" ".join(found[0]))
        return 0
    finally:
        game.close()


sys.exit(main())
