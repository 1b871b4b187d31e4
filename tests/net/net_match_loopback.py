#!/usr/bin/env python3
"""Two isofront processes play one match on loopback, head-less, and must stay identical.

The test writes a three-side map with the content generator (side 1 and side 2 human, side 2's
computer switches all off, side 3 a computer player with every switch on), copies the game into a
fresh folder per process, starts the host, waits for its listener, starts the joiner, and bounds
every wait, killing both processes on a time-out. Each process writes its -digest lines; a
mismatch is reported as the first differing line of both files.

Runs: the match itself (digests identical to tick 1200, the scripted orders and the chat line on
both, side 3 building on both); a second host with the same seed (the same digest) and one with
another seed (another hash by tick 1200); the joiner killed at tick 600 (the host goes on past
tick 700 and says so); a raw socket that sends a truncated order, a 5000-byte frame and nine
malformed packets (no crash, the socket closed, the digests still equal); the match started through
both main menus online, with a fake master server and address lookup (both menus take the start with
the same roster, the joiner as side 2, then the match's checks).
"""

import argparse
import http.server
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

WAIT = 60.0          # the bound of every wait, in seconds
LAST_TICK = 1200     # the digests are compared up to this barrier
CLOSE_TICK = 1220    # each process closes its window here (the other has passed LAST_TICK by then)
MAX_STEPS = 20000    # a safety bound: no run needs this many steps

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message, flush=True)


# ---- content ----

MAP_PROPERTIES = """\
slot 1 = 1 1 Vanguard
slot 2 = 1 1 Concord
slot 3 = 1 1 Vanguard
bot 2 = 0 0 0 0 0 0 0
bot 3 = 1 1 1 1 1 1 1
response 3 = 45
"""


def write_content(source, work):
    """The game's content with the start map rewritten for three sides."""
    content = os.path.join(work, "content")
    shutil.copytree(source, content)
    path = os.path.join(content, "maps", "m012.map")
    with open(path) as f:
        lines = f.read().splitlines()
    out, section = [], ""
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("["):
            section = stripped
        key = stripped.split("=")[0].split()[0] if "=" in stripped else ""
        if section == "[properties]" and key in ("slot", "bot", "response"):
            continue
        # The placed units stay out: the start structures and the computer player make the match.
        if section == "[instances]" and stripped.startswith("unit "):
            continue
        out.append(line)
        if stripped == "[properties]":
            out.extend(MAP_PROPERTIES.splitlines())
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    return content


def make_game(args, work):
    content = write_content(args.content, work)
    base = os.path.join(work, "base")
    os.makedirs(base)
    subprocess.run([args.game_files, "--content", content, "--out", base], check=True, timeout=WAIT)
    shutil.copy(args.data, os.path.join(base, "data.win"))
    return base


# ---- processes ----

def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    """Whether some socket listens on the TCP port (read from /proc, without connecting)."""
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            if len(fields) > 3 and fields[3] == "0A" and int(fields[1].rsplit(":", 1)[1], 16) == port:
                return True
    return False


class Player:
    def __init__(self, args, base, work, name, role, port, seed, script, side, network=None):
        self.name = name
        self.folder = os.path.join(work, name)
        shutil.copytree(base, self.folder)
        self.digest = os.path.join(self.folder, "digest.txt")
        script_path = os.path.join(self.folder, "input.txt")
        with open(script_path, "w") as f:
            f.write(script)
        command = [args.isofront, "-game", os.path.join(self.folder, "data.win"), "-headless", "-noaudio",
                   "-maxsteps", str(MAX_STEPS), "-skipeditor", "-seed", str(seed), "-digest",
                   "-netside", str(side), "-inputscript", script_path, "-debugoutput", self.digest]
        if network is not None:
            command += network  # the menu's lobby in place of the hand-over options
        elif role == "host":
            command += ["-netrole", role, "-netport", str(port), "-netplayers", "2"]
        else:
            command += ["-netrole", role, "-netport", str(port), "-nethost", "127.0.0.1"]
        env = dict(os.environ, PLOVIK_SAVE_ROOT=os.path.join(self.folder, "save"))
        self.log = open(os.path.join(self.folder, "stderr.txt"), "w")
        self.process = subprocess.Popen(command, cwd=self.folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.log)

    def lines(self):
        """The digest lines written so far."""
        try:
            with open(self.digest, errors="replace") as f:
                return [l.rstrip("\n") for l in f if re.match(r"(tick|order|chat|lobby) ", l)]
        except OSError:
            return []

    def story(self, count=16):
        """The last connection lines, lobby lines and barriers of the trace: where a stuck run stopped."""
        try:
            with open(self.digest, errors="replace") as f:
                kept = [l.rstrip("\n")[:100] for l in f
                        if re.match(r"(tick |lobby|Client\(|Socket|handshake|ERROR|isofront)", l)]
        except OSError:
            return ["(no trace file)"]
        return kept[-count:] or ["(nothing yet)"]

    def ticks(self):
        return [int(float(l.split()[1])) for l in self.lines() if l.startswith("tick ")]

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def wait(self, deadline):
        try:
            return self.process.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            return None


