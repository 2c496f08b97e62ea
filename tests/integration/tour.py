#!/usr/bin/env python3
"""The screen tour's eyes (tour.sh): waits on the views the test host writes (SUNSTONES_TEST_VIEWS), and checks
a grab of the X display against them.

  tour.py wait VIEWS PID SECONDS CONDITION...   until every condition holds in two dumps in a row that agree
  tour.py grab VIEWS PID SECONDS GRAB.ppm KEEP CONDITION...
                                                 once settled, grabs the X display and keeps the views it shows
  tour.py check NAME GRAB.ppm VIEWS X Y W H      the checks of one screen; W x H is the window's client area
  tour.py move GRAB.ppm VIEWS X Y W H            a swap of two stones that lines up three, seen on the grab
  tour.py where VIEWS PATTERN                    the centre of a drawn button of that class, owner or label
                                                 ("label:TEXT": of that label alone)

A condition is "shown:CLASS" (a control of a class whose name holds CLASS, or below a view of such a class, is
drawn whole, alpha 1),
"gone:CLASS" (none is drawn), "text:TEXT" (a text line reading TEXT is drawn whole) or "any" (only the rest).
Every dump the wait looks at must also agree with the one before on the place of every panel, button and text
and on the alpha of every view listed, so that nothing is sliding or fading when the grab is taken.
"""
import collections
import os
import shutil
import subprocess
import sys
import time

DESIGN_W, DESIGN_H = 1024, 768

# Faults still open, each with who mends it: a check that finds one of these warns instead of failing. Each entry
# is (check, screen prefix, what the finding names, the fault); remove an entry once its mend lands.
KNOWN_FAULTS = []

# Grabs named for a screen, by name, and the class of the views that make that screen: the grab must show one of
# them drawn whole, under nothing drawn after it.
SCREENS = {"logo": "cShowLogo"}


class View:
    def __init__(self, line):
        parts = line.rstrip("\n").split(" ", 10)
        self.index, self.parent = int(parts[0]), int(parts[1])
        self.kind, self.cls, self.owners = parts[2], parts[3], parts[4]
        self.rect = tuple(map(int, parts[5:9]))
        self.alpha = float(parts[9])
        self.text = parts[10] if len(parts) > 10 else ""

    def name(self):
        label = ' "%s"' % self.text if self.text else ""
        return "%s %s%s at %d,%d-%d,%d" % (self.kind, self.cls, label, *self.rect)


