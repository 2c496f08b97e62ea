"""The real game on data folders that each hold one kind of hostile file, loose or as a member of a pack.

Each kind is one start of the game on a copy of the sample data with that file put in. The game must end
within seconds with code 1 and an error naming the file, or run on with a log line naming it, and never end
by a signal or hold more than 512 MiB at its peak (the sanitizer build of the whole game on the plain sample
data peaks near 250 MiB; the faults these files showed cost gigabytes). Documents above the size a document
may hold are refused before they are read: those starts may not peak above the idle game's peak (a start on
the plain copy, run on in the title screen) by more than 64 MiB.

Usage: hostile_data.py GAME DATA WORK loose|pack [GROUP|KIND...]
GAME is the executable (with "Data" beside it, which this script points at each copy), DATA the sample data,
WORK an empty working folder. Without a GROUP (of GROUPS) or KIND every kind is started, one after another;
CTest runs each group as a test of its own, so that the groups go side by side.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import zipfile

game, data, work, placement = sys.argv[1:5]
only = set(sys.argv[5:])
corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")
MiB = 1024 * 1024
MEMORY_LIMIT = 512 * MiB
IDLE_MARGIN = 64 * MiB
START_SECONDS = 150  # 50,000 logos on a sanitizer build of a machine at a load of 40 passed 60
RUN_ON_SECONDS = 3   # a game that runs on keeps running this long after it named the file


def seed(harness, name):
    """A seed of a fuzz harness, grown when it is a recipe (tests/fuzz/Grow.h)."""
    raw = open(os.path.join(corpus, harness, name), "rb").read()
    if raw[:1] != b"\xfe":
        return raw
    count = int.from_bytes(raw[1:4], "little")
    at, parts = 4, []
    for _ in range(3):
        length = int.from_bytes(raw[at:at + 2], "little")
        parts.append(raw[at + 2:at + 2 + length])
        at += 2 + length
    return parts[0] + parts[1] * count + parts[2] * count + raw[at:]


def nested_layers(depth):
    """A title screen whose background nests sliced layers depth deep."""
    layer = b"<L sliceTopLeft='1,1' Picture='UI/Art/button.png' Visible='1' Enable='1'><Background>"
    return (b"<MainMenu Visible='0' Enable='1'><Background>" + layer * depth + b"</Background></L>" * depth +
            b"</Background></MainMenu>")


def wide_logos(count):
    logo = b"<Logo Picture='Logo/Emblem.png' ShowTime='0.1'/>"
    return b"<ShowLogo Visible='0' Enable='1'><List>" + logo * count + b"</List></ShowLogo>"


def pyro_with_bitmap(tga):
    """A particle file whose one emitter draws the embedded bitmap."""
    return (b"pyro 1\nbitmap spark %d\n" % len(tga) + tga +
            b"\nemitter glints\n  rate 20\n  life 0.5\n  size 0 8\n  bitmap spark\n  max 50\nend\n")


def logos_with(after, size, filler, opening=b"", closing=b""):
    """The sample logo sequence with size bytes of filler, between opening and closing, put in after the text
    after: 255 MiB of spaces deflate to 250 KB. It comes in chunks of 1 MiB, so that this script never holds it:
    the game's peak as the system counts it takes in the memory of the process that started it."""
    def chunks(text):
        at = text.index(after) + len(after)
        yield text[:at] + opening
        for _ in range(size // MiB):
            yield filler * MiB
        yield filler * (size % MiB) + closing + text[at:]
    return chunks


def rle_tga(width, height, packets):
    """A 32-bit run-length TGA declaring width x height over a few packets of 128 pixels."""
    header = bytes([0, 0, 10]) + bytes(9) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes([32, 8])
    return header + (b"\xff\x10\x20\x30\xff") * packets


# The title screen with a particle layer: a particle file reaches the game through it.
MENU_WITH_PARTICLES = ("MainMenu/MainMenu.xml", lambda text: text.replace(
    b"<Background>", b"<BackPyro><Glints pyro_file='Particles/sparkle.pyro' position='512,384' Visible='1' "
    b"Enable='1'/></BackPyro><Background>", 1))

# kind: (files to put in, {path: bytes or a function of the sample file's bytes}; what happens: "error" or
# "runs"; the text that must name the file in error.log (error) or syslog.log (runs)).
KINDS = {
    "png-declares-8192": ({"Logo/Emblem.png": seed("fuzz-read-mng", "png-8192-from-little-data.png")},
                          "error", "Logo/Emblem.png"),
    "png-padded-with-text": ({"Logo/Emblem.png": seed("fuzz-image-file", "png-8192-padded-with-text.png")},
                             "error", "Logo/Emblem.png"),
    "jng-declares-8192": ({"Logo/Emblem.png": seed("fuzz-read-mng", "jng-8192-from-little-data.jng")},
                          "error", "Logo/Emblem.png"),
    "jpeg-padded-with-comments": ({"Logo/Emblem.png": seed("fuzz-image-file", "jpeg-8192-padded-with-comments.jpg")},
                                  "error", "Logo/Emblem.png"),
    "layers-nested-124": ({"MainMenu/MainMenu.xml": nested_layers(124)}, "error", "MainMenu/MainMenu.xml"),
    "logos-50000": ({"Logo/ShowLogo.xml": wide_logos(50000)}, "runs", 'Module "Modules/LogoModule.xml" running'),
    "attribute-defaults": ({"Logo/ShowLogo.xml": seed("fuzz-text-xml", "grown-attribute-defaults.xml")},
                           "error", "Logo/ShowLogo.xml"),
    "particles-at-format-maxima": (dict([MENU_WITH_PARTICLES,
                                         ("Particles/sparkle.pyro", seed("fuzz-pyro-file", "format-maxima.pyro"))]),
                                   "runs", "Particles/sparkle.pyro"),
    "particle-tga-declares-8192": (dict([MENU_WITH_PARTICLES,
                                         ("Particles/sparkle.pyro", pyro_with_bitmap(rle_tga(8192, 8192, 16)))]),
                                   "runs", "Particles/sparkle.pyro"),
    "particle-tga-wider-than-8192": (dict([MENU_WITH_PARTICLES,
                                           ("Particles/sparkle.pyro",
                                            pyro_with_bitmap(seed("fuzz-pyro-tga", "wider-than-8192.tga")))]),
                                     "runs", "Particles/sparkle.pyro"),
}

# Documents that hold far more than a document may: refused by their size, before a byte is read or inflated,
# with this reason beside the file's name.
SIZE_REASON = "more than the 16 MiB a document may hold"
SIZE_REFUSED = {
    "spaces-255-mib": ({"Logo/ShowLogo.xml": logos_with(b"<List>", 255 * MiB, b" ")},
                       "error", "Logo/ShowLogo.xml"),
    "attribute-128-mib": ({"Logo/ShowLogo.xml": logos_with(b"<ShowLogo", 128 * MiB, b"x", b' Note="', b'"')},
                          "error", "Logo/ShowLogo.xml"),
}
KINDS.update(SIZE_REFUSED)

# Files of the player's own folder, which the game finds beside the data: profiles listed with one ID and with
# the largest ID (the harness's seeds, after the byte that picks its reader). The game runs on and gives the
# repeated ID a fresh one.
USER_FILES = {
    "profiles-sharing-an-id": {"profiles/profiles.xml": seed("fuzz-profile", "list-shared-id")[1:]},
    "profile-with-the-largest-id": {"profiles/profiles.xml": seed("fuzz-profile", "list-top-id-and-next-below")[1:]},
    "damaged-profile-list": {"profiles/profiles.xml": b"<Profiles NextID="},
}
KINDS["profiles-sharing-an-id"] = ({}, "runs", "shared its ID with another profile")
KINDS["profile-with-the-largest-id"] = ({}, "runs", 'Module "Modules/MenuModule.xml" running')
KINDS["damaged-profile-list"] = ({}, "runs", 'The per-user file "profiles/profiles.xml" does not load and is deleted')


# The kinds by what they try, for CTest to run side by side; every kind is in one group.
GROUPS = {
    "images": ["png-declares-8192", "png-padded-with-text", "jng-declares-8192", "jpeg-padded-with-comments"],
    "documents": ["layers-nested-124", "attribute-defaults"],
    "logos": ["logos-50000"],
    "outsized": list(SIZE_REFUSED),
    "particles": ["particles-at-format-maxima", "particle-tga-declares-8192", "particle-tga-wider-than-8192"],
    "profiles": list(USER_FILES),
}
assert sorted(sum(GROUPS.values(), [])) == sorted(KINDS), "a kind outside the groups, or in two"
unknown = only - set(GROUPS) - set(KINDS)
if unknown:
    sys.exit("FAIL: no kind or group " + ", ".join(sorted(unknown)))
only = set(sum((GROUPS.get(name, [name]) for name in only), []))


def prepare_base():
    """A copy of the sample data whose logos pass quickly, so that the title screen comes within seconds."""
    base = os.path.join(work, "base")
    shutil.copytree(data, base, symlinks=False)
    logos = os.path.join(base, "Logo/ShowLogo.xml")
    text = open(logos, "rb").read()
    text = re.sub(rb'(FadeUpTime|ShowTime|FadeDownTime)="[^"]*"', rb'\1="0.05"', text)
    open(logos, "wb").write(text)
    return base


def make_folder(base, name, files):
    folder = os.path.join(work, name, "Data")
    shutil.copytree(base, folder, symlinks=False)
    contents = {}
    for path, content in files.items():
        if callable(content):
            content = content(open(os.path.join(base, path), "rb").read())
        contents[path] = content
    for path, content in contents.items():
        if isinstance(content, bytes):
            contents[path] = [content]
    if placement == "pack":
        with zipfile.ZipFile(os.path.join(folder, "hostile.pack"), "w", zipfile.ZIP_DEFLATED) as pack:
            for path, chunks in contents.items():
                with pack.open(path, "w") as member:
                    for chunk in chunks:
                        member.write(chunk)
    else:
        for path, chunks in contents.items():
            with open(os.path.join(folder, path), "wb") as file:
                for chunk in chunks:
                    file.write(chunk)
    return folder


def peak_of(pid):
    try:
        for line in open("/proc/%d/status" % pid):
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def run(name, folder, outcome, text, limit=MEMORY_LIMIT, reason=""):
    """One start of the game on folder; returns a list of what went wrong and the peak memory. An error must
    name the file and give the reason."""
    place = os.path.join(work, name)
    link = os.path.join(os.path.dirname(game), "Data")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(folder, link)
    logs = os.path.join(place, "state", "Sunstones")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(place, "xdg"), XDG_STATE_HOME=os.path.join(place, "state"))
    for path, content in USER_FILES.get(name, {}).items():
        path = os.path.join(place, "xdg", "Sunstones", path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "wb").write(content)
    # AddressSanitizer keeps freed memory back for a while; a short quarantine keeps the peak the game's own.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16:allocator_release_to_os_interval_ms=100"
    stderr = open(os.path.join(place, "stderr.txt"), "wb")
    process = subprocess.Popen([game], cwd=place, env=env, stderr=stderr, stdout=subprocess.DEVNULL)
    problems, peak, status, usage = [], 0, None, None
    named_at = None
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        status = None
        peak = max(peak, peak_of(process.pid))
        if outcome == "runs":
            log = os.path.join(logs, "syslog.log")
            if named_at is None and os.path.exists(log) and text.lower() in open(log, errors="replace").read().lower():
                named_at = time.monotonic()
            if named_at is not None and time.monotonic() - named_at > RUN_ON_SECONDS:
                break
        time.sleep(0.1)
    if status is None:
        if outcome == "error":
            problems.append("still running after %d seconds" % START_SECONDS)
        elif named_at is None:
            problems.append("no line naming %s in syslog.log after %d seconds" % (text, START_SECONDS))
        process.send_signal(signal.SIGTERM)
        _, status, usage = os.wait4(process.pid, 0)
    peak = max(peak, usage.ru_maxrss * 1024)
    if os.WIFSIGNALED(status):
        problems.append("ended by signal %d" % os.WTERMSIG(status))
    else:
        code = os.WEXITSTATUS(status)
        if code != (1 if outcome == "error" else 0):
            problems.append("exit code %d" % code)
            if outcome == "runs":
                # A game that should have run on: what it said on the way out (sanitizer reports go there).
                for log in ("error.log", "stderr.txt"):
                    path = os.path.join(place if log == "stderr.txt" else logs, log)
                    if os.path.exists(path):
                        problems.append("%s:\n%s" % (log, open(path, errors="replace").read()[-3000:]))
    if outcome == "error":
        report = ""
        for log in ("error.log", "stderr.txt"):
            path = os.path.join(place if log == "stderr.txt" else logs, log)
            if os.path.exists(path):
                report += open(path, errors="replace").read()
        # The error names the file by its index key, which is lower case.
        if text.lower() not in report.lower() or reason not in report:
            problems.append("the error does not name %s %s:\n%s" % (text, reason, report[-2000:]))
    if peak > limit:
        problems.append("peak memory %d MiB, above %d MiB" % (peak // MiB, limit // MiB))
    print("%-30s %-5s %-5s peak %4d MiB%s" % (name, placement, outcome, peak // MiB,
                                              "" if not problems else ": " + "; ".join(problems)), flush=True)
    return problems, peak


def start(name, files, outcome, text, **checks):
    os.makedirs(os.path.join(work, name))
    result = run(name, make_folder(base, name, files), outcome, text, **checks)
    shutil.rmtree(os.path.join(work, name, "Data"))
    return result


base = prepare_base()
failed = []
idle_peak = None
for name, (files, outcome, text) in KINDS.items():
    if only and name not in only:
        continue
    checks = {}
    if name in SIZE_REFUSED:
        if idle_peak is None:
            problems, idle_peak = start("idle", {}, "runs", 'Module "Modules/MenuModule.xml" running')
            if problems:
                failed.append("idle")
        checks = dict(limit=idle_peak + IDLE_MARGIN, reason=SIZE_REASON)
    if start(name, files, outcome, text, **checks)[0]:
        failed.append(name)
if failed:
    sys.exit("FAIL: " + ", ".join(failed))
print("PASS")
