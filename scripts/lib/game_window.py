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

    def close(self):
        self.game.kill()
        self.game.wait()
