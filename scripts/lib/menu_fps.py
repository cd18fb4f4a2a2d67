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
        game.to_main_menu("menu fps")
        time.sleep(SHOWN_SECONDS)
        after = game.press("Return", "Screen shown on layer 2", "menu fps")  # single player
        found = LINE.findall(game.text()[after:])
        if not found:
            raise SystemExit("menu fps: no frame line\n" + game.text()[-2000:])
        print(" ".join(found[0]))
        return 0
    finally:
        game.close()


sys.exit(main())