def wait_until(predicate, seconds, players):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        if any(p.process.poll() is not None for p in players):
            return predicate()
        time.sleep(0.05)
    return False


def script(side, extra="", close=None):
    # The joiner leaves first; the host, which outlives it, is past LAST_TICK by then.
    if close is None:
        close = CLOSE_TICK if side == 1 else CLOSE_TICK - 10
    return ("step 130: left press at (960, 540)\n"
            "loaded: left press at (960, 540)\n"
            + extra +
            "tick %d: close\n" % close)


# The order: side's first unit (its start structure) picked, then a right press on the map. A
# machine that waits at a barrier (every 5 ticks from 60) has its units deactivated, and a click
# then finds none, as a player's would: the press (two steps after the camera moves), its release
# and the right press fall between barriers.
def order_lines(tick):
    return ("tick %d: left press at unit of side {side}\n"
            "tick %d: right press at (700, 800)\n" % (tick + 1, tick + 7))


HOST_EXTRA = order_lines(300).format(side=1)
JOIN_EXTRA = order_lines(320).format(side=2) + "tick 500: key 13\ntick 502: text gg\ntick 504: key 13\n"


def start_match(args, base, work, tag, seed, host_extra=HOST_EXTRA, join_extra=JOIN_EXTRA, host_close=None):
    port = free_port()
    host = Player(args, base, work, tag + "_host", "host", port, seed, script(1, host_extra, host_close), 1)
    host.port = port
    players = [host]
    if not wait_until(lambda: listening(port), WAIT, players):
        host.kill()
        fail("%s: the host did not listen on port %d within %d s" % (tag, port, WAIT))
        return None
    players.append(Player(args, base, work, tag + "_join", "join", port, seed, script(2, join_extra), 2))
    return players


def finish(players, tag, seconds):
    """Waits for every process to end by itself; kills all on a time-out. True when all exited 0."""
    deadline = time.monotonic() + seconds
    codes = [p.wait(deadline) for p in players]
    ok = True
    for p, code in zip(players, codes):
        if code is None:
            fail("%s: %s did not end within %d s (killed)" % (tag, p.name, seconds))
            ok = False
        elif code != 0:
            fail("%s: %s ended with exit code %d (see %s)" % (tag, p.name, code,
                                                              os.path.join(p.folder, "stderr.txt")))
            ok = False
    for p in players:
        p.kill()
    if not ok:
        for p in players:
            print("%s: %s's last connection lines and ticks:\n  %s" % (tag, p.name, "\n  ".join(p.story())))
    return ok


def upto(lines, last_tick):
    """The lines up to and including the barrier line of last_tick."""
    out = []
    for l in lines:
        out.append(l)
        if l.startswith("tick ") and int(float(l.split()[1])) == last_tick:
            return out
    return None


def compare(tag, a, b):
    """The lockstep lines (barriers and orders) must match one for one; chat lines are relayed as they
    come, at no fixed tick, so each machine must only hold the same ones."""
    la, lb = upto(a.lines(), LAST_TICK), upto(b.lines(), LAST_TICK)
    if la is None or lb is None:
        fail("%s: no digest line for tick %d (%s: %s, %s: %s)" % (
            tag, LAST_TICK, a.name, (a.ticks() or [None])[-1], b.name, (b.ticks() or [None])[-1]))
        return False
    sa = [l for l in la if l.startswith(("tick ", "order "))]
    sb = [l for l in lb if l.startswith(("tick ", "order "))]
    for i, (x, y) in enumerate(zip(sa, sb)):
        if x != y:
            fail("%s: the digests differ at their lockstep line %d:\n  %s: %s\n  %s: %s" % (
                tag, i + 1, a.name, x, b.name, y))
            return False
    if len(sa) != len(sb):
        fail("%s: the digests differ in length (%d, %d lockstep lines)" % (tag, len(sa), len(sb)))
        return False
    ca = sorted(l for l in la if l.startswith("chat "))
    cb = sorted(l for l in lb if l.startswith("chat "))
    if ca != cb:
        fail("%s: the chat lines differ: %s: %s, %s: %s" % (tag, a.name, ca, b.name, cb))
        return False
    return True


