#!/usr/bin/env python3
"""Start-up benchmark: the game's first drawn logo frame beside a floor program's first frame.

The floor (bench-startup-floor) opens an SDL2 + OpenGL window of the game's size, clears it and swaps:
what the system itself costs. Both run under Xvfb, alternating, and the medians are compared. The game's
"startup <stage> <ms>" lines (SUNSTONES_STARTUP_TRACE) show where its time goes. Then each of the floor,
the logo screen and the menu screen idles for 10 s (three times) to report its CPU use, its peak memory
(VmHWM) and where its resident memory lies, and so does a level (a new player's name typed, Play, the
intro skipped, with xdotool), the same level after two round trips through full screen (Alt+Enter there
and back), and a level with blockers (locks, lianas, keys and a crystal: a data copy whose first stage
deals what the second stage does); the menu's and the levels' aims come beside the start-up aim.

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


def launch(command, work, env_extra=None):
    env = dict(os.environ)
    env.update({"SUNSTONES_STARTUP_TRACE": "1", "XDG_DATA_HOME": str(work / "xdg"), "SUNSTONES_NO_DIALOG": "1",
                "ASAN_OPTIONS": "detect_leaks=0"})
    env.update(env_extra or {})
    started = time.monotonic() * 1000.0
    process = subprocess.Popen(command, cwd=work, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               text=True)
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


def play_first_level():
    """A new player's way into the first level, as xdotool gives it: the name, Play, the intro comic's Skip."""
    window = ""
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--name", "^Sunstones$"], capture_output=True, text=True)
        window = found.stdout.split()[0] if found.stdout.split() else ""
        if window:
            break
        time.sleep(0.1)
    if not window:
        raise RuntimeError("no game window to play in")
    # On a machine loaded by other work the game takes longer to react: the pauses grow with the load, or
    # the input would reach the menu before it is ready and the "level" would be measured on the menu.
    slow = max(1.0, os.getloadavg()[0] / 8.0)
    time.sleep(2 * slow)
    xdotool("type", "--delay", "50", "Bench")
    xdotool("key", "Return")
    time.sleep(2 * slow)
    for x, y, pause in ((512, 260, 4), (144, 720, 6)):  # Play, then Skip
        xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.3)
        xdotool("click", "1")
        time.sleep(pause * slow)


def round_trips_to_full_screen(count):
    """The first level, then `count` round trips through full screen (Alt+Enter there and back)."""
    def drive():
        play_first_level()
        slow = max(1.0, os.getloadavg()[0] / 8.0)
        for _ in range(count):
            for _ in range(2):
                xdotool("key", "alt+Return")
                time.sleep(3 * slow)
    return drive


def measure_steady(command, work, last, settle, seconds, drive=None):
    """CPU % of one core over `seconds` after `settle`, VmHWM in KiB and the resident memory by group;
    `drive` runs after the last stage, before the settling time."""
    process, started = launch(command, work)
    try:
        read_stages(process, started, last)
        if drive:
            drive()
        time.sleep(settle)
        hz = os.sysconf("SC_CLK_TCK")
        before = proc_cpu_ticks(process.pid)
        time.sleep(seconds)
        after = proc_cpu_ticks(process.pid)
        return 100.0 * (after - before) / hz / seconds, proc_hwm_kib(process.pid), proc_memory_groups(process.pid)
    finally:
        stop(process)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=str(ROOT / "build-bench/src/sunstones"))
    parser.add_argument("--floor", default=str(ROOT / "build-bench/bench/bench-startup-floor"))
    parser.add_argument("--data", default=str(ROOT / "build-bench/src/Data"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=10.0, help="CPU sampling time of each screen")
    parser.add_argument("--idle-runs", type=int, default=3, help="runs of each idle screen (medians reported); 0 measures the start-up alone")
    parser.add_argument("--texture-bench", default=str(ROOT / "build-bench/bench/bench-texture-load"),
                        help="bench-texture-load, whose aim is reported beside the start-up aim (skipped when absent)")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable, *sys.argv])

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
    print(f"Idle screens and a level: CPU (% of one core over {args.seconds:.0f} s) and peak memory (VmHWM), medians of "
          f"{args.idle_runs} runs:")
    idle = {}
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        logo = data_variant(args.data, work / "logo", '<Logo Picture="Logo/Title.png" FadeUpTime="0.4" '
                                                      'ShowTime="600" FadeDownTime="0.4"/>')
        menu = data_variant(args.data, work / "menu", "")  # no logo: the menu starts at once
        blockers = data_variant(args.data, work / "blockers", "", blockers=True)
        screens = [("floor", floor, "first frame", 1.0, None),
                   ("logo", [game[0], "-data", str(logo)], "first logo frame", 1.0, None),
                   ("menu", [game[0], "-data", str(menu)], "first frame", 3.0, None),
                   ("level", [game[0], "-data", str(menu)], "first frame", 2.0, play_first_level),
                   ("level, 2 full-screen round trips", [game[0], "-data", str(menu)], "first frame", 2.0,
                    round_trips_to_full_screen(2)),
                   ("level with blockers", [game[0], "-data", str(blockers)], "first frame", 2.0, play_first_level)]
        for run in range(args.idle_runs):
            for name, command, last, settle, drive in screens:
                with tempfile.TemporaryDirectory() as run_folder:
                    idle.setdefault(name, []).append(
                        measure_steady(command, pathlib.Path(run_folder), last, settle, args.seconds, drive))
    for name, runs in idle.items():
        cpu = statistics.median(r[0] for r in runs)
        hwm = statistics.median(r[1] for r in runs) / 1024
        rss = statistics.median(sum(r[2].values()) for r in runs) / 1024
        print(f"  {name:34} {cpu:6.1f} %  {hwm:7.1f} MiB  (resident at the end {rss:6.1f} MiB)")
    print("Resident memory by kind at the end of the run (medians, MiB):")
    short = {"level, 2 full-screen round trips": "level fs", "level with blockers": "blockers"}
    columns = {name: short.get(name, name) for name in idle}
    print(f"  {'':30} " + " ".join(f"{columns[name]:>8}" for name in idle))
    for group in MEMORY_GROUPS:
        print(f"  {group:30} " + " ".join(f"{statistics.median(r[2][group] for r in runs) / 1024:8.1f}"
                                            for runs in idle.values()))
    floor_cpu = statistics.median(r[0] for r in idle["floor"])
    menu_cpu = statistics.median(r[0] for r in idle["menu"])
    floor_hwm = statistics.median(r[1] for r in idle["floor"]) / 1024
    menu_hwm = statistics.median(r[1] for r in idle["menu"]) / 1024
    aims.append(f"menu idle CPU within {IDLE_CPU_AIM} points of the floor: {menu_cpu - floor_cpu:+.1f} points "
                f"({'met' if menu_cpu - floor_cpu <= IDLE_CPU_AIM else 'not met'})")
    aims.append(f"menu peak memory within the floor + {IDLE_MEMORY_AIM} MiB: {menu_hwm - floor_hwm:+.1f} MiB "
                f"({'met' if menu_hwm - floor_hwm <= IDLE_MEMORY_AIM else 'not met'})")

    for name in ("level", "level, 2 full-screen round trips", "level with blockers"):
        level_cpu = statistics.median(r[0] for r in idle[name])
        level_hwm = statistics.median(r[1] for r in idle[name]) / 1024
        aims.append(f"{name}: CPU at most {LEVEL_CPU_AIM:.0f} % of a core: {level_cpu:.1f} % "
                    f"({'met' if level_cpu <= LEVEL_CPU_AIM else 'not met'})")
        aims.append(f"{name}: peak memory within the floor + {IDLE_MEMORY_AIM} MiB: {level_hwm - floor_hwm:+.1f} MiB "
                    f"({'met' if level_hwm - floor_hwm <= IDLE_MEMORY_AIM else 'not met'})")

    if os.path.exists(args.texture_bench):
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
