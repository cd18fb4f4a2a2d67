"""Times the rider picker in a window: walks to it by key presses (xdotool), holds Down so that the ring
turns through the class while the loader fills its slots, leaves it, and reads the carousel's timings from
the log. Prints "frames_a_second longest_frame_ms longest_build_ms longest_read_ms"."""
import re
import sys
import time

from game_window import GameWindow

program = sys.argv[1]
extra = sys.argv[2:]
HOLD_SECONDS = 8.0


def main() -> int:
    game = GameWindow(program, extra)
    try:
        def press(name, marker):
            game.press(name, marker, "picker timing")

        game.to_main_menu("picker timing")
        press("Return", "Screen shown on layer 2")  # single player
        press("Return", "Quick race options")
        time.sleep(1.0)
        for _ in range(3):
            press("Down", "selection moves")
        press("Return", "Screen shown on layer 2")  # the rider picker
        time.sleep(1.0)
        game.key("Down", HOLD_SECONDS)
        time.sleep(2.0)
        press("Escape", "Carousel timings")
        found = re.findall(r"Carousel timings: \d+ frames in [\d.]+ s, ([\d.]+) a second, longest frame ([\d.]+) ms; "
                           r"\d+ bikes built, longest build ([\d.]+) ms, longest read ([\d.]+) ms", game.text())
        if not found:
            raise SystemExit("picker timing: no timings\n" + game.text()[-2000:])
        print(" ".join(found[-1]))
        return 0
    finally:
        game.close()


sys.exit(main())