def read_views(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            lines = file.readlines()
    except OSError:
        return None, []
    if not lines or not lines[0].startswith("dump "):
        return None, []
    return int(lines[0].split()[1]), [View(line) for line in lines[1:] if line.strip()]


def alpha_key(v):
    """What names a view across dumps for its alpha: its kind, class, owners, text and place."""
    return v.kind, v.cls, v.owners, v.text, v.rect


def layout(views, pulsing=frozenset()):
    """What must hold still before a grab: the places of the panels, buttons and texts shown, whether each may
    bob (a button with no label of its own, a statue of the shop, bobs a few units for as long as it is shown),
    and the alpha of every view shown, pictures and effects too, so that a fade is seen as moving. A view seen
    pulsing (its alpha rose and fell while the screen settled: a house site that beckons) is held by its
    place alone, since it never holds still."""
    labelled = {v.parent for v in views if v.kind == "text"}

    def alpha(v):
        return -1.0 if alpha_key(v) in pulsing else round(v.alpha, 2)
    placed = [(v.kind, v.cls, v.text, v.rect, v.kind == "button" and v.index not in labelled, alpha(v))
              for v in views if v.kind != "control" and v.alpha > 0.01]
    # A text box's caret blinks for as long as the box has the keys: it is never still.
    faded = [(v.kind, v.cls, v.owners, alpha(v)) for v in views
             if v.kind == "control" and v.alpha > 0.01 and not v.owners.startswith("Engine::cTextBox")]
    return sorted(placed), sorted(faded)


class Pulses:
    """The views whose alpha has both risen and fallen over the dumps seen: a fade goes one way, a pulse both."""
    def __init__(self):
        self.last, self.rose, self.fell, self.pulsing = {}, set(), set(), set()

    def see(self, views):
        for v in views:
            key = alpha_key(v)
            before = self.last.get(key)
            if before is not None and abs(v.alpha - before) > 0.005:
                (self.rose if v.alpha > before else self.fell).add(key)
                if key in self.rose and key in self.fell:
                    self.pulsing.add(key)
            self.last[key] = v.alpha
        return frozenset(self.pulsing)


def same_layout(a, b):
    """Whether two layouts agree: every place and alpha the same, a bobbing one within four units, so that a
    statue's bobbing never keeps the screen from settling while a panel or label sliding or fading in still does."""
    (placed_a, faded_a), (placed_b, faded_b) = a, b
    return faded_a == faded_b and len(placed_a) == len(placed_b) and all(
        x[:3] == y[:3] and x[4:] == y[4:] and max(abs(p - q) for p, q in zip(x[3], y[3])) <= (4 if x[4] else 0)
        for x, y in zip(placed_a, placed_b))


def holds(condition, views):
    what, _, arg = condition.partition(":")
    if what == "shown":
        return any((arg in v.cls or arg in v.owners) and v.alpha >= 0.99 for v in views)
    if what == "gone":
        return not any((arg in v.cls or arg in v.owners) and v.alpha > 0.01 for v in views)
    if what == "text":
        return any(v.text == arg and v.alpha >= 0.99 for v in views)
    return what == "any"


def alive(pid, what):
    try:
        os.kill(pid, 0)
    except OSError:
        sys.exit("the game ended while waiting for %s" % what)


def settle(path, pid, end, conditions, pulses=None):
    """The dump number, layout and pulsing views of the first dump that holds every condition and agrees with
    the one before it, or None when the time runs out."""
    pulses = pulses or Pulses()
    last = None
    while time.time() < end:
        number, views = read_views(path)
        if number is not None and (last is None or number != last[0]):
            ok = all(holds(c, views) for c in conditions)
            pulsing = pulses.see(views)
            if ok and last is not None and last[1] and same_layout(layout(views, pulsing), layout(last[2], pulsing)):
                return number, layout(views, pulsing), pulsing
            last = (number, ok, views)
        alive(pid, " ".join(conditions))
        time.sleep(0.1)
    return None


def unsettled(path, seconds, conditions):
    _, views = read_views(path)
    sys.exit("the views did not settle on %s in %d s; drawn: %s" % (
        " ".join(conditions), seconds, "; ".join(v.name() for v in views if v.kind != "control")[:3000]))


def wait(path, pid, seconds, conditions):
    if settle(path, pid, time.time() + seconds, conditions) is None:
        unsettled(path, seconds, conditions)
    return 0


def changes(a, b):
    """What differs between two layouts, places aside: the views that came, went or changed their alpha."""
    def views(lay):
        placed, faded = lay
        return collections.Counter([x[:3] + x[5:] for x in placed] + faded)
    came, went = views(b) - views(a), views(a) - views(b)
    return "; ".join(["+%s" % (x,) for x in came] + ["-%s" % (x,) for x in went])[:600] or "places"


def grab(path, pid, seconds, grab_path, keep, conditions):
    """Settles, grabs the display and keeps the views the grab shows. The game goes on while the grab is taken,
    and a view listed after it may not be on it yet (a stage shown the frame after), so the grab counts only
    when a dump written after it still agrees with the one the settle ended on; else it settles and grabs
    again."""
    end = time.time() + seconds
    pulses = Pulses()
    while True:
        settled = settle(path, pid, end, conditions, pulses)
        if settled is None:
            unsettled(path, seconds, conditions)
        shutil.copyfile(path, keep + ".new")
        subprocess.run(["import", "-window", "root", "-depth", "8", grab_path], check=True)
        grabbed = read_views(path)[0] or settled[0]
        while time.time() < end:
            number, views = read_views(path)
            if number is not None and number > grabbed:
                break
            alive(pid, "a dump after the grab")
            time.sleep(0.05)
        else:
            unsettled(path, seconds, conditions)
        _, kept = read_views(keep + ".new")
        pulsing = pulses.see(views)
        if same_layout(layout(views, pulsing), settled[1]) and same_layout(layout(kept, pulsing), settled[1]):
            os.replace(keep + ".new", keep)
            return 0
        print("the screen changed while %s was grabbed (%s); again" % (
            os.path.basename(grab_path), changes(settled[1], layout(views, pulsing))))


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels


class Grab:
    def __init__(self, path, x, y, w, h):
        self.width, self.height, self.pixels = read_ppm(path)
        self.scale = min(w / DESIGN_W, h / DESIGN_H)
        self.ox = x + (w - DESIGN_W * self.scale) / 2
        self.oy = y + (h - DESIGN_H * self.scale) / 2
        self.window = (x, y, w, h)

    def at(self, sx, sy):
        i = (sy * self.width + sx) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def lum(self, sx, sy):
        r, g, b = self.at(sx, sy)
        return (r * 3 + g * 6 + b) // 10

    def screen(self, rect):
        """A design rectangle on the screen, clipped to the grab."""
        x0, y0, x1, y1 = rect
        sx0 = max(0, int(self.ox + x0 * self.scale))
        sy0 = max(0, int(self.oy + y0 * self.scale))
        sx1 = min(self.width - 1, int(self.ox + x1 * self.scale))
        sy1 = min(self.height - 1, int(self.oy + y1 * self.scale))
        return sx0, sy0, sx1, sy1

    def filled(self, rect):
        """Whether a design rectangle is filled to near its corners like the face of a button: each corner, a tenth
        of the way in, has the colour of the middle of its row, and none shows the screen beside the rectangle
        while its middle does not (a shape whose colour is near the one behind it, a blue statue on the sky)."""
        x0, y0, x1, y1 = rect
        dx, dy = (x1 - x0) * 0.1, (y1 - y0) * 0.1
        _, _, mx, my = self.screen((x0, y0, (x0 + x1) / 2, (y0 + y1) / 2))
        for cx, cy in ((x0 + dx, y0 + dy), (x1 - dx, y0 + dy), (x0 + dx, y1 - dy), (x1 - dx, y1 - dy)):
            sx, sy, rx, _ = self.screen((cx, cy, (x0 + x1) / 2, cy))
            if differ(self.at(sx, sy), self.at(rx, sy), 60):
                return False
            # The screen beside the rectangle, a few pixels out on the corner's row.
            bx = self.screen((x0, cy, x0, cy))[0] - 3 if cx < (x0 + x1) / 2 else self.screen((x1, cy, x1, cy))[2] + 3
            if 0 <= bx < self.width:
                beside = self.at(bx, sy)
                if not differ(self.at(sx, sy), beside, 16) and differ(self.at(mx, my), beside, 30):
                    return False
        return True

    def edges(self, rect, inset=0.0, step=40, leave=()):
        """Horizontal steps of brightness above step in a design rectangle (less an inset fraction at each side,
        and less the rectangles in leave), and the pixels looked at."""
        x0, y0, x1, y1 = rect
        dx, dy = (x1 - x0) * inset, (y1 - y0) * inset
        sx0, sy0, sx1, sy1 = self.screen((x0 + dx, y0 + dy, x1 - dx, y1 - dy))
        holes = [self.screen(r) for r in leave]
        count = looked = 0
        for sy in range(sy0, sy1):
            previous = None
            for sx in range(sx0, sx1):
                if any(h[0] <= sx <= h[2] and h[1] <= sy <= h[3] for h in holes):
                    previous = None
                    continue
                value = self.lum(sx, sy)
                if previous is not None:
                    looked += 1
                    count += abs(value - previous) > step
                previous = value
        return count, looked


def differ(a, b, step):
    return max(abs(p - q) for p, q in zip(a, b)) > step


def inside(rect, slack=2):
    x0, y0, x1, y1 = rect
    return x0 >= -slack and y0 >= -slack and x1 <= DESIGN_W + slack and y1 <= DESIGN_H + slack


def overlap(a, b):
    return max(0, min(a[2], b[2]) - max(a[0], b[0])) * max(0, min(a[3], b[3]) - max(a[1], b[1]))


def area(rect):
    return max(0, rect[2] - rect[0]) * max(0, rect[3] - rect[1])


def ancestors(view, by_index):
    found = set()
    while view.parent >= 0 and view.parent in by_index and view.parent not in found:
        found.add(view.parent)
        view = by_index[view.parent]
    return found


def drawn_over(v, panels, by_index):
    """v lies mostly under one of panels drawn after it that is not its own: it is not seen."""
    return any(p.index > v.index and p.index not in ancestors(v, by_index)
               and overlap(v.rect, p.rect) > 0.5 * area(v.rect) for p in panels)


def tip_covers(views):
    """Findings of a tip whose box hides what its arrow points at, or a button beside that: the views on the
    arrow's line a little past it (the arrow points away from its box), or under the middle of a frame's
    arrows, and the buttons within 100 units of those (the board's stones aside)."""
    def tip(v):
        return v.cls == "cBlockingTip" or "cBlockingTip" in v.owners.split("/")
    own = [v for v in views if v.owners == "cBlockingTip" and v.alpha >= 0.5 and area(v.rect)]
    boxes = [v for v in own if v.kind == "panel"]
    arrows = [v for v in own if v.kind == "control"]
    if not boxes or not arrows:
        return []
    box = boxes[0]
    by_index = {v.index: v for v in views}
    # What an opaque panel drawn after it mostly covers (a text under the board) is not seen, so not pointed at.
    panels = [p for p in views if p.kind == "panel" and not tip(p) and p.alpha >= 0.9 and area(p.rect) > 40000]
    others = [v for v in views if not tip(v) and v.alpha >= 0.5 and 0 < area(v.rect) < DESIGN_W * DESIGN_H / 4
              and inside(v.rect) and not drawn_over(v, panels, by_index)]

    def middle(r):
        return (r[0] + r[2]) / 2, (r[1] + r[3]) / 2

    def holding(points):
        return [v for v in others if any(v.rect[0] <= px <= v.rect[2] and v.rect[1] <= py <= v.rect[3]
                                         for px, py in points)]
    if len(arrows) == 1:
        (ax, ay), (bx, by) = middle(arrows[0].rect), middle(box.rect)
        length = max(1e-6, ((ax - bx) ** 2 + (ay - by) ** 2) ** 0.5)
        dx, dy = (ax - bx) / length, (ay - by) / length
        pointed = holding([(ax + dx * t, ay + dy * t) for t in range(12, 100, 2)])
    else:
        xs, ys = zip(*(middle(a.rect) for a in arrows))
        pointed = holding([((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)])

    def near(a, b, gap):
        return a[0] - gap < b[2] and b[0] - gap < a[2] and a[1] - gap < b[3] and b[1] - gap < a[3]
    beside = [v for v in others if v.kind == "button" and not v.cls.endswith(("Item", "cButtonPrototype"))
              and any(near(v.rect, p.rect, 100) for p in pointed)]
    findings = []
    for v in pointed + [b for b in beside if b not in pointed]:
        if overlap(v.rect, box.rect) > 0:
            what = "what its arrow points at" if v in pointed else "a button beside what its arrow points at"
            findings.append(("tip", v.cls + " " + v.owners + " " + v.text,
                             "the tip's box %s hides %s, %s" % (box.name(), what, v.name())))
    return findings


def check(name, grab_path, views_path, x, y, w, h):
    _, views = read_views(views_path)
    grab = Grab(grab_path, x, y, w, h)
    by_index = {v.index: v for v in views}
    solid = [v for v in views if v.alpha >= 0.9]
    findings = []  # (check, subject, message)

    # The topmost panel (a dialog, a question) and what belongs to it; what was drawn before it, under it, is
    # the screen below and is looked at only for showing through.
    big = [v for v in solid if v.kind == "panel" and area(v.rect) > 40000]
    top = max(big, key=lambda v: v.index) if big else None
    if top:
        # A panel inside a bigger one is part of it; a holder of no size (a tip window) is not the panel drawn.
        while (top.parent in by_index and by_index[top.parent].kind == "panel"
               and area(by_index[top.parent].rect) > 0):
            top = by_index[top.parent]

    def covered(v):
        return (top is not None and v.index < top.index and top.index not in ancestors(v, by_index)
                and overlap(v.rect, top.rect) > 0.5 * area(v.rect))

    # Anything under most of an opaque panel drawn after it (the board over the level's back layer) is not seen.
    def hidden(v):
        return covered(v) or drawn_over(v, big, by_index)

    front = [v for v in solid if not hidden(v)]

    # Every panel, button and text drawn lies inside the design area.
    for v in front:
        if v.kind in ("panel", "button") or (v.kind == "text" and v.text.strip()):
            # A text's box is its line's height, a little above and below the letters.
            if not inside(v.rect, 8 if v.kind == "text" else 2):
                findings.append(("inside", v.cls + " " + v.owners + " " + v.text,
                                 "%s lies outside the design area" % v.name()))

    # A text of a panel stays within the panel's width: a line longer than its panel runs over the frame.
    for v in front:
        if v.kind != "text" or not v.text.strip():
            continue
        holder, up, seen = None, v.parent, set()
        while holder is None and up in by_index and up not in seen:
            seen.add(up)
            if by_index[up].kind == "panel" and area(by_index[up].rect) > 0:
                holder = by_index[up]
            up = by_index[up].parent
        if holder and (v.rect[0] < holder.rect[0] - 2 or v.rect[2] > holder.rect[2] + 2):
            findings.append(("inside", v.cls + " " + v.owners + " " + v.text,
                             "%s runs over the sides of %s" % (v.name(), holder.name())))

    # Every button shows a label or an icon: sharp steps of brightness inside it, not a flat or shaded fill.
    # Bare hit areas (cButtonPrototype) and scroll bars draw nothing of their own.
    for v in front:
        if (v.kind != "button" or not inside(v.rect) or area(v.rect) < 1500 or v.cls.endswith("cButtonPrototype")
                or "ScrollBox" in v.cls or v.cls.endswith("Item")):
            continue
        if not grab.filled(v.rect):
            continue  # a shaped button (a statue, a stone): its shape is its icon
        # Steps of a quarter of the range: a scaled picture (full screen) smooths a letter's edge over two pixels.
        count, looked = grab.edges(v.rect, 0.12, 25)
        if looked and count < max(6, looked * 0.003):
            labels = [c.text for c in views if c.parent == v.index and c.kind == "text" and c.text.strip()]
            findings.append(("label", v.name() + " " + v.owners + " " + " ".join(labels),
                             "%s shows no label or icon (%d steps in %d pixels)" % (v.name(), count, looked)))

    # No text lies over another one, and no button over a text that is not its own label (one inside it).
    texts = [v for v in front if v.kind == "text" and v.text.strip() and inside(v.rect)]
    # The board's stones are buttons too; tips and panels lie over the board on purpose.
    buttons = [v for v in front if v.kind == "button" and inside(v.rect) and not v.cls.endswith("cButtonPrototype")
               and not v.cls.endswith("Item")]
    for i, a in enumerate(texts):
        for b in texts[i + 1:] + buttons:
            if b.index in ancestors(a, by_index) or a.index in ancestors(b, by_index):
                continue
            shared = overlap(a.rect, b.rect)
            if b.kind == "button" and (shared >= 0.9 * area(a.rect) or b.index < a.index):
                continue
            if shared > 0.25 * min(area(a.rect), area(b.rect)) and area(a.rect) > 0:
                findings.append(("overlap", a.text + " " + b.cls + " " + b.owners + " " + b.text,
                                 "%s lies over %s" % (b.name(), a.name())))

    # No button lies over a picture of the screen that is not its own (a picture smaller than a quarter of the
    # screen: backgrounds and panels lie under everything).
    pictures = [v for v in front if v.kind == "control" and 0 < area(v.rect) < DESIGN_W * DESIGN_H / 4 and inside(v.rect)]
    for b in buttons:
        if not any(c.parent == b.index and c.kind == "text" for c in views):
            continue  # only labelled buttons: a figure's shadow or glow lies under it on purpose
        for p in pictures:
            if p.index > b.index or p.index in ancestors(b, by_index) or b.index in ancestors(p, by_index):
                continue
            if b.parent >= 0 and b.parent in ancestors(p, by_index) or b.owners.split("/")[0] != p.owners.split("/")[0]:
                continue
            if overlap(b.rect, p.rect) > 0.2 * area(p.rect):
                findings.append(("overlap", b.cls + " " + b.owners + " " + p.cls,
                                 "%s lies over %s" % (b.name(), p.name())))

    # No text of the screen below a panel shows through it: a text under the topmost panel, clear of
    # anything of the panel's own, shows no more steps of brightness, faint ones too, than the bare panel does
    # (the panel less everything drawn on it and less the texts below).
    if top and inside(top.rect):
        own = [v for v in solid if not covered(v) and v.kind != "control" and v.index != top.index
               and overlap(v.rect, top.rect) > 0]
        below = [t for t in solid if t.kind == "text" and t.text.strip() and covered(t)]
        count, looked = grab.edges(top.rect, 0.05, 12, [v.rect for v in own + below])
        base = count / looked if looked else 0
        for t in below:
            r = t.rect
            if overlap(r, top.rect) < area(r) * 0.9 or any(overlap(r, o.rect) > 0.1 * area(r) for o in own):
                continue
            count, looked = grab.edges(r, 0, 12)
            if looked and count / looked > max(0.02, base * 3):
                findings.append(("through", t.text, "%s shows through the %s over it" % (t.name(), top.cls)))

    # In full screen, nothing is drawn on the letterbox bars: they keep one colour.
    if grab.ox >= 1:
        bar = grab.at(0, 0)
        right = int(grab.ox + DESIGN_W * grab.scale) + 1
        for sx0, sx1 in ((0, int(grab.ox) - 1), (right, grab.width)):
            for sy in range(0, grab.height, 3):
                for sx in range(sx0, sx1, 3):
                    if max(abs(a - b) for a, b in zip(grab.at(sx, sy), bar)) > 8:
                        findings.append(("bars", "", "the letterbox bar at %d,%d shows %s, not the bar's %s"
                                         % (sx, sy, grab.at(sx, sy), bar)))
                        break
                else:
                    continue
                break

    findings += tip_covers(views)

    screen_name = name.split("-", 1)[-1]
    wanted = SCREENS.get(screen_name)
    if wanted:
        def of_screen(v):
            return v.cls == wanted or wanted in v.owners.split("/")
        over = [p for p in views if p.alpha >= 0.5 and not of_screen(p)]
        if not any(of_screen(v) and v.alpha >= 0.99 and area(v.rect) and not drawn_over(v, over, by_index)
                   for v in views):
            findings.append(("screen", wanted, "the grab shows no %s; drawn: %s" % (
                wanted, "; ".join(v.name() for v in views if v.alpha > 0.01)[:600] or "nothing")))

    failed = 0
    for kind, subject, message in findings:
        fault = next((f for c, screen, part, f in KNOWN_FAULTS
                      if c == kind and screen_name.startswith(screen) and part in subject), None)
        if fault:
            print("WARN %s: %s [known: %s]" % (name, message, fault))
        else:
            print("FAIL %s: %s" % (name, message))
            failed += 1
    return 1 if failed else 0


def colour(grab, rect):
    """The hue class of a stone: the mean colour of its middle."""
    x0, y0, x1, y1 = rect
    sx0, sy0, sx1, sy1 = grab.screen((x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.55, x1 - (x1 - x0) * 0.3, y1 - (y1 - y0) * 0.2))
    pixels = [grab.at(x, y) for y in range(sy0, sy1) for x in range(sx0, sx1)]
    r, g, b = (sum(p[i] for p in pixels) // max(1, len(pixels)) for i in range(3))
    return (r // 48, g // 48, b // 48)


def move(grab_path, views_path, x, y, w, h):
    """Two neighbouring stones whose swap lines up three of a colour, as a player finds them: "X0 Y0 X1 Y1"."""
    _, views = read_views(views_path)
    grab = Grab(grab_path, x, y, w, h)
    stones = [v for v in views if v.kind == "button" and v.cls.endswith("Item") and v.alpha >= 0.9]
    if not stones:
        return 1
    size = stones[0].rect[2] - stones[0].rect[0] + 8
    left = min(v.rect[0] for v in stones)
    top = min(v.rect[1] for v in stones)
    board = {}
    for v in stones:
        board[((v.rect[0] - left + size // 2) // size, (v.rect[1] - top + size // 2) // size)] = (colour(grab, v.rect), v)
    def lined(cells, at):
        c = cells.get(at, (None,))[0]
        for dx, dy in ((1, 0), (0, 1)):
            run = 1
            for sign in (1, -1):
                k = 1
                while cells.get((at[0] + sign * dx * k, at[1] + sign * dy * k), (None,))[0] == c:
                    run += 1
                    k += 1
            if c is not None and run >= 3:
                return True
        return False
    for a in sorted(board):
        for b in ((a[0] + 1, a[1]), (a[0], a[1] + 1)):
            if b not in board:
                continue
            swapped = dict(board)
            swapped[a], swapped[b] = board[b], board[a]
            if lined(swapped, a) or lined(swapped, b):
                ra, rb = board[a][1].rect, board[b][1].rect
                print((ra[0] + ra[2]) // 2, (ra[1] + ra[3]) // 2, (rb[0] + rb[2]) // 2, (rb[1] + rb[3]) // 2)
                return 0
    return 1


def where(path, pattern):
    _, views = read_views(path)
    label = pattern[len("label:"):] if pattern.startswith("label:") else None
    found = [v for v in views if v.kind == "button" and v.alpha >= 0.9 and inside(v.rect)
             and ((label is None and (pattern in v.cls or pattern in v.owners))
                  or any(c.parent == v.index and c.text == (pattern if label is None else label) for c in views))]
    if not found:
        return 1
    x0, y0, x1, y1 = found[-1].rect
    print((x0 + x1) // 2, (y0 + y1) // 2)
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "move":
        sys.exit(move(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8])))
    if sys.argv[1] == "where":
        sys.exit(where(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "wait":
        sys.exit(wait(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5:]))
    if sys.argv[1] == "grab":
        sys.exit(grab(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5], sys.argv[6], sys.argv[7:]))
    if sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4], *map(int, sys.argv[5:9])))
    sys.exit("usage: tour.py wait|grab|check|move|where ...")
