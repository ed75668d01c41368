#!/usr/bin/env python3
"""Kills the headless game at random moments and checks what each kill left on disk.

Every chain is one data dir that keeps its progress from launch to launch: the bot plays
(`kestrony --headless --autoplay --data-dir DIR --seed S`), is killed with SIGKILL after a
random delay, and the next launch goes on from whatever record the kill left. While a launch
runs, the record is read every few milliseconds, so a kill is judged against the last record
seen before it, not only against the one the launch started from.

A kill fails when it leaves the record
  lost        gone (or empty) after a record had been seen,
  corrupted   not the game's XML, a field missing or unreadable, or prices that do not match
              the upgrades bought (the game saw a damaged record: a "~damaged" backup counts too),
  rolled back CurrentLevel, an upgrade or the coins earned (balance + everything spent on
              upgrades) below the last record seen.
Progress kept per kill is the gain from launch to kill; the bot's finished runs (printed when
the next run starts) must all be on disk: a kill loses at most the run in progress.

Usage: bench/kill-test.py [--kills 1000] [--chains 4] [--game build/kestrony] [--keep DIR]
Not part of the test suite: it takes minutes and a real file system.
"""

import argparse
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

RECORD = "Kestrony"
BASE_SPEED = 5
# Coin prices of the shop's cannons by id (src/content/ui/CannonCatalogue.h); 0 and 1 are owned
# in a new record.
CANNON_PRICES = [0, 0, 3000, 8000, 15000, 25000, 40000, 60000, 90000, 150000]
BASE_POWER = 1.0
BASE_PRICE = 20.0
# Upgrades are bought in the menu only, so every record's prices follow from its levels.
MAX_UPGRADES = 800  # prices pass any int32 balance long before this


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


TENTH = f32(0.1)


def next_price(price):
    # As the game does it: the product rounded to single precision, then the sum.
    return f32(price + f32(price * TENTH))


def price_table():
    prices, spent = [f32(BASE_PRICE)], [0]
    for _ in range(MAX_UPGRADES):
        spent.append(spent[-1] + int(prices[-1]))
        prices.append(next_price(prices[-1]))
    return prices, spent


PRICES, SPENT = price_table()


def power_table():
    powers = [f32(BASE_POWER)]
    for _ in range(MAX_UPGRADES):
        powers.append(f32(powers[-1] + TENTH))
    return {p: i for i, p in enumerate(powers)}


POWER_LEVELS = power_table()


class Record:
    """The fields that measure progress, or the reason the text is not a sound record."""

    def __init__(self, text):
        self.problem = None
        try:
            root = ET.fromstring(text)
        except ET.ParseError as e:
            self.problem = "not XML (%s)" % e
            return
        if root.tag != "DataGame":
            self.problem = "root is %s" % root.tag
            return

        def field(name, kind):
            node = root.find(name)
            if node is None or node.text is None:
                raise ValueError("%s missing" % name)
            return kind(node.text.strip())

        try:
            self.level = field("CurrentLevel", int)
            self.coin = field("Coin", int)
            self.speed = field("FireSpeed", int)
            power = f32(field("FirePower", float))
            speed_price = f32(field("CoinUpgradeSpeed", float))
            power_price = f32(field("CoinUpgradePower", float))
        except ValueError as e:
            self.problem = str(e)
            return
        speed_bought = self.speed - BASE_SPEED
        self.power_bought = POWER_LEVELS.get(power)
        if not 0 <= speed_bought < MAX_UPGRADES or PRICES[speed_bought] != speed_price:
            self.problem = "speed %d does not match its price %r" % (self.speed, speed_price)
            return
        if self.power_bought is None or PRICES[self.power_bought] != power_price:
            self.problem = "power %r does not match its price %r" % (power, power_price)
            return
        # Coins also went on the cannons bought in the shop (a trial run owns nothing).
        cannons = 0
        for status in root.iter("CannonStatus"):
            owned, ident = status.find("IsOpen"), status.find("Id")
            if owned is not None and owned.text == "true" and ident is not None:
                i = int(ident.text)
                cannons += CANNON_PRICES[i] if 0 <= i < len(CANNON_PRICES) else 0
        self.spent = SPENT[speed_bought] + SPENT[self.power_bought] + cannons
        self.earned = self.coin + self.spent

    def behind(self, other):
        """What went back from `other` to this record, or None."""
        for name in ("level", "speed", "power_bought", "earned"):
            if getattr(self, name) < getattr(other, name):
                return "%s %d < %d" % (name, getattr(self, name), getattr(other, name))
        return None


def read_record(folder):
    """(text, Record) of the stored record, or (None, None) when there is none."""
    path = os.path.join(folder, RECORD)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None, None
    return data, Record(data)


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.kills = 0
        self.exited = 0
        self.lost = 0
        self.corrupted = 0
        self.rolled_back = 0
        self.levels = 0
        self.coins = 0
        self.saves_seen = 0
        self.finished_runs = 0
        self.finished_levels_lost = 0
        self.coins_of_finished_runs_lost = 0
        self.killed_before_first_save = 0
        self.failures = []

    def fail(self, kind, chain, launch, detail):
        setattr(self, kind, getattr(self, kind) + 1)
        if len(self.failures) < 20:
            self.failures.append("%s: chain %d launch %d: %s" % (kind, chain, launch, detail))


RUN_LINE = re.compile(
    r"^run \d+: (?:level \d+(?: \(boss\))?|survival) with cannon \d+ (cleared|lost|unfinished) .*"
    r" (\d+) coins picked up, (\d+) coins rewarded"
)


