"""The game in a window for the timing scripts: started on a home of its own with the log read back, and
driven by key presses (xdotool)."""
import os
import subprocess
import tempfile
import time


class GameWindow:
    def __init__(self, program, words):
        work = tempfile.mkdtemp()
        self.work = work
        self.log_path = os.path.join(work, "stderr")
        with open(self.log_path, "w") as log:
            self.game = subprocess.Popen([program, f"--home={work}", "--unattended", "--verbose"] + words,
                                         stdout=subprocess.DEVNULL, stderr=log)
        self.wid = None

    def text(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def wait_for(self, marker, after, seconds=60):
        """The time the marker showed in the log after that offset, or None once the seconds have passed."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.text().find(marker, after) >= 0:
                return time.monotonic()
            time.sleep(0.01)
        return None

    def window(self, name):
        end = time.monotonic() + 60
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.game.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.wid = found[0]
                return self.wid
            time.sleep(0.1)
        raise SystemExit(f"{name}: no window")

    def key(self, name, down=0.15):
        """Holds the key that long; returns the time it was let go."""
        subprocess.run(["xdotool", "keydown", "--window", self.wid, name])
        time.sleep(down)
        subprocess.run(["xdotool", "keyup", "--window", self.wid, name])
        return time.monotonic()

    def press(self, name, marker, what):
        """Presses the key until the marker shows in the log after the press (a slow step may miss a press);
        returns the log's length before the press."""
        after = len(self.text())
        for _ in range(3):
            self.key(name)
            if self.wait_for(marker, after, 20) is not None:
                return after
        raise SystemExit(f"{what}: '{marker}' never came\n" + self.text()[-2000:])

    def to_main_menu(self, what):
        """From the start to the main menu, signed on as the guest."""
        self.window(what)
        if self.wait_for("Title shown", 0) is None:
            raise SystemExit(f"{what}: no title\n" + self.text()[-2000:])
        time.sleep(1.0)
        self.press("Return", "Entered the menus", what)
        self.press("Return", "Sign-on: port 0 joined", what)
        self.key("Up")  # the guest
        time.sleep(0.5)
        self.press("Return", "Screen shown on layer 2", what)

    def close(self):
        self.game.kill()
        self.game.wait()
