#!/usr/bin/env python3
"""Records sessions and replays them headless, counting how many match at every second.

    bench/replay-determinism.py BUILD/kestrony [--bots N] [--windows M] [--seconds S]

Bots: N headless bot sessions (seeds 1..N) recorded with --record and replayed. Windows: M
sessions in a real window under Xvfb, driven by xdotool with a random stream of drags, taps
over the whole screen (every button gets hit sooner or later), the pause and back keys,
window resizes and focus losses (the window unmapped and mapped again), closed by SIGTERM
(which a window takes as a close); each session's replay from the data folder is played
headless. Prints one line per kind: sessions matched of sessions, and the seconds checked.
Needs xvfb-run and xdotool for the window sessions.
"""
import argparse
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KEEP = None

def replay(game, path):
    out = subprocess.run([game, "--headless", "--replay", path], capture_output=True, text=True,
                         timeout=300)
    checked = re.search(r"(\d+) of (\d+) seconds checked", out.stdout)
    return out.returncode, (int(checked.group(1)) if checked else 0), out.stdout.strip()


def bots(game, count, seconds, scratch):
    matched = checked = 0
    for seed in range(1, count + 1):
        path = os.path.join(scratch, f"bot-{seed}.kreplay")
        subprocess.run([game, "--headless", "--autoplay", "--seconds", str(seconds), "--seed",
                        str(seed), "--record", path], capture_output=True, check=True, timeout=300)
        code, seconds_checked, out = replay(game, path)
        checked += seconds_checked
        if code == 0:
            matched += 1
        else:
            print(f"  bot seed {seed}: exit {code}: {out.splitlines()[-1]}")
            if KEEP:
                shutil.copy(path, KEEP)
    print(f"bots: {matched} of {count} sessions match at every second ({checked} seconds checked)")
    return matched == count


def xdo(display, *args):
    return subprocess.run(["xdotool", *map(str, args)], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True)


def window_session(game, display, index, seconds, scratch):
    rng = random.Random(index)
    data = os.path.join(scratch, f"window-{index}")
    env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "dummy"}
    proc = subprocess.Popen([game, "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = ""
    for _ in range(100):
        found = xdo(display, "search", "--pid", proc.pid).stdout.split()
        if found:
            window = found[0]
            break
        time.sleep(0.1)
    if not window:
        proc.kill()
        return None
    width, height = 450, 800
    xdo(display, "windowfocus", window)
    end = time.time() + seconds
    while time.time() < end:
        action = rng.random()
        if action < 0.45:  # a drag across the field
            x, y = rng.randrange(width), rng.randrange(height)
            xdo(display, "mousemove", "--window", window, x, y, "mousedown", 1)
            for _ in range(rng.randrange(3, 15)):
                x = min(width - 1, max(0, x + rng.randrange(-60, 61)))
                y = min(height - 1, max(0, y + rng.randrange(-40, 41)))
                xdo(display, "mousemove", "--window", window, x, y)
                time.sleep(rng.uniform(0.0, 0.05))
            xdo(display, "mouseup", 1)
        elif action < 0.80:  # a tap anywhere: buttons, dialogs, cards
            xdo(display, "mousemove", "--window", window, rng.randrange(width),
                rng.randrange(height), "click", 1)
        elif action < 0.88:
            xdo(display, "key", "--window", window, rng.choice(["Escape", "p", "space", "Return"]))
        elif action < 0.94:  # a new window shape
            width, height = rng.choice([(450, 800), (390, 844), (600, 800), (900, 500), (360, 840)])
            xdo(display, "windowsize", window, width, height)
        else:  # focus lost and back
            xdo(display, "windowunmap", window)
            time.sleep(rng.uniform(0.1, 0.6))
            xdo(display, "windowmap", window)
            xdo(display, "windowfocus", window)
        time.sleep(rng.uniform(0.02, 0.2))
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
    found = sorted(glob.glob(os.path.join(data, "replays", "*.kreplay")))
    return found[-1] if found else None


def windows(game, count, seconds, scratch):
    if not shutil.which("xvfb-run") or not shutil.which("xdotool") or not shutil.which("Xvfb"):
        print("windows: skipped (needs Xvfb, xvfb-run and xdotool)")
        return True
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    matched = checked = 0
    try:
        for index in range(count):
            path = window_session(game, display, index, seconds, scratch)
            if not path:
                print(f"  window session {index}: no replay was written")
                continue
            code, seconds_checked, out = replay(game, path)
            checked += seconds_checked
            if code == 0:
                matched += 1
            else:
                print(f"  window session {index}: exit {code}: {out.splitlines()[-1] if out else ''}")
                if KEEP:
                    shutil.copy(path, os.path.join(KEEP, f"window-{index}.kreplay"))
    finally:
        xvfb.terminate()
    print(f"windows: {matched} of {count} sessions match at every second ({checked} seconds checked)")
    return matched == count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--bots", type=int, default=200)
    parser.add_argument("--windows", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--keep", help="a folder to copy the replays that differ into")
    args = parser.parse_args()
    global KEEP
    KEEP = args.keep
    scratch = tempfile.mkdtemp(prefix="kestrony-determinism-")
    try:
        ok = bots(args.game, args.bots, args.seconds, scratch)
        ok = windows(args.game, args.windows, min(args.seconds, 30), scratch) and ok
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
