#!/usr/bin/env python3
"""Start-up benchmark: the game's first drawn logo frame beside a floor program's first frame, then the CPU use
and peak memory of every state of play beside the floor's.

The floor (bench-startup-floor) opens an SDL2 + OpenGL window of the game's size, clears it and swaps:
what the system itself costs. Both run under Xvfb, alternating, and the medians are compared. The game's
"startup <stage> <ms>" lines (SUNSTONES_STARTUP_TRACE) show where its time goes. Then each state idles for
a while to report its CPU use (% of one core), its peak memory (VmHWM, reset through clear_refs when a run
enters its next state) and where its resident memory lies: the floor, the logo screen, the menu, and in one
run a new player's first level (name typed, Play, the intro skipped, with xdotool) with its round-start tip
up, with the tip closed, in full screen (Alt+Enter), back in the window and after a second round trip; in
another run a level with blockers (locks, lianas, keys and a crystal: a data copy whose first stage deals
what the second stage does) with its tips up and closed; and, where the test host is built, a level with
special items at rest, resumed from the save the game wrote when the host, having raised them on a
settled board, was told to end. Each step waits for the game's log line.

    bench/startup.py --game build-bench/src/sunstones --floor build-bench/bench/bench-startup-floor

Without a display it runs itself under `xvfb-run -a`. See docs/performance.md.
"""
import argparse
import os
import pathlib
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCREEN = "1280x1024x24"
STARTUP_AIM = 1.1
IDLE_CPU_AIM = 5.0  # points of one core above the floor
IDLE_MEMORY_AIM = 20.0  # MiB above the floor's VmHWM
LEVEL_CPU_AIM = 100.0 / 3  # % of one core while a level runs at the frame cap


def launch(command, work, env_extra=None, stderr=subprocess.PIPE):
    env = dict(os.environ)
    env.update({"SUNSTONES_STARTUP_TRACE": "1", "XDG_DATA_HOME": str(work / "xdg"), "SUNSTONES_NO_DIALOG": "1",
                "ASAN_OPTIONS": "detect_leaks=0"})
    env.update(env_extra or {})
    started = time.monotonic() * 1000.0
    process = subprocess.Popen(command, cwd=work, env=env, stderr=stderr, stdout=subprocess.DEVNULL, text=True)
    return process, started