def chain(index, folder, game, kills, max_delay, seconds, rng, totals):
    launch = 0
    while True:
        with totals.lock:
            if totals.kills >= kills:
                return
            totals.kills += 1  # claimed: this launch will be killed
        launch += 1
        _, before = read_record(folder)
        if before is not None and before.problem:
            with totals.lock:
                totals.fail("corrupted", index, launch, "at launch: " + before.problem)
            return
        seen, seen_text, saves = before, None, 0
        out = tempfile.TemporaryFile()
        proc = subprocess.Popen(
            [game, "--headless", "--autoplay", "--seconds", str(seconds), "--data-dir", folder,
             "--seed", str(rng.randrange(1, 2**31))],
            stdout=out, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + rng.uniform(0.0, max_delay)
        while time.monotonic() < deadline and proc.poll() is None:
            text, record = read_record(folder)
            if record is not None and text != seen_text:
                seen_text = text
                if record.problem:
                    with totals.lock:
                        totals.fail("corrupted", index, launch, "while running: " + record.problem)
                    proc.kill()
                    proc.wait()
                    return
                if seen is not None and record.behind(seen):
                    with totals.lock:
                        totals.fail("rolled_back", index, launch,
                                    "while running: " + record.behind(seen))
                saves += 1
                seen = record
            time.sleep(0.003)
        exited = proc.poll() is not None
        if not exited:
            proc.send_signal(signal.SIGKILL)
        proc.wait()

        _, after = read_record(folder)
        out.seek(0)
        runs = [RUN_LINE.match(line) for line in out.read().decode(errors="replace").splitlines()]
        out.close()
        finished = [m for m in runs if m and m.group(1) != "unfinished"]
        with totals.lock:
            if exited:
                # Ended before its kill: it does not count, another launch takes its place.
                totals.exited += 1
                totals.kills -= 1
            totals.saves_seen += saves
            totals.finished_runs += len(finished)
            if after is None:
                if seen is not None:
                    totals.fail("lost", index, launch, "no record after the kill")
                else:
                    totals.killed_before_first_save += 1
                continue
            if after.problem:
                totals.fail("corrupted", index, launch, after.problem)
                return
            if seen is not None and after.behind(seen):
                totals.fail("rolled_back", index, launch, after.behind(seen))
                continue
            start_level = before.level if before else 0
            start_earned = before.earned if before else 0
            totals.levels += after.level - start_level
            totals.coins += after.earned - start_earned
            cleared = sum(1 for m in finished if m.group(1) == "cleared")
            totals.finished_levels_lost += max(0, cleared - (after.level - start_level))
            credited = sum(int(m.group(2)) + int(m.group(3)) for m in finished)
            totals.coins_of_finished_runs_lost += max(0, credited - (after.earned - start_earned))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kills", type=int, default=1000, help="kills in all (default 1000)")
    parser.add_argument("--chains", type=int, default=4,
                        help="data dirs killed in parallel, each keeping its progress (default 4)")
    parser.add_argument("--game", default=os.path.join(here, "..", "build", "kestrony"))
    parser.add_argument("--max-delay", type=float, default=1.2,
                        help="longest wait before a kill, in seconds (default 1.2: start-up "
                             "takes about 0.15 s, then about 400 simulated seconds a second)")
    parser.add_argument("--seconds", type=float, default=36000,
                        help="simulated seconds per launch, more than any kill waits")
    parser.add_argument("--seed", type=int, default=None, help="seed of the kill moments")
    parser.add_argument("--keep", default=None, help="keep the data dirs in this folder")
    args = parser.parse_args()
    if args.kills < 1 or args.chains < 1 or args.max_delay <= 0:
        parser.error("--kills, --chains and --max-delay must be positive")
    game = os.path.abspath(args.game)
    if not os.access(game, os.X_OK):
        sys.exit("kill-test: no game at %s (build it first)" % game)

    seed = args.seed if args.seed is not None else random.randrange(2**31)
    work = args.keep or tempfile.mkdtemp(prefix="kestrony-kill-")
    os.makedirs(work, exist_ok=True)
    totals = Totals()
    threads = []
    started = time.monotonic()
    for i in range(args.chains):
        folder = os.path.join(work, "chain%d" % i)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        t = threading.Thread(target=chain, args=(i, folder, game, args.kills, args.max_delay,
                                                 args.seconds, random.Random(seed + i), totals))
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    elapsed = time.monotonic() - started

    backups = temps = 0
    for i in range(args.chains):
        for name in os.listdir(os.path.join(work, "chain%d" % i)):
            backups += "~damaged" in name
            temps += "%tmp" in name
    totals.corrupted += backups
    kills = totals.kills
    print("kill-test: %d kills on %d data dirs in %.0f s (seed %d, delays 0 to %.2f s)"
          % (kills, args.chains, elapsed, seed, args.max_delay))
    if totals.exited:
        print("  %d launches ended before their kill (not counted)" % totals.exited)
    print("  lost %d, corrupted %d, rolled back %d" % (totals.lost, totals.corrupted,
                                                      totals.rolled_back))
    print("  damaged-record backups %d, temporary files left %d" % (backups, temps))
    per = max(kills, 1)
    print("  kept per kill: %.2f levels, %.1f coins earned; %.2f saves seen per launch"
          % (totals.levels / per, totals.coins / per, totals.saves_seen / per))
    print("  kills before the first save of a new dir: %d" % totals.killed_before_first_save)
    print("  finished runs %d: levels not on disk %d, coins not on disk %d"
          % (totals.finished_runs, totals.finished_levels_lost,
             totals.coins_of_finished_runs_lost))
    for line in totals.failures:
        print("  " + line)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    bad = totals.lost + totals.corrupted + totals.rolled_back + totals.finished_levels_lost
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
