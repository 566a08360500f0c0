#!/usr/bin/env python3
"""The browser build played in headless Chromium, driven over its DevTools
protocol like a player on a phone: the page loads, the chapter map shows,
a finger taps Play and the level starts (seen in the trace the page writes
to the console), screenshots at a phone size and at a desktop size show the
room, the character and the HUD, the built-in bot plays a level to its end,
and after a reload the progress is still there. Wrong page options show the
command line's own errors on the page.

Exits 0 when every check passed, 1 when one failed, and 77 (skipped, with a
line saying why) when the browser toolchain or the browser cannot be had."""

import argparse
import gzip
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_client import DevToolsError, DevToolsSession  # noqa: E402
from png_reader import read_png  # noqa: E402

SKIP = 77
MAX_DOWNLOAD_BYTES = 6 * 1000 * 1000
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
# The bot plays its level at one pixel per page point: the software GL a
# headless browser draws with would take many times longer at the phone's.
PHONE_PLAIN = dict(PHONE, deviceScaleFactor=1)
DESKTOP = {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False}


class Failure(Exception):
    pass


STARTED = time.monotonic()


def step(text):
    print(f"[{time.monotonic() - STARTED:6.1f} s] {text}", flush=True)


def check(condition, message):
    if not condition:
        raise Failure(message)


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def toolchain_ready():
    return shutil.which("emcc") and shutil.which("node") and find_browser()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(directory):
    handler = lambda *a, **k: QuietHandler(*a, directory=directory, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    command = [
        find_browser(), "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
        "--remote-debugging-address=127.0.0.1", f"--user-data-dir={profile}", "--no-first-run",
        "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
        "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows", "--autoplay-policy=user-gesture-required",
        "about:blank",
    ]
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = browser.stderr.readline()
        if not line:
            if browser.poll() is not None:
                break
            continue
        if "DevTools listening on" in line:
            port = int(line.strip().rsplit(":", 1)[1].split("/", 1)[0])
            threading.Thread(target=lambda: [None for _ in browser.stderr], daemon=True).start()
            return browser, port
    browser.kill()
    raise Failure("the browser did not open its DevTools port within 30 s")


def page_session(port):
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as answer:
            targets = json.load(answer)
        pages = [t for t in targets if t.get("type") == "page"]
        if pages:
            return DevToolsSession(pages[0]["webSocketDebuggerUrl"])
        time.sleep(0.2)
    raise Failure("the browser shows no page")


class Game:
    """The page and what it has written to the console since the last load."""

    def __init__(self, session, base_url):
        self.s = session
        self.base = base_url
        self.records = []  # trace records (JSON lines on the console)
        self.console = []  # every console line
        self.errors = []   # uncaught exceptions
        self.s.call("Page.enable")
        self.s.call("Runtime.enable")

    def pump(self, timeout=0.05):
        event = self.s.next_event(timeout)
        while event is not None:
            method = event.get("method")
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                for arg in params.get("args", []):
                    text = str(arg.get("value", ""))
                    self.console.append(text)
                    if text.startswith("{"):
                        try:
                            self.records.append(json.loads(text))
                        except ValueError:
                            pass
            elif method == "Runtime.exceptionThrown":
                self.errors.append(json.dumps(params.get("exceptionDetails", {}))[:2000])
            event = self.s.next_event(0)

    def wait_until(self, what, predicate, bound):
        deadline = time.monotonic() + bound
        while time.monotonic() < deadline:
            self.pump(0.1)
            check(not self.errors, f"the page threw while waiting for {what}: {self.errors[:1]}")
            value = predicate()
            if value:
                return value
        raise Failure(f"{what} did not happen within {bound} s; last console lines: {self.console[-8:]}")

    def wait_quietly(self, predicate, bound):
        """As wait_until, but a wait that runs out is no failure."""
        deadline = time.monotonic() + bound
        while time.monotonic() < deadline:
            self.pump(0.1)
            if predicate():
                return True
        return False

    def set_view(self, metrics):
        self.s.call("Emulation.setDeviceMetricsOverride", metrics)
        self.s.call("Emulation.setTouchEmulationEnabled", {"enabled": metrics["mobile"], "maxTouchPoints": 5})

    def load(self, query):
        self.records.clear()
        self.console.clear()
        self.errors.clear()
        self.s.call("Page.navigate", {"url": f"{self.base}/index.html{query}"})

    def evaluate(self, expression):
        return self.s.evaluate(expression)

    def ready(self):
        return self.evaluate("typeof Module !== 'undefined' && Module.calledRun === true")

    def tap_point(self, button):
        if not self.ready():
            return None
        text = self.evaluate(f"Module.ccall('starhop_tap_point', 'string', ['string'], ['{button}'])")
        return json.loads(text) if text else None

    def probe(self):
        return json.loads(self.evaluate("Module.ccall('starhop_probe', 'string', [], [])"))

    def tap(self, point):
        touch = [{"x": point["x"], "y": point["y"], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.s.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": touch})
        time.sleep(0.08)
        self.s.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def frames(self):
        return json.loads(self.evaluate("Module.ccall('starhop_frame_stats', 'string', [], [])"))["frames"]

    def wait_frames(self, count, bound=60):
        target = self.frames() + count
        self.wait_until(f"{count} frames", lambda: self.frames() >= target, bound)

    def kind(self, kind):
        return [r for r in self.records if r.get("kind") == kind]

    def screenshot(self, path):
        shot = self.s.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": False})
        import base64
        data = base64.b64decode(shot["data"])
        with open(path, "wb") as f:
            f.write(data)
        # Analysed at CSS pixels: one pixel per page point.
        metrics = self.s.call("Page.getLayoutMetrics")["cssVisualViewport"]
        small = self.s.call("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": 0, "y": 0, "width": metrics["clientWidth"], "height": metrics["clientHeight"],
                     "scale": 1.0 / max(1.0, self.evaluate("window.devicePixelRatio"))}})
        return read_png(base64.b64decode(small["data"])), read_png(data)


def distinct_colours(picture, x0, y0, x1, y1, step=2):
    seen = set()
    for y in range(max(0, int(y0)), min(picture.height, int(y1)), step):
        for x in range(max(0, int(x0)), min(picture.width, int(x1)), step):
            r, g, b = picture.pixel(x, y)
            seen.add((r >> 3, g >> 3, b >> 3))
    return len(seen)


def lit_like(pixel, colour, shade=1.0):
    """The pixel is the colour under one of the renderer's light steps, and
    under a shade that lets `shade` of it through (the tolerance shrinks with
    it, or dim room pixels would pass for a dimmed character)."""
    tolerance = max(4.0, 18 * shade)
    for step in (1.0, 0.8, 0.62):
        if all(abs(p - c * step * shade) <= tolerance for p, c in zip(pixel, colour)):
            return True
    return False


def hint_shade(root, game):
    """How much of a colour a tutorial hint's shade lets through: 1 when no
    hint is shown, else what the shade's alpha in the tutorials' layout
    leaves."""
    shown = {}
    for r in game.kind("panel"):
        if r.get("name", "").endswith("Hint"):
            shown[r["name"]] = r.get("state") == "shown"
    if not any(shown.values()):
        return 1.0
    with open(os.path.join(root, "data", "ui", "tutorials_layout.json")) as f:
        colour = json.load(f)["ShadeTop"]["color"]
    return 1.0 - int(colour[7:9], 16) / 255.0


def check_level_picture(picture, probe, name, left=0, right=None, shade=1.0):
    """Room, character and HUD on a screenshot at CSS pixels; `shade` is the
    share of the character's colours a tutorial hint over the room leaves."""
    right = picture.width if right is None else right
    # The room: the play area is drawn, not one flat colour.
    check(distinct_colours(picture, left, 0, right, picture.height, 4) >= 24,
          f"{name}: the room is not drawn (too few colours)")
    player = probe.get("player")
    check(player is not None, f"{name}: no player character in the scene")
    colours = [c for c in player["colors"] if max(c) - min(c) > 40 or max(c) > 60]
    check(colours, f"{name}: the character has no colours to look for")
    px, py = player["x"], player["y"]
    found = 0
    for y in range(int(py - 40), int(py + 40)):
        for x in range(int(px - 30), int(px + 30)):
            if 0 <= x < picture.width and 0 <= y < picture.height:
                if any(lit_like(picture.pixel(x, y), c, shade) for c in colours):
                    found += 1
    check(found >= 12, f"{name}: the character's colours are not around ({px:.0f}, {py:.0f}) ({found} pixels)")
    hud = probe.get("hud")
    check(hud is not None, f"{name}: the HUD's score is not shown")
    check(distinct_colours(picture, hud["x0"], hud["y0"], hud["x1"] + 1, hud["y1"] + 1, 1) >= 3,
          f"{name}: the HUD's score area is blank")


def run(args):
    root = args.root
    out = args.output
    os.makedirs(out, exist_ok=True)
    if not toolchain_ready():
        subprocess.run([os.path.join(root, "tools", "install-deps.sh")], check=False)
    if not toolchain_ready():
        print("browser test SKIPPED: emscripten, node or chromium is missing and could not be installed")
        return SKIP
    if not args.no_build:
        built = subprocess.run([os.path.join(root, "tools", "build-web")], cwd=root)
        check(built.returncode == 0, "tools/build-web failed")
    web = os.path.join(root, "build", "web")

    sizes = {}
    for name in ("starhop.wasm", "starhop.js", "starhop.data", "index.html"):
        with open(os.path.join(web, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    total = sum(sizes.values())
    print(f"download (gzip): {total} bytes " + ", ".join(f"{k} {v}" for k, v in sizes.items()))
    check(total <= MAX_DOWNLOAD_BYTES, f"the compressed download is {total} bytes, over {MAX_DOWNLOAD_BYTES}")

    server = serve(web)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    profile = tempfile.mkdtemp(prefix="starhop-browser-")
    browser, port = start_browser(profile)
    figures = {"downloadBytes": total}
    try:
        game = Game(page_session(port), base)

        # The command line's errors, on the page.
        step("the command line's errors on the page")
        for query, expected in (("?start=9-9", "--start 9-9"), ("?frames=soon", "--frames"),
                                ("?ads=maybe", "--ads")):
            game.load(query)
            text = game.wait_until(f"the error for {query}", lambda: game.evaluate(
                "(document.getElementById('message') || {}).textContent || ''"), 30)
            check(expected in text, f"{query}: the page says {text[:200]!r}, not the error about {expected}")

        # A first visit on a phone: the map, a tap on Play, the level.
        step("a first visit on a phone")
        game.set_view(PHONE)
        game.load("?seed=5&ads=fake")
        first = game.wait_until("the first frame", lambda: game.evaluate("(typeof Module !== 'undefined' && Module.firstFrameAt) || 0"), 60)
        figures["firstFrameMs"] = round(first)
        figures["mainStartedMs"] = round(game.evaluate("Module.mainStartedAt || 0"))
        point = game.wait_until("the chapter map's Play button", lambda: game.tap_point("PlayButton"), 90)
        game.screenshot(os.path.join(out, "map-phone-390x844@3.png"))
        game.tap(point)
        start = game.wait_until("level_start after the tap", lambda: game.kind("level_start"), 90)
        check(start[0]["level"] == "1-0", f"a new player starts at 1-0, not {start[0]['level']}")
        # A few frames into the level (counted by the page: frames are slow
        # under software GL), the character stands in the room.
        # The first level opens with the run hint, whose shade lies over the
        # room and the character.
        game.wait_until("the run hint", lambda: hint_shade(root, game) < 1.0, 120)
        game.wait_frames(20, 120)
        small, full = game.screenshot(os.path.join(out, "level-phone-390x844@3.png"))
        check((full.width, full.height) == (1170, 2532), f"the phone screenshot is {full.width} x {full.height}")
        check_level_picture(small, game.probe(), "phone", shade=hint_shade(root, game))

        # The same level on a landscape desktop page: a portrait strip with bars.
        step("the level on a landscape page")
        game.set_view(DESKTOP)
        game.wait_frames(5)
        small, _ = game.screenshot(os.path.join(out, "level-desktop-1280x720.png"))
        strip = 720 * 9 / 16
        left, right = int((1280 - strip) / 2), int((1280 + strip) / 2)
        check(distinct_colours(small, 0, 0, left - 4, 720, 4) == 1 and small.pixel(10, 360) == (0, 0, 0),
              "the landscape page has no bars beside the portrait canvas")
        check_level_picture(small, game.probe(), "desktop", left, right, hint_shade(root, game))

        # The bot plays a level to its end (won or lost); what it leaves is saved.
        step("the bot plays a level")
        game.set_view(PHONE_PLAIN)
        game.load("?seed=3&ads=fake&bot=1")
        game.wait_until("level_start by the bot", lambda: game.kind("level_start"), 120)
        game.evaluate("Module.ccall('starhop_reset_frame_stats', null, [], [])")
        ends = game.wait_until("the level's end", lambda: game.kind("level_end"), 600)
        figures["botLevel"] = json.loads(game.evaluate("Module.ccall('starhop_frame_stats', 'string', [], [])"))
        figures["botLevelEnd"] = ends[0]
        # The bot reaches its diamond by jumping, and comes down on the floor
        # or a platform between jumps: a character that stands on anything
        # but the room's real surfaces jumps once at most.
        played = [r for r in game.records if r.get("kind") == "sound" and r["frame"] <= ends[0]["frame"]]
        jumps = [r["frame"] for r in played if r.get("clip") == "jump"]
        landings = [r["frame"] for r in played if r.get("clip") == "land"]
        figures["botJumps"], figures["botLandings"] = len(jumps), len(landings)
        check(len(jumps) >= 2 and landings and landings[0] < jumps[-1],
              f"the bot's character did not jump again after landing (jumps at {jumps}, landings at {landings})")
        # The furthest level won, each end read with its start (the bot may
        # have gone on before the save landed).
        won_index, playing = -1, None
        for r in game.records:
            if r.get("kind") == "level_start":
                playing = int(r["level"].split("-")[1])
            elif r.get("kind") == "level_end" and r["won"] and playing is not None:
                won_index = max(won_index, playing)
        game.wait_until("the level's end saved to the browser's storage",
                        lambda: game.evaluate(f"(Module.persistedFrame || -1) >= {ends[0]['frame']}"), 60)
        saved = json.loads(game.evaluate("FS.readFile('/save/settings.json', {encoding: 'utf8'})"))
        check(saved.get("step", 0) > 0 or saved.get("is_complete", 0) > 0 or won_index >= 0,
              f"nothing of the played level was saved: {saved}")

        step("a reload keeps the progress")
        game.load("?seed=5&ads=fake")
        # The map: after a win Play takes taps only once the next node is
        # chosen, so either shows it.
        game.wait_until("the map after the reload", lambda: game.tap_point("PlayButton") or game.tap_point(
            f"Level{won_index + 2}"), 90)
        check(not [t for t in game.console if "none yet in /save" in t], "after the reload the saves were not found")
        kept = json.loads(game.evaluate("FS.readFile('/save/settings.json', {encoding: 'utf8'})"))
        changed = {k: (v, kept.get(k)) for k, v in saved.items() if kept.get(k) != v}
        check(not changed, f"values saved before the reload came back changed: {changed}")
        expected = f"1-{won_index + 1}"
        # After a loss Play on the map starts the same level again at once.
        # After a win the map may first show the key found (Collect, then a
        # tap on the hint at the key bag) and its tutorial asks for the next
        # node; Play takes taps once the avatar stands on that node. A
        # finger taps whatever of those takes a tap now, as a player would.
        node = f"Level{won_index + 2}"
        tapped = []

        def hint_shown():
            return [r for r in game.kind("panel") if r.get("name") == "ChapterTutorialHint" and r["state"] == "shown"]

        if won_index >= 0:
            # The tutorial's hint comes a moment after the map; Play waits
            # for the next node to be chosen.
            game.wait_until("the map's tutorial or Play", lambda: hint_shown() or game.tap_point("PlayButton"), 30)

        names = ("KeyPopupButton", "KeyStepButton", "PlayButton", node)

        def offered():
            return tuple(bool(game.tap_point(n)) for n in names)

        def tap_next():
            if game.kind("level_start"):
                return True
            before = offered()
            for name in names:
                target = game.tap_point(name)
                if target:
                    game.tap(target)
                    tapped.append(name)
                    # The screen answers (a panel goes, the avatar walks to
                    # the node and Play takes taps) before the next tap.
                    game.wait_quietly(lambda: game.kind("level_start") or offered() != before, 5)
                    return bool(game.kind("level_start"))
            return False

        game.wait_until("level_start after taps on the map", tap_next, 120)
        start = game.kind("level_start")
        figures["tapsAfterReload"] = tapped
        check(start[0]["level"] == expected, f"after the reload Play starts {start[0]['level']}, not {expected}")
        check(tapped[-1] == "PlayButton", f"the level started without a tap on Play (taps: {tapped})")
        if won_index >= 0:
            check(node in tapped, f"the level started without the next node chosen (taps: {tapped})")
        check(len(tapped) <= 6, f"taps on the map went unanswered: {tapped}")

        # Two fingers at once: one holds "run right", the other presses jump,
        # and the game sees both held together.
        step("two fingers: run and jump")
        game.load("?start=1-1&seed=5&ads=fake")
        right = game.wait_until("the run button", lambda: game.tap_point("Right0"), 120)
        jump = game.wait_until("the jump button", lambda: game.tap_point("Jump0"), 120)
        finger_a = {"x": right["x"], "y": right["y"], "id": 11, "radiusX": 4, "radiusY": 4, "force": 1}
        finger_b = {"x": jump["x"], "y": jump["y"], "id": 12, "radiusX": 4, "radiusY": 4, "force": 1}
        game.s.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [finger_a]})
        game.wait_frames(3)
        check(game.probe()["held"] == ["<Keyboard>/d"], f"one finger on run holds {game.probe()['held']}")
        game.s.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [finger_a, finger_b]})
        game.wait_frames(3)
        both = game.probe()["held"]
        game.s.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        game.wait_frames(3)
        check(both == ["<Keyboard>/d", "<Keyboard>/space"], f"two fingers hold {both}, not run and jump")
        check(game.probe()["held"] == [], f"with no finger down {game.probe()['held']} stay held")

        # A figure, not a check: the CPU time of a frame of a busy level
        # (the main thread's tick, drawing commands included), bot playing.
        step("a busy level, measured")
        game.load("?start=1-4&bot=1&seed=2&ads=fake")
        game.wait_until("the busy level's start", lambda: game.kind("level_start"), 120)
        game.evaluate("Module.ccall('starhop_reset_frame_stats', null, [], [])")
        game.wait_until("frames of the busy level", lambda: json.loads(game.evaluate(
            "Module.ccall('starhop_frame_stats', 'string', [], [])"))["frames"] >= 600, 300)
        figures["busyLevel"] = json.loads(game.evaluate("Module.ccall('starhop_frame_stats', 'string', [], [])"))
    finally:
        print("figures: " + json.dumps(figures))
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"screenshots in {out}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
    parser.add_argument("--output", default=None, help="folder of the screenshots (default build/web-test)")
    parser.add_argument("--no-build", action="store_true", help="use build/web as it is")
    args = parser.parse_args()
    args.output = args.output or os.path.join(args.root, "build", "web-test")
    try:
        return run(args)
    except (Failure, DevToolsError) as e:
        print(f"browser test FAILED: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
