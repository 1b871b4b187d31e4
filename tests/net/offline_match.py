#!/usr/bin/env python3
"""The quick start played head-less, end to end, in one process: side 1 (scripted) against the
computer player of side 2 on the start map.

The route: the start-up screens, the main menu (which starts the one-player match), the loading
screen's click. The quick start loads the map in the editor and the loading screen switches it
straight to play; the script then opens the Escape menu and switches editor mode on (the map
editor), and off again, which starts the match afresh from the map with the tick counter at 0.
Everything after that is keyed by ticks of the fresh match.

Checks: exit code 0 past tick 3600 and no "ERROR:" line; no barrier while the editor is open;
the computer builds a refinery, a barracks and a war factory by tick 3600 (their build times
bounded first); the order round trip of the placed tank; the map's trigger and its HUD message;
the console's command and its settings key; four pictures against golden ones; two runs with one
seed give one digest.
"""

import argparse
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import zlib

SEED = 7
LAST_TICK = 3600
MAX_STEPS = 30000        # a safety bound: the run closes itself past LAST_TICK
TOLERANCE = 12           # the mean absolute difference per channel a picture may show
TANK_TARGET = (0, -8)    # the right press: (columns, rows) from the tank's cell, 8 rows on

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message, flush=True)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- the compiled ruleset ----

def records(path):
    """The records of a compiled ruleset file: name -> (id, values)."""
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    out = {}
    for i in range(1, len(lines) - 1):
        if lines[i - 1] == "" and lines[i] and i + 1 < len(lines) and re.match(r"^-?\d", lines[i + 1]):
            values = [float(v) for v in lines[i + 1].split()]
            out[lines[i]] = (int(values[0]), values)
    return out


# ---- PNG pictures (8-bit RGBA or RGB, as the game and the goldens write them) ----

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": not 8-bit RGB or RGBA")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
    return width, height, bytes(rgb)


def compare_picture(name, captured, golden, write):
    if write:
        shutil.copy(captured, golden)
        print("recorded " + golden, flush=True)
        return
    if not os.path.exists(captured):
        fail("the picture %s was not captured" % name)
        return
    w1, h1, a = read_png(captured)
    w2, h2, b = read_png(golden)
    if (w1, h1) != (w2, h2):
        fail("%s is %dx%d, its golden picture %dx%d" % (name, w1, h1, w2, h2))
        return
    mean = sum(abs(x - y) for x, y in zip(a, b)) / max(1, len(a))
    print("picture %s: mean difference %.2f" % (name, mean), flush=True)
    if mean > TOLERANCE:
        fail("%s differs from its golden picture (mean %.2f > %d)" % (name, mean, TOLERANCE))


# ---- the run ----

def script(tank_kind, captures, close_tick=LAST_TICK + 10):
    lines = []
    if captures:
        lines.append("room main+1: capture menu")
    lines += ["step 121: left press at (960, 540)"]
    if captures:
        lines.append("loaded: capture loading")
    lines += [
        "loaded: left press at (960, 540)",
        # Play begins soon after the click, and the first match stays short of tick 300, which the
        # fresh match's lines wait for. The Escape menu's row 5, "6. Editor Mode",
        # is hit from y 353 to 415 on the left; the pointer rests there before the press, for the
        # menu's highlight. The menu stays open after the switch: Escape closes it.
        "loaded+150: key 27",
        "loaded+170: pointer at (200, 384)",
        "loaded+190: left press at (200, 384)",
        "loaded+200: key 27",
    ]
    if captures:
        lines.append("loaded+250: capture editor")
    lines += [
        "loaded+270: key 27",
        "loaded+280: pointer at (200, 384)",
        "loaded+300: left press at (200, 384)",
        "loaded+310: key 27",
        # The fresh match: the tank picked (the camera centred on it) and sent 8 cells on.
        "tick 300: left press at unit of side 1 kind %d" % tank_kind,
        # A cell is 64 x 32 pixels on screen: a column is (+32, +16), a row (-32, +16).
        "tick 306: right press at (%d, %d)" % (960 + 32 * (TANK_TARGET[0] - TANK_TARGET[1]),
                                               540 + 16 * (TANK_TARGET[0] + TANK_TARGET[1])),
    ]
    if captures:
        lines.append("tick 600: capture match")
    lines += [
        "tick 700: key 192",
        "tick 702: text serverstats 1",
        # The console takes its typed line on a key press, as each typed key is one: Shift first.
        "tick 703: key 16",
        "tick 704: key 13",
        "tick 706: key 189",
        "tick %d: close" % close_tick,
    ]
    return "\n".join(lines) + "\n"