def hashes(lines):
    return [l.split(" hash ")[1] for l in lines if l.startswith("tick ")]


def structures(line, side):
    return int(float(re.search(r" structures (\S+)", line).group(1).split(",")[side - 1]))


# ---- the runs ----

def run_match(args, base, work):
    players = start_match(args, base, work, "match", args.seed)
    if not players:
        return None
    finish(players, "match", args.timeout)
    host, joiner = players
    if not compare("match", host, joiner):
        return host
    lines = upto(host.lines(), LAST_TICK)
    check_orders("match", lines)
    if "chat 2 gg" not in lines:
        fail("match: the chat line \"chat 2 gg\" is missing")
    ticks = [l for l in lines if l.startswith("tick ")]
    if structures(ticks[-1], 3) <= structures(ticks[0], 3):
        fail("match: side 3 built nothing by tick %d (%s)" % (LAST_TICK, ticks[-1]))
    return host


def check_orders(tag, lines):
    """Each side's scripted order names its own start structure: two distinct units, in the lockstep
    lines that compare() found equal on both machines."""
    orders = [l for l in lines if l.startswith("order ")]
    if len({l.split()[1] for l in orders}) < 2:
        fail("%s: the scripted orders of both sides are not in the digests (%s)" % (tag, orders))


def run_seeds(args, base, work, first_host):
    """The host alone against a joiner again with the same seed, then with another seed, each up to
    --seeds-last-tick (two matches more to tick 1200 would double the test's time)."""
    kept = LAST_TICK
    LAST_TICK_SET(args.seeds_last_tick)
    try:
        run_seed_matches(args, base, work, first_host)
    finally:
        LAST_TICK_SET(kept)


def run_seed_matches(args, base, work, first_host):
    for tag, seed, same in (("same_seed", args.seed, True), ("other_seed", args.seed + 1, False)):
        players = start_match(args, base, work, tag, seed)
        if not players:
            continue
        finish(players, tag, args.timeout)
        a = upto(first_host.lines(), LAST_TICK) or []
        b = upto(players[0].lines(), LAST_TICK) or []
        if same:
            compare(tag, first_host, players[0])  # lockstep lines one for one, chat lines as sets
        if not same and hashes(a) and hashes(b) and hashes(a)[-1] == hashes(b)[-1]:
            fail("%s: seeds %d and %d give the same hash by tick %d" % (tag, args.seed, seed, LAST_TICK))
        if not same and not (hashes(a) and hashes(b)):
            fail("%s: missing digests to compare the seeds" % tag)


def run_killed_joiner(args, base, work):
    """The joiner killed at tick 600: the host plays on past tick 700 and tells its player."""
    tag = "killed"
    players = start_match(args, base, work, tag, args.seed, host_extra="", join_extra="", host_close=720)
    if not players:
        return
    host, joiner = players
    if not wait_until(lambda: any(t >= 600 for t in joiner.ticks()), args.timeout, players):
        fail("%s: the joiner did not reach tick 600" % tag)
        for p in players:
            p.kill()
        return
    joiner.process.send_signal(signal.SIGKILL)
    joiner.process.wait()
    if not finish([host], tag, args.timeout):
        return
    if not any(t > 700 for t in host.ticks()):
        fail("%s: the host's digest stopped at tick %s after the joiner was killed" % (
            tag, (host.ticks() or [None])[-1]))
    if "chat 0 Player 2 disconnected." not in host.lines():
        fail("%s: the host did not report \"Player 2 disconnected.\"" % tag)


def u32(*values):
    return struct.pack("<%dI" % len(values), *values)


def framed(payload):
    return u32(0xDEADC0DE, 12, len(payload)) + payload


