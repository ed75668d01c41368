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

With --rewards every launch starts the clock (--now) 1 to 30 hours after the one before, so
each launch is offered the daily reward and the idle earnings, and half the kills come 0 to 25 ms
after the record shows an offer: while the dialog is open or its coins fly to the counter.
An offer is read from the record (the calendar's or the leave time moved); it is paid when the
kill left its coins (day bonus and idle earnings, worked out from the record before) in the
coins earned, or a cannon day's trial runs. Every reward offered must be paid.

Usage: bench/kill-test.py [--kills 1000] [--chains 4] [--game build/kestrony] [--keep DIR]
                          [--rewards]
Not part of the test suite: it takes minutes and a real file system.
"""

import datetime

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

DAY_BONUS = [100, 400, 1000, 1500, 2000, 2500, 3000]
FIRST_CANNON_DAY = 3
TICKS_PER_SECOND = 10_000_000


# What a new record holds, for the launch that makes one.
NEW_RECORD = ("<DataGame><CurrentLevel>0</CurrentLevel><Coin>0</Coin><FireSpeed>5</FireSpeed>"
              "<FirePower>1</FirePower><CoinUpgradeSpeed>20</CoinUpgradeSpeed>"
              "<CoinUpgradePower>20</CoinUpgradePower><LastOnlineTime>0</LastOnlineTime>"
              "<DailyRewardLastTime>0</DailyRewardLastTime>"
              "<DailyRewardCycleCount>0</DailyRewardCycleCount><CannonStatuses>"
              + "".join("<CannonStatus><IsOpen>%s</IsOpen><NumTry>0</NumTry><Id>%d</Id>"
                        "</CannonStatus>" % ("true" if i < 2 else "false", i) for i in range(10))
              + "</CannonStatuses></DataGame>")


def idle_earnings(record, seconds):
    """The coins the game offers for `seconds` away, by the record's level and upgrades."""
    if seconds <= 600:
        return 0
    earned = int(seconds / 300.0 * (record.level + 1))
    cap = min(f32(f32(record.power_price + record.speed_price) * record.power), 5000.0)
    return max(0, int(min(earned, cap))) if cap > 0 else 0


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
            self.last_online = field("LastOnlineTime", int)
            self.daily_last = field("DailyRewardLastTime", int)
            self.daily_cycle = field("DailyRewardCycleCount", int)
        except ValueError as e:
            self.problem = str(e)
            return
        self.power, self.speed_price, self.power_price = power, speed_price, power_price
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
        self.owned, self.tries = {}, {}
        for status in root.iter("CannonStatus"):
            owned, ident, tries = status.find("IsOpen"), status.find("Id"), status.find("NumTry")
            if ident is None:
                continue
            i = int(ident.text)
            self.owned[i] = owned is not None and owned.text == "true"
            self.tries[i] = int(tries.text) if tries is not None else 0
            if self.owned[i]:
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
        # --rewards
        self.kills_in_flight = 0
        self.quits = 0
        self.days_offered = 0
        self.days_paid = 0
        self.idle_offered = 0
        self.idle_paid = 0
        self.coins_owed = 0
        self.coins_lost = 0
        self.coins_lost_in_flight = 0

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


def launch_game(game, folder, seconds, rng, now=None):
    args = [game, "--headless", "--autoplay", "--seconds", str(seconds), "--data-dir", folder,
            "--seed", str(rng.randrange(1, 2**31))]
    if now is not None:
        args += ["--now", now.strftime("%Y-%m-%d %H:%M:%S")]
    return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def rewards_chain(index, folder, game, kills, max_delay, seconds, rng, totals):
    """Launches with the clock moved 1 to 30 h each time, killed at random or in the flight."""
    launch = 0
    now = datetime.datetime(2027, 1, 4, 9, 0, 0)
    while True:
        with totals.lock:
            if totals.kills >= kills:
                return
            totals.kills += 1
        launch += 1
        now += datetime.timedelta(seconds=rng.uniform(3600, 30 * 3600))
        _, before = read_record(folder)
        if before is not None and before.problem:
            with totals.lock:
                totals.fail("corrupted", index, launch, "at launch: " + before.problem)
            return
        base = before if before is not None else Record(NEW_RECORD)
        in_flight = rng.random() < 0.5
        # Some launches quit in the flight (SIGTERM saves and stores the leave time, which the
        # idle earnings need): checked the same way but not counted as kills.
        quit = in_flight and rng.random() < 0.4
        offer = None
        proc = launch_game(game, folder, seconds, rng, now)
        started = time.monotonic()
        deadline = started + rng.uniform(0.0, max_delay)
        while proc.poll() is None:
            if in_flight:
                # Killed 0 to 25 ms after the record shows an offer: headless, the bot collects
                # it and its coins land at the counter 10 to 20 ms after the offer.
                _, record = read_record(folder)
                if record is not None and not record.problem and (
                        record.daily_last != base.daily_last or
                        record.last_online != base.last_online):
                    offer = record
                    time.sleep(rng.uniform(0.0, 0.025))
                    break
                if time.monotonic() - started > 5.0:
                    break
                time.sleep(0.0005)
            else:
                if time.monotonic() >= deadline:
                    break
                time.sleep(0.002)
        exited = proc.poll() is not None
        if not exited:
            proc.send_signal(signal.SIGTERM if quit else signal.SIGKILL)
        proc.wait()
        _, after = read_record(folder)
        with totals.lock:
            if exited or quit:
                totals.kills -= 1
                if exited:
                    totals.exited += 1
                else:
                    totals.quits += 1
            if after is None:
                if before is not None:
                    totals.fail("lost", index, launch, "no record after the kill")
                else:
                    totals.killed_before_first_save += 1
                continue
            if after.problem:
                totals.fail("corrupted", index, launch, after.problem)
                return
            if before is not None and after.behind(before):
                totals.fail("rolled_back", index, launch, after.behind(before))
                continue
            totals.kills_in_flight += in_flight and not quit
            owed = 0
            day_offered = after.daily_last != base.daily_last
            trial_owed = None
            if day_offered:
                totals.days_offered += 1
                day = base.daily_cycle
                if day >= FIRST_CANNON_DAY and not base.owned.get(day, False):
                    trial_owed = day
                else:
                    owed += DAY_BONUS[day]
            # A kill leaves the leave time the idle dialog set as it opened; a quit stores its own,
            # so there the record seen just before the quit tells.
            shown = offer if quit else after
            idle_offered = (base.last_online > 0 and shown is not None and
                            shown.last_online != base.last_online)
            if idle_offered:
                shown_at = shown.last_online
                away = (shown_at - base.last_online) / TICKS_PER_SECOND
                idle = idle_earnings(base, away)
                totals.idle_offered += 1
                owed += idle
            gained = after.earned - base.earned
            totals.levels += after.level - base.level
            totals.coins += gained
            lost = max(0, owed - gained)
            totals.coins_owed += owed
            totals.coins_lost += lost
            if in_flight:
                totals.coins_lost_in_flight += lost
            cycle_moved = after.daily_cycle == (base.daily_cycle + 1) % 7
            trial_paid = trial_owed is None or (
                after.tries.get(trial_owed, 0) >= base.tries.get(trial_owed, 0) + 1)
            if day_offered:
                if cycle_moved and trial_paid and lost == 0:
                    totals.days_paid += 1
                else:
                    totals.fail("lost", index, launch, "day %d offered, not paid (%d coins short)"
                                % (base.daily_cycle + 1, lost))
            if idle_offered:
                if lost == 0:
                    totals.idle_paid += 1
                elif not day_offered:
                    totals.fail("lost", index, launch,
                                "idle earnings %d of %d coins short (%.0f s away%s)"
                                % (lost, owed, away, ", quit" if quit else ""))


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
    parser.add_argument("--rewards", action="store_true",
                        help="move the clock 1 to 30 h between launches and kill half the "
                             "launches while the reward coins fly")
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
        t = threading.Thread(target=rewards_chain if args.rewards else chain, args=(i, folder, game, args.kills, args.max_delay,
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
    if args.rewards:
        print("  launches that quit instead (SIGTERM, not counted as kills) %d" % totals.quits)
        print("  kills inside the coin flight %d; coins owed %d, lost %d (in the flight %d)"
              % (totals.kills_in_flight, totals.coins_owed, totals.coins_lost,
                 totals.coins_lost_in_flight))
        print("  rewards offered %d (%d days, %d idle), paid %d (%d days, %d idle)"
              % (totals.days_offered + totals.idle_offered, totals.days_offered,
                 totals.idle_offered, totals.days_paid + totals.idle_paid, totals.days_paid,
                 totals.idle_paid))
    for line in totals.failures:
        print("  " + line)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    bad = totals.lost + totals.corrupted + totals.rolled_back + totals.finished_levels_lost
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