def read_stages(process, started, last, timeout=60.0):
    """The stages the program reports, in ms since its launch, up to and including `last`."""
    stages = {}
    deadline = time.monotonic() + timeout
    for line in process.stderr:
        match = re.match(r"startup (.+) ([0-9.]+)$", line.strip())
        if match:
            stages[match.group(1)] = float(match.group(2)) - started
            if match.group(1) == last:
                return stages
        if time.monotonic() > deadline:
            break
    ended = process.poll()
    hint = " (it ended: is another instance of it running? A second start only raises the first)" \
        if ended is not None else ""
    raise RuntimeError(f"{process.args[0]} did not report '{last}' (got {sorted(stages)}){hint}")


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)  # the window's close request
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def proc_cpu_ticks(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def proc_hwm_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def data_variant(data, work, logo_list, blockers=False):
    """A copy of the data folder whose logo sequence is replaced by `logo_list` (the inner XML of List); with
    `blockers`, the first act's first stage deals the second stage's blockers (locks, lianas, keys) and a
    crystal, so that a new player's first level has them."""
    copy = work / "data"
    work.mkdir(parents=True, exist_ok=True)
    # Copies, not links: the build's data folder links the source files, which the variant must not change.
    shutil.copytree(data, copy, symlinks=False, ignore=shutil.ignore_patterns("tools"))
    (copy / "Logo" / "ShowLogo.xml").write_text(
        f'<ShowLogo Visible="0" Enable="1"><List>{logo_list}</List></ShowLogo>\n')
    if blockers:
        balance = copy / "Balance.xml"
        text = balance.read_text()
        act = re.search(r'<Act0 [^>]*>', text).group(0)
        stage0 = re.search(r'<Stage0 [^>]*/>', text).group(0)
        stage1 = re.search(r'<Stage1 [^>]*/>', text).group(0)
        dealt = " ".join(re.findall(r'(?:crystals|\w+Probability)="[^"]*"', stage1))
        text = text.replace(act, re.sub(r' blockers="[^"]*"', ' blockers="4"', act), 1)
        text = text.replace(stage0, re.sub(r' crystals="[^"]*"', "", stage0)[:-2] + f" {dealt}/>", 1)
        balance.write_text(text)
    return copy


def proc_memory_groups(pid):
    """Resident KiB of the process's mappings, grouped: the GL driver, the program and its other libraries,
    the C heap, other anonymous memory (large allocations, thread stacks) and shared memory."""
    groups = dict.fromkeys(MEMORY_GROUPS, 0)
    name = ""
    for line in pathlib.Path(f"/proc/{pid}/smaps").read_text().splitlines():
        header = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
        if header:
            name = header.group(1)
            continue
        if not line.startswith("Rss:"):
            continue
        kib = int(line.split()[1])
        base = name.rsplit("/", 1)[-1]
        if name == "[heap]":
            groups["C heap"] += kib
        elif not name or name.startswith("[anon") or name.startswith("[stack"):
            groups["other anonymous"] += kib
        elif name.startswith("/SYSV") or "(deleted)" in name:
            groups["shared (X image)"] += kib
        elif any(part in base for part in ("LLVM", "_dri", "gallium", "libGL", "glapi", "libz3", "libdrm")):
            groups["GL driver code"] += kib
        else:
            groups["program and other libraries"] += kib
    return groups


MEMORY_GROUPS = ("GL driver code", "program and other libraries", "C heap", "other anonymous", "shared (X image)")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class cSession:
    """One run of the game driven through its states by xdotool; each step waits for the game's log line."""

    def __init__(self, process, work):
        self.process = process
        self.work = work
        self.window = ""

    def log(self):
        found = next(self.work.rglob("syslog.log"), None)
        return found.read_text(errors="replace") if found else ""

    def wait_for(self, text, count=1, timeout=120.0, retry=None):
        """Until the log holds `text` `count` times; `retry` runs every four seconds meanwhile."""
        self.wait_for_count(re.escape(text), count, timeout, retry)

    def wait_for_count(self, pattern, count, timeout=120.0, retry=None):
        text = pattern
        deadline = time.monotonic() + timeout
        last_retry = time.monotonic()
        while len(re.findall(pattern, self.log())) < count:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the game did not log '{text}' ({count} times)")
            if retry and time.monotonic() - last_retry > 4.0:
                retry()
                last_retry = time.monotonic()
            time.sleep(0.1)

    def find_window(self):
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Sunstones$"],
                                   capture_output=True, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                return
            time.sleep(0.1)
        raise RuntimeError("no game window to play in")

    def click(self, x, y):
        """A click at a design point of the windowed game."""
        self.find_window()
        xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.2)
        xdotool("click", "1")

    def first_level(self):
        """A new player's way into the first level: the name, Play, the intro comic's Skip; the round-start tip
        comes up."""
        self.wait_for("New profile asked")
        self.find_window()
        time.sleep(1.0)  # the name question fades in
        xdotool("windowfocus", self.window)
        xdotool("type", "--delay", "50", "Bench")
        xdotool("key", "Return")
        time.sleep(1.0)
        self.click(512, 260)  # Play
        self.wait_for("Comic 1 started", retry=lambda: self.click(512, 260))
        time.sleep(1.0)
        self.click(144, 720)  # Skip
        self.wait_for("Tip Tip_ROUND_START shown", retry=lambda: self.click(144, 720))

    def toggle_full_screen(self):
        """Alt+Enter, and the frames of the new mode under way."""
        self.find_window()
        xdotool("windowfocus", self.window)
        xdotool("key", "alt+Return")
        time.sleep(3.0)


def resume_level(session):
    """Play, then Yes to the question whether to continue the level left running: the saved level comes back
    with its board. The player learned every tip, so none comes up over the items."""
    def play_and_continue():
        session.click(512, 260)  # Play
        time.sleep(1.5)
        session.click(402, 470)  # Yes
    session.wait_for_count(r'Module "[^"]*Menu[^"]*" running', 1, timeout=60)
    time.sleep(1.0)
    play_and_continue()
    session.wait_for("Board playing", retry=play_and_continue)
    # The restored items fall back into their cells, and some of the special items go off as they land
    # (about 6 s of matches on an idle machine); what is measured is the board at rest after that.
    time.sleep(12.0)