HELLO = u32(1, 172) + b"Isofront v001\0"


def raw_client(port, packets):
    """Connects as the engine's client does (the handshake), sends the packets framed, and answers
    whether the server then closed the connection (within the bound)."""
    with socket.create_connection(("127.0.0.1", port), timeout=WAIT) as raw:
        raw.settimeout(WAIT)
        greeting = b""
        while len(greeting) < 18:
            chunk = raw.recv(18 - len(greeting))
            if not chunk:
                return True
            greeting += chunk
        raw.sendall(u32(0xCAFE2501, 0x15F0C11E, 16, 0))
        confirm = b""
        while len(confirm) < 12:
            chunk = raw.recv(12 - len(confirm))
            if not chunk:
                return True
            confirm += chunk
        try:
            for p in packets:
                raw.sendall(framed(p))
            deadline = time.monotonic() + WAIT
            while time.monotonic() < deadline:
                if not raw.recv(65536):
                    return True
        except (ConnectionResetError, BrokenPipeError):
            return True
        except socket.timeout:
            return False
    return False


def run_hostile(args, base, work):
    """A raw socket on the match port while the two play: a truncated order as its first message, a
    5000-byte message after the hello, and nine malformed messages after the hello. Each connection
    is closed by the server, neither player crashes, and the digests still match."""
    tag = "hostile"
    players = start_match(args, base, work, tag, args.seed, host_extra="", join_extra="")
    if not players:
        return
    host, joiner = players
    if not wait_until(lambda: any(t >= 200 for t in joiner.ticks()), args.timeout, players):
        fail("%s: the match did not reach tick 200" % tag)
        for p in players:
            p.kill()
        return
    malformed = [b"\x01", u32(7), u32(1, 999999), u32(2, 1), u32(1, 250), u32(1, 250, 1, 1, 9),
                 u32(1, 1, 100, 0xFFFFFFFF), b"\xff" * 13, u32(1, 3000, 3) + b"\xff\xfe"]
    attacks = [
        ("a truncated message 1", [u32(1, 1, 100, 3, 0, 5, 6)]),
        ("a 5000-byte message", [HELLO, u32(1, 3000, 3) + b"x" * 4988]),
        ("nine malformed messages", [HELLO] + malformed),
    ]
    for what, packets in attacks:
        try:
            closed = raw_client(host.port, packets)
        except OSError as e:
            fail("%s: %s: the raw socket failed: %s" % (tag, what, e))
            continue
        if not closed:
            fail("%s: %s: the server kept the raw socket open" % (tag, what))
    finish(players, tag, args.timeout)
    compare(tag, host, joiner)


# ---- the lobby route: both menus online, a fake master server and address lookup ----

LOBBY_PORT_SEEDS = (4242, 4243)  # the host's and the joiner's: their menus draw different lobby ports


class FakeMaster:
    """The master server on a free loopback port: the engine's handshake and framing, adverts kept
    (address and lobby port), and every list request answered with ("127.0.0.1", lobby port) for each
    advert."""

    def __init__(self):
        self.adverts = []
        self.lock = threading.Lock()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                peer, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(peer,), daemon=True).start()

    @staticmethod
    def receive(peer, n):
        data = b""
        while len(data) < n:
            chunk = peer.recv(n - len(data))
            if not chunk:
                raise ConnectionError("closed")
            data += chunk
        return data

    def serve(self, peer):
        try:
            peer.sendall(b"Wq:PlovikServer01\0")
            if self.receive(peer, 16) != u32(0xCAFE2501, 0x15F0C11E, 16, 0):
                return
            peer.sendall(u32(0xBEEF0A0C, 0x0C0FF1E5, 12))
            while True:
                magic, _, size = struct.unpack("<3I", self.receive(peer, 12))
                if magic != 0xDEADC0DE or size > 4096:
                    return
                payload = self.receive(peer, size)
                if len(payload) < 2 or payload[0] != 3:
                    continue
                if payload[1] == 2:  # advert: address, three bytes, port, as texts and bytes
                    address, _, rest = payload[2:].partition(b"\0")
                    port = rest[3:].split(b"\0")[0]
                    with self.lock:
                        if (address, port) not in self.adverts:
                            self.adverts.append((address, port))
                elif payload[1] == 1:  # list request
                    with self.lock:
                        rows = list(self.adverts)
                    answer = bytes([4, 1, len(rows)]) + b"".join(b"127.0.0.1\0" + p + b"\0" for _, p in rows)
                    peer.sendall(framed(answer))
        except (OSError, ConnectionError, struct.error):
            pass
        finally:
            peer.close()

    def close(self):
        self.listener.close()


