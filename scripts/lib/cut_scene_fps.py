"""Frames a second of the cut scenes in a window: the grid scene before a race at Harwick with 20 bikes,
and the podium scene after a short race there (Enter on the results plays it). Reads the rate that the game
logs as a scene ends; prints "grid_fps podium_fps"."""
import re
import sys

from game_window import GameWindow

program = sys.argv[1]
extra = sys.argv[2:]
RATE = re.compile(r"Cut scene ends after [0-9.]+ s: \d+ frames drawn in [0-9.]+ s, ([0-9.]+) a second")
START = ["main/start_mode=game", "game/mode=quick_race", "game/track=harwick", "game/phase/scenery=off",
         "game/phase/starting_grid=off", "game/phase/spin_camera=off", "game/phase/starting_lights=off"]


def scene_rate(game, after, what):
    if game.wait_for("Cut scene ends after", after, 120) is None:
        raise SystemExit(f"{what}: the scene never ended\n" + game.text()[-2000:])
    found = RATE.search(game.text(), after)
    if not found:
        raise SystemExit(f"{what}: no frame rate in the log\n" + game.text()[-2000:])
    return float(found.group(1))


def grid():
    bikes = [f"gamedata/bike/{slot}/type=ai" for slot in range(20)]
    game = GameWindow(program, extra + ["--quit-at=1"] + START + ["game/phase/prerace_cutscene=on"] + bikes)
    try:
        game.window("grid scene")
        return scene_rate(game, 0, "grid scene")
    finally:
        game.close()


def podium():
    bikes = [f"gamedata/bike/{slot}/type=ai" for slot in range(4)]
    game = GameWindow(program, extra + ["game/fast=on", "game/numlaps=1"] + START +
                      ["game/phase/prerace_cutscene=off"] + bikes)
    try:
        game.window("podium scene")
        # Every bike home, so that the results wait for Enter.
        if game.wait_for("Race results: position 4", 0, 300) is None:
            raise SystemExit("podium scene: the race did not end\n" + game.text()[-2000:])
        after = game.press("Return", "postrace_cutscene.xml begins", "podium scene")
        return scene_rate(game, after, "podium scene")
    finally:
        game.close()


print(f"{grid():.1f} {podium():.1f}")