def specials_fixture(host, data, work):
    """The XDG data folder of a player whose level was left running with special items at rest: the test
    host enters the level as Play does with every upgrade bought and every tip learned, raises six items of
    the settled board to special items and, on SIGTERM, the game's own shut-down saves the player and the
    level."""
    env = {"SDL_VIDEODRIVER": "offscreen", "SUNSTONES_TEST_LEVEL": "specials"}
    work.mkdir(parents=True, exist_ok=True)
    process, _ = launch([host, "-data", str(data)], work, env, stderr=subprocess.DEVNULL)  # nobody reads it
    try:
        session = cSession(process, work)
        session.wait_for("Level specials set", timeout=300)
        time.sleep(1.0)  # the raised items in their cells
    finally:
        stop(process)
    if process.returncode != 0:
        raise RuntimeError(f"the test host ended with {process.returncode} making the special items' save")
    # The player's folder only: the host's settings (its window mode among them) are not the game's.
    for settings in (work / "xdg").glob("*/sys"):
        shutil.rmtree(settings)
    return work / "xdg"


def close_tips(session):
    """The tips up closed by clicks beside the board, which learn them; the possible-move tip is not learned by
    a click and comes again with the board's move hint, so it is left to come and go."""
    def count(kind):
        return len(re.findall(rf"Tip (?!Tip_POSSIBLE_MOVE)\S+ {kind}", session.log()))
    shown = count("shown")
    if count("learned") < shown:
        session.click(930, 620)
        session.wait_for_count(r"Tip (?!Tip_POSSIBLE_MOVE)\S+ learned", shown, retry=lambda: session.click(930, 620))


def reset_peak(pid):
    """VmHWM back to the resident memory now, so that the next state reports its own peak."""
    try:
        pathlib.Path(f"/proc/{pid}/clear_refs").write_text("5")
    except OSError:
        pass