class LookupStub(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"127.0.0.1"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def lobby_script(host, close):
    """The menu's clicks: past the intro, the Host page and its button (host), or the browser page,
    its refresh and a double click on the first lobby (joiner); the host starts with key O once the
    roster holds both. Then the loading screen, the scripted order, and the close."""
    if host:
        menu = ("menu 100: left press at (1790, 30)\n"
                "menu 110: left press at (1300, 112)\n"
                "roster 2: key 79\n")
    else:
        menu = ("menu 100: left press at (1630, 30)\n"
                "menu 110: left press at (1230, 930)\n"
                "lobbies 1: pointer at (1500, 88)\n"
                "lobbies 1: left press at (1500, 88)\n"
                "lobbies 1: left press at (1500, 88)\n")
    return ("step 130: left press at (960, 540)\n" + menu +
            "loaded: left press at (960, 540)\n" +
            order_lines(300 if host else 320).format(side=1 if host else 2) +
            "tick %d: close\n" % close)


def run_lobby(args, base, work):
    """Both menus online through a fake master server and address lookup: the host opens a lobby,
    the joiner refreshes its list and double-clicks the row, key O starts the match on both, which
    then must hold the route's checks up to LAST_TICK."""
    tag = "lobby"
    master = FakeMaster()
    lookup = http.server.HTTPServer(("127.0.0.1", 0), LookupStub)
    threading.Thread(target=lookup.serve_forever, daemon=True).start()
    network = ["-online", "-master", "127.0.0.1:%d" % master.port,
               "-lookupurl", "http://127.0.0.1:%d/" % lookup.server_address[1], "-netport", str(free_port())]
    try:
        host = Player(args, base, work, tag + "_host", "host", 0, LOBBY_PORT_SEEDS[0],
                      lobby_script(True, CLOSE_TICK), 1, network)
        players = [host]
        if not wait_until(lambda: master.adverts, args.timeout, players):
            fail("%s: the host's lobby was not advertised to the master server" % tag)
            for p in players:
                p.kill()
            return
        players.append(Player(args, base, work, tag + "_join", "join", 0, LOBBY_PORT_SEEDS[1],
                              lobby_script(False, CLOSE_TICK - 10), 2, network))
        finish(players, tag, args.timeout)
    finally:
        master.close()
        lookup.shutdown()
    host, joiner = players
    starts = [[l for l in p.lines() if l.startswith("lobby start ")] for p in players]
    if starts != [["lobby start side 1 players 2"], ["lobby start side 2 players 2"]]:
        fail("%s: both menus must take one match start with the host and the joiner, the joiner as "
             "side 2 (%s)" % (tag, starts))
        return
    if not compare(tag, host, joiner):
        return
    lines = upto(host.lines(), LAST_TICK)
    # An online lobby names no map (only the quick start presets one), so its match has no units
    # and nothing to order; the route's orders are checked where the map has units.
    if any(structures(l, side) for l in lines if l.startswith("tick ") for side in (1, 2, 3)):
        check_orders(tag, lines)


def LAST_TICK_SET(tick):
    """A shorter match (to measure or to look into a fault): the checks up to this barrier."""
    global LAST_TICK, CLOSE_TICK
    LAST_TICK, CLOSE_TICK = tick, tick + 20


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--isofront", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--game-files", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=4242)
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--only", default="")
    parser.add_argument("--last-tick", type=int, default=1200)
    parser.add_argument("--seeds-last-tick", type=int, default=300)
    args = parser.parse_args()

    LAST_TICK_SET(args.last_tick)
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    base = make_game(args, work)
    runs = args.only.split(",") if args.only else ["match", "seeds", "killed", "hostile", "lobby"]
    host = None
    if "match" in runs:
        host = run_match(args, base, work)
    if "seeds" in runs and host:
        run_seeds(args, base, work, host)
    if "killed" in runs:
        run_killed_joiner(args, base, work)
    if "hostile" in runs:
        run_hostile(args, base, work)
    if "lobby" in runs:
        run_lobby(args, base, work)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