def run(args, base, work, name, tank_kind, captures, close_tick=LAST_TICK + 10):
    folder = os.path.join(work, name)
    shutil.copytree(base, folder)
    save = os.path.join(folder, "save")
    os.makedirs(save)
    with open(os.path.join(folder, "input.txt"), "w") as f:
        f.write(script(tank_kind, captures, close_tick))
    digest = os.path.join(folder, "digest.txt")
    env = dict(os.environ, PLOVIK_SAVE_ROOT=save, LIBGL_ALWAYS_SOFTWARE="1")
    command = [args.isofront, "-game", os.path.join(folder, "data.win"), "-headless", "-noaudio",
               "-maxsteps", str(MAX_STEPS), "-seed", str(SEED), "-digest", "-netport", str(free_port()),
               "-inputscript", os.path.join(folder, "input.txt"), "-debugoutput", digest]
    with open(os.path.join(folder, "log.txt"), "w") as log:
        process = subprocess.Popen(command, cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT)
    return process, folder, digest, save


def digest_lines(path):
    with open(path, errors="replace") as f:
        return [l.rstrip("\n") for l in f]


def check(args, folder, digest, save, rules, rc):
    lines = digest_lines(digest)
    if rc != 0:
        fail("the run exited with %s" % rc)
    for line in lines:
        if "ERROR:" in line:
            fail("an error line: " + line)
            break
    ticks = [(i, int(float(l.split()[1]))) for i, l in enumerate(lines) if l.startswith("tick ")]
    # The fresh match: the barriers after the last fall of the tick counter.
    restart = 0
    for k in range(1, len(ticks)):
        if ticks[k][1] < ticks[k - 1][1]:
            restart = k
    if restart == 0:
        fail("the tick counter never restarted: the editor-mode switch did not happen")
    first, last = ticks[restart][0] if ticks else 0, ticks[-1][1] if ticks else -1
    if last < LAST_TICK:
        fail("the last barrier is tick %d, short of %d" % (last, LAST_TICK))
    # The first match is paused by the menu before tick 300, and the editor runs no ticks: had it,
    # the fresh match's tick lines would have fired in the editor, and the count passed 300 there.
    if restart and ticks[restart - 1][1] >= 300:
        fail("the first match's ticks went on to %d: the menu or the editor ran ticks" % ticks[restart - 1][1])
    play = lines[first:]

    # The computer player: the three kinds, each by tick 3600.
    times = sum(rules["sidebar"][n][1][9] for n in ("Refinery", "Barracks", "War Factory"))
    if times > 2400:
        fail("the three build times add up to %g ticks, more than 2400: the computer bound is void" % times)
    wanted = {rules["prod"][n][0]: n for n in ("Refinery", "Barracks", "War Factory")}
    seen, tick = {}, 0
    for line in play:
        if line.startswith("tick "):
            tick = int(float(line.split()[1]))
        elif line.startswith("kinds 2 ") and tick <= LAST_TICK:
            for k in line.split()[2:]:
                k = int(float(k))
                if k in wanted and wanted[k] not in seen:
                    seen[wanted[k]] = tick
    for n in wanted.values():
        if n in seen:
            print("side 2 owns its first %s by tick %d" % (n, seen[n]), flush=True)
        else:
            fail("side 2 owns no %s by tick %d" % (n, LAST_TICK))

    # The tank's order: stamped once, its positions still until that barrier and moving after.
    orders = [l.split() for l in play if l.startswith("order ")]
    positions = {}
    tick = 0
    for line in play:
        if line.startswith("tick "):
            tick = int(float(line.split()[1]))
        elif line.startswith("pos "):
            _, uid, x, y = line.split()
            positions.setdefault(uid, []).append((tick, float(x), float(y)))
    if not orders:
        fail("no order reached the server")
    else:
        uid, stamped = orders[0][1], int(float(orders[0][2]))
        track = positions.get(uid, [])
        before = [(x, y) for t, x, y in track if t < stamped]
        after = [(x, y) for t, x, y in track if t >= stamped]
        if not before or not after:
            fail("the ordered unit %s has no positions around tick %d" % (uid, stamped))
        else:
            if len(set(before)) != 1:
                fail("unit %s moved before its order's tick %d" % (uid, stamped))
            start = before[-1]
            # A unit searches a path at most once every 30 steps, so it may stand a while after its
            # order; once it has left where it stood it does not stand there again.
            moved = [t for t, x, y in track if t > stamped and (x, y) != start]
            if not moved:
                fail("unit %s never moved after its order" % uid)
            else:
                print("unit %s ordered at tick %d, first away at tick %d" % (uid, stamped, moved[0]),
                      flush=True)
                back = [t for t, x, y in track if t > moved[0] and (x, y) == start]
                if back:
                    fail("unit %s stood at its start again at tick %d" % (uid, back[0]))
            # On the grid plane a cell is 32 x 32: columns along x, rows along y.
            goal = (start[0] + 32 * TANK_TARGET[0], start[1] + 32 * TANK_TARGET[1])
            end = after[-1]
            miss = max(abs(end[0] - goal[0]), abs(end[1] - goal[1]))
            print("unit %s went from %s to %s (goal %s)" % (uid, start, end, goal), flush=True)
            if miss > 32:
                fail("unit %s ended %g px from its goal, more than a cell" % (uid, miss))

    # The map's trigger fires once, 120 ticks in, and shows string 1.
    fired = [l.split() for l in play if l.startswith("trigger ")]
    if len(fired) != 1:
        fail("the trigger fired %d times in the fresh match" % len(fired))
    elif not 120 <= int(float(fired[0][2])) <= 121:
        fail("the trigger fired at tick %s, not 120 ticks in" % fired[0][2])
    text = rules["string_text"].get(1, "")
    shown = [i for i, l in enumerate(play) if l.startswith("hud ") and l[4:].strip() == text]
    if not text or not shown:
        fail("no HUD message \"%s\"" % text)
    elif fired and shown[0] < next(i for i, l in enumerate(play) if l.startswith("trigger ")):
        fail("the HUD message \"%s\" came before the trigger fired" % text)

    # The console: the command's reply, then the settings key writes line 7 down by 0.1.
    if "console Server stats are shown." not in play:
        fail("the console did not answer \"serverstats 1\"")
    config = None
    for root, _, files in os.walk(save):
        if "config.txt" in files:
            config = os.path.join(root, "config.txt")
    if not config:
        fail("no config.txt was written")
    else:
        with open(config, "rb") as f:
            written = f.read().split(b"\r\n")
        with open(os.path.join(folder, "config.txt"), "rb") as f:
            shipped = f.read().split(b"\r\n")
        if len(written) < 7 or written[6] != b"0.6 ":
            fail("line 7 of config.txt is %r, not '0.6 '" % (written[6] if len(written) > 6 else None))
        changed = [i for i in range(min(len(written), len(shipped))) if written[i] != shipped[i]]
        if changed != [6] or len(written) != len(shipped):
            fail("config.txt changed on lines %s, not line 7 alone" % [i + 1 for i in changed])
    return [l for l in lines if re.match(r"(tick|order|pos|kinds|trigger|hud) ", l)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--isofront", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--game-files", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--golden", required=True, help="the folder of the golden pictures")
    parser.add_argument("--work", required=True)
    parser.add_argument("--write-golden", action="store_true", help="record the pictures as the goldens")
    parser.add_argument("--timeout", type=float, default=2400)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    base = os.path.join(args.work, "base")
    os.makedirs(base)
    subprocess.run([args.game_files, "--content", args.content, "--out", base], check=True, timeout=120)
    shutil.copy(args.data, os.path.join(base, "data.win"))
    compiled = os.path.join(base, "user", "ruled", "tasty5", "compiled")
    rules = {kind: records(os.path.join(compiled, kind + "_default.txt")) for kind in ("prod", "sidebar")}
    # String records: the id, then the text on the same line.
    rules["string_text"] = {}
    with open(os.path.join(compiled, "string_default.txt"), newline="") as f:
        text = f.read().split("\r\n")
    for i in range(2, len(text)):
        m = re.match(r"^(\d+)(.*)$", text[i])
        if m and text[i - 1] and text[i - 2] == "":
            rules["string_text"][int(m.group(1))] = m.group(2).strip()
    tank = rules["prod"]["Battle Tank"][0]

    # Three runs side by side: two that do not draw, which must agree line for line, and one that
    # draws on a surfaceless device for the pictures and stops after the last of them. (Drawing
    # takes simulation draws of its own, so it is not compared with the others.)
    plain = [run(args, base, args.work, name, tank, False) for name in ("first", "second")]
    pictures = run(args, base, args.work, "pictures", tank, True, 610)
    results = []
    for process, folder, digest, save in plain:
        try:
            rc = process.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            rc = "a time-out"
        results.append(check(args, folder, digest, save, rules, rc))
    if results[0] != results[1]:
        for a, b in zip(results[0], results[1]):
            if a != b:
                fail("the two runs differ:\n  %s\n  %s" % (a, b))
                break
        else:
            fail("the two runs differ in length: %d and %d lines" % (len(results[0]), len(results[1])))
    try:
        rc = pictures[0].wait(timeout=args.timeout)
    except subprocess.TimeoutExpired:
        pictures[0].kill()
        rc = "a time-out"
    if rc != 0:
        fail("the run that draws exited with %s" % rc)
    for name in ("menu", "loading", "editor", "match"):
        compare_picture(name, os.path.join(pictures[1], name + ".png"), os.path.join(args.golden, name + ".png"),
                        args.write_golden)

    if FAILURES:
        print("%d check(s) failed" % len(FAILURES), flush=True)
        return 1
    print("offline match: all checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