def measure_states(command, work, last, steps, settle, seconds, xdg=None):
    """[(state, CPU % of one core over `seconds`, VmHWM KiB, resident KiB by group)] for each (state, step) in
    `steps`: the step (None for none) runs, then after `settle` seconds the state is sampled. `xdg`: a data
    folder of the player's to start with (a copy is used)."""
    if xdg:
        shutil.copytree(xdg, work / "xdg")
    process, started = launch(command, work)
    results = []
    try:
        read_stages(process, started, last)
        session = cSession(process, work)
        for number, (state, step) in enumerate(steps):
            if number > 0:
                reset_peak(process.pid)
            if step:
                step(session)
            time.sleep(settle)
            hz = os.sysconf("SC_CLK_TCK")
            before = proc_cpu_ticks(process.pid)
            time.sleep(seconds)
            after = proc_cpu_ticks(process.pid)
            results.append((state, 100.0 * (after - before) / hz / seconds, proc_hwm_kib(process.pid),
                            proc_memory_groups(process.pid)))
        return results
    finally:
        stop(process)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=str(ROOT / "build-bench/src/sunstones"))
    parser.add_argument("--floor", default=str(ROOT / "build-bench/bench/bench-startup-floor"))
    parser.add_argument("--data", default=str(ROOT / "build-bench/src/Data"))
    parser.add_argument("--host", default=str(ROOT / "build/test/tests/host/sunstones-host"),
                        help="the test host (a build with SUNSTONES_BUILD_TESTS=ON), which writes the save of the "
                             "level with special items; without it that state is left out")
    parser.add_argument("--states", default="",
                        help="comma-separated runs of states to measure beside the floor: logo, menu, level, "
                             "blockers, specials (all when empty)")
    parser.add_argument("--runs", type=int, default=7, help="alternating start-up runs of the floor and the game")
    parser.add_argument("--seconds", type=float, default=10.0, help="CPU sampling time of each state")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds between entering a state and sampling it")
    parser.add_argument("--idle-runs", type=int, default=1, help="runs of the states (medians reported); 0 measures the start-up alone")
    parser.add_argument("--texture-bench", default="",
                        help="bench-texture-load, whose aim is reported beside the start-up aim (none unless given)")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        # -noreset: a server resetting as one start's game leaves drops the next one's connection.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", f"-noreset -screen 0 {SCREEN}", sys.executable, *sys.argv])

    game = [os.path.abspath(args.game), "-data", os.path.abspath(args.data)]
    floor = [os.path.abspath(args.floor), "1024", "768"]
    floor_runs, game_runs = [], []
    for run in range(args.runs):
        # Alternate the order so that neither always profits from a warm cache.
        order = [("floor", floor), ("game", game)] if run % 2 == 0 else [("game", game), ("floor", floor)]
        for name, command in order:
            with tempfile.TemporaryDirectory() as folder:
                process, started = launch(command, pathlib.Path(folder))
                try:
                    stages = read_stages(process, started, "first frame" if name == "floor" else "first logo frame")
                finally:
                    stop(process)
            (floor_runs if name == "floor" else game_runs).append(stages)

    def median(runs, stage, since=None):
        return statistics.median(r[stage] - (r[since] if since else 0.0) for r in runs)

    floor_ms = median(floor_runs, "first frame")
    game_ms = median(game_runs, "first logo frame")
    print(f"Start-up, medians of {args.runs} alternating runs under Xvfb (ms since launch):")
    print(f"  floor, first frame:          {floor_ms:8.1f}")
    print(f"  game, first logo frame:      {game_ms:8.1f}   ({game_ms / floor_ms:.2f} x the floor)")
    aims = [f"first logo frame within {STARTUP_AIM} x the floor: {game_ms / floor_ms:.2f} x "
            f"({'met' if game_ms / floor_ms <= STARTUP_AIM else 'not met'})"]
    print("Where the time goes (medians, ms):")
    rows = [
        ("launch to main", "main", None, "main", None),
        ("main to window", "window", "main", "window", "main"),
        ("  main to the single-instance claim", "instance", "main", None, None),
        ("  the data folder's index", "files", "instance", None, None),
        ("  resources, constants and settings", "settings", "files", None, None),
        ("  the window (SDL video, X, GLX)", "window", "settings", "window", "main"),
        ("window to device", "device", "window", "device", "window"),
        ("device to engine ready", "engine", "device", None, None),
        ("data loading (start-up callback)", "data", "engine", None, None),
        ("to the first frame", "first frame", "data", "first frame", "device"),
        ("first frame to first logo frame", "first logo frame", "first frame", None, None),
    ]
    print(f"  {'':36} {'game':>8} {'floor':>8}")
    for label, stage, since, floor_stage, floor_since in rows:
        floor_text = f"{median(floor_runs, floor_stage, floor_since):8.1f}" if floor_stage else f"{'':>8}"
        print(f"  {label:36} {median(game_runs, stage, since):8.1f} {floor_text}")

    if args.idle_runs <= 0:  # the start-up alone
        print("Aims:")
        print(f"  {aims[0]}")
        return
    load = os.getloadavg()[0]
    print(f"States: CPU (% of one core over {args.seconds:.0f} s) and peak memory (VmHWM), medians of "
          f"{args.idle_runs} run(s), load average {load:.1f} at the start:")
    states = {}
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        logo = data_variant(args.data, work / "logo", '<Logo Picture="Logo/Title.png" FadeUpTime="0.4" '
                                                      'ShowTime="600" FadeDownTime="0.4"/>')
        menu = data_variant(args.data, work / "menu", "")  # no logo: the menu starts at once
        blockers = data_variant(args.data, work / "blockers", "", blockers=True)
        level_steps = [("first level, tip up", cSession.first_level),
                       ("first level, tips closed", close_tips),
                       ("first level, full screen", cSession.toggle_full_screen),
                       ("first level, 1 full-screen round trip", cSession.toggle_full_screen),
                       ("first level, 2 full-screen round trips",
                        lambda session: (session.toggle_full_screen(), session.toggle_full_screen()))]
        blocker_steps = [("blocker level, tip up", cSession.first_level),
                         ("blocker level, tips closed", close_tips)]
        runs = [("floor", floor, "first frame", [("floor", None)], None),
                ("logo", [game[0], "-data", str(logo)], "first logo frame", [("logo", None)], None),
                ("menu", [game[0], "-data", str(menu)], "first frame", [("menu", lambda session: session.wait_for("New profile asked"))], None),
                ("level", [game[0], "-data", str(menu)], "first frame", level_steps, None),
                ("blockers", [game[0], "-data", str(blockers)], "first frame", blocker_steps, None)]
        wanted = {name for name in args.states.split(",") if name}
        if (not wanted or "specials" in wanted) and os.path.exists(args.host):
            fixture = specials_fixture(os.path.abspath(args.host), menu, work / "specials")
            runs.append(("specials", [game[0], "-data", str(menu)], "first frame",
                         [("level with special items, resumed", resume_level)], fixture))
        elif not wanted or "specials" in wanted:
            print(f"  (no test host at {args.host}: the level with special items is left out)")
        runs = [run for run in runs if not wanted or run[0] == "floor" or run[0] in wanted]
        for run in range(args.idle_runs):
            for name, command, last, steps, xdg in runs:
                with tempfile.TemporaryDirectory() as run_folder:
                    for state, cpu, hwm, groups in measure_states(command, pathlib.Path(run_folder), last, steps,
                                                                  args.settle, args.seconds, xdg):
                        states.setdefault(state, []).append((cpu, hwm, groups))
    floor_hwm = statistics.median(r[1] for r in states["floor"]) / 1024
    floor_cpu = statistics.median(r[0] for r in states["floor"])
    print(f"  {'':40} {'CPU':>7} {'VmHWM':>9} {'- floor':>8} {'resident':>9}")
    for name, runs_of in states.items():
        cpu = statistics.median(r[0] for r in runs_of)
        hwm = statistics.median(r[1] for r in runs_of) / 1024
        rss = statistics.median(sum(r[2].values()) for r in runs_of) / 1024
        print(f"  {name:40} {cpu:5.1f} % {hwm:7.1f} MiB {hwm - floor_hwm:+7.1f} {rss:7.1f} MiB")
    print("Resident memory by kind at the end of each state (medians, MiB):")
    print(f"  {'':40} " + " ".join(f"{group[:12]:>12}" for group in MEMORY_GROUPS))
    for name, runs_of in states.items():
        print(f"  {name:40} " + " ".join(f"{statistics.median(r[2][group] for r in runs_of) / 1024:12.1f}"
                                         for group in MEMORY_GROUPS))
    if "menu" in states:
        menu_cpu = statistics.median(r[0] for r in states["menu"])
        menu_hwm = statistics.median(r[1] for r in states["menu"]) / 1024
        aims.append(f"menu idle CPU within {IDLE_CPU_AIM} points of the floor: {menu_cpu - floor_cpu:+.1f} points "
                    f"({'met' if menu_cpu - floor_cpu <= IDLE_CPU_AIM else 'not met'})")
        aims.append(f"menu peak memory within the floor + {IDLE_MEMORY_AIM} MiB: {menu_hwm - floor_hwm:+.1f} MiB "
                    f"({'met' if menu_hwm - floor_hwm <= IDLE_MEMORY_AIM else 'not met'})")
    for name, runs_of in states.items():
        if name in ("floor", "logo", "menu"):
            continue
        level_cpu = statistics.median(r[0] for r in runs_of)
        level_hwm = statistics.median(r[1] for r in runs_of) / 1024
        aims.append(f"{name}: CPU {level_cpu:.1f} % (at most {LEVEL_CPU_AIM:.0f}: "
                    f"{'met' if level_cpu <= LEVEL_CPU_AIM else 'not met'}), peak {level_hwm - floor_hwm:+.1f} MiB "
                    f"over the floor (at most {IDLE_MEMORY_AIM:.0f}: "
                    f"{'met' if level_hwm - floor_hwm <= IDLE_MEMORY_AIM else 'not met'})")

    if args.texture_bench and os.path.exists(args.texture_bench):
        result = subprocess.run([args.texture_bench, "--benchmark_repetitions=5",
                                 "--benchmark_report_aggregates_only=true"], capture_output=True, text=True)
        lines = result.stdout.splitlines()
        if "Aim:" in result.stdout:
            at = next(i for i, line in enumerate(lines) if line.startswith("Aim:"))
            aims.append(lines[at][len("Aim: "):])
            aims += ["  " + line.strip() for line in lines[at + 1:] if line.strip()]
    print("Aims:")
    for aim in aims:
        print(f"  {aim}")


if __name__ == "__main__":
    main()
