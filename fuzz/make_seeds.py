#!/usr/bin/env python3
"""Writes the seed corpora (corpus/NAME/) from the shipped files under assets/ and the formats
the game writes. Run from anywhere; it replaces the folders it writes."""
import json
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"
SEP = b"\n--\n"


def folder(name):
    d = CORPUS / name
    shutil.rmtree(d, ignore_errors=True)
    d.mkdir(parents=True)
    return d


def put(d, name, data):
    (d / name).write_bytes(data)


def ints(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def round_tail_after_name():
    # 69 bytes after the name: language (4), reserved (1), reserved (1), ... filled to size
    return ints(1) + bytes(65)


def round_file(version, cells, name=b"Player1234"):
    grid = [-1] * (64 if version == 0 else cells)
    for i in range(0, len(grid), 7):
        grid[i] = i % 8
    out = ints(*grid) + ints(3, -2, 17) + ints(*range(12)) + bytes([1, 0] * 6) + ints(1234)
    if version >= 2:
        out += ints(57)
    if version >= 3:
        out += ints(2)
    out += bytes([0]) + ints(len(name)) + name + round_tail_after_name()
    return out


def profile():
    p = bytearray(1263)
    p[0:4] = struct.pack("<i", 2)  # tutorial step
    for i in range(5):
        p[4 + 4 * i:8 + 4 * i] = struct.pack("<i", 5000 - 700 * i)  # top scores
    return bytes(p)


def save_files():
    d = folder("fuzz_save_files")
    absent = b"-"
    put(d, "current_10x10", SEP.join([b"10", profile(), absent, absent, absent, round_file(3, 100)]))
    put(d, "current_8x8", SEP.join([b"8", profile(), absent, absent, absent, round_file(3, 64)]))
    put(d, "other_board", SEP.join([b"8", profile(), absent, absent, absent, round_file(3, 100)]))
    put(d, "oldest", SEP.join([b"10", profile(), round_file(0, 64)]))
    put(d, "version1", SEP.join([b"10", profile(), absent, round_file(1, 100)]))
    put(d, "version2", SEP.join([b"10", profile(), absent, absent, round_file(2, 100)]))
    put(d, "all", SEP.join([b"10", profile(), round_file(0, 64), round_file(1, 100), round_file(2, 100),
                            round_file(3, 100)]))
    put(d, "cut", SEP.join([b"10", profile()[:600], absent, absent, absent, round_file(3, 100)[:300]]))


def data_files():
    d = folder("fuzz_data_files")
    put(d, "modes", b"\x00" + (ASSETS / "data/ModesRowCol.json").read_bytes())
    put(d, "splice_shapes", b"\x01" + (ASSETS / "data/SpliceRowCol.json").read_bytes())
    levels = json.loads((ASSETS / "data/Splicedata.json").read_text())
    for first in (0, 150, 390):
        put(d, "splice_levels_%d" % first, b"\x02" + json.dumps(levels[first:first + 4]).encode())


def copy_all(name, pattern, prefix=b""):
    d = folder(name)
    for f in sorted(ASSETS.rglob(pattern)):
        put(d, f.name, prefix + f.read_bytes())
    return d


def skeletons():
    d = folder("fuzz_skeleton")
    for f in sorted((ASSETS / "spine").rglob("*.atlas")):
        put(d, f.name, b"\x00" + f.read_bytes())
    for f in sorted((ASSETS / "spine").rglob("*.json")):
        put(d, f.name, b"\x01" + f.read_bytes())


def resource_config():
    d = folder("fuzz_resource_config")
    config = (ASSETS / "RS/config.resources").read_bytes()
    put(d, "nothing_stored", SEP.join([b"", b"", config]))
    cfg = json.loads(config)
    for c in cfg["classes"]:
        put(d, "stored_" + c, SEP.join([c.encode(), b"en", config]))


def host_file():
    d = folder("fuzz_host_file")
    put(d, "host_full", b"\x00" + json.dumps({
        "config": {"1": "app", "4": "720", "5": "1280", "6": "en", "9": "build-key", "11": "uuid-1"},
        "remote": {"mode_8x8": False, "level": 3, "name": "x"},
        "missing": ["track", "showRewardAd"], "rewardAd": False, "rewardWatched": False,
        "signedIn": True, "signIn": False, "me": "{\"id\": \"42\", \"name\": \"\u00c5sa \u2603\"}"}).encode())
    put(d, "host_empty", b"\x00{}")
    for f in sorted((ROOT / "tests/scenario/features/scripts").glob("*.input")):
        put(d, "input_" + f.stem, b"\x01" + f.read_bytes())
    put(d, "strings", b"\x02" + "Level 57 \u2014 \u00e9t\u00e9 \U0001F600 \u65e5\u672c".encode())


def leaderboard():
    d = folder("fuzz_leaderboard")
    me = json.dumps({"id": "10001", "name": "Ann", "picture": "https://example.org/a.png"}).encode()
    put(d, "signed_in", SEP.join([me, b'{"status":1,"data":"7781"}', b'{"status":1}']))
    put(d, "numeric_id", SEP.join([me, b'{"status":1,"data":7781}', b'{"status":1,"data":{}}']))
    put(d, "refused", SEP.join([me, b'{"status":0,"msg":"unknown app"}', b""]))
    put(d, "commit_fails", SEP.join([b"{}", b'{"status":1,"data":"1"}', b'{"status":"1"}']))


def scripts():
    d = folder("fuzz_scripts")
    put(d, "quest_detail", b"\x00" + (ASSETS / "quest-detail.json").read_bytes())
    put(d, "quest", b"\x01" + (ASSETS / "quest.json").read_bytes())
    put(d, "video_mode", b"\x02" + (ASSETS / "video-mode.json").read_bytes())


save_files()
data_files()
copy_all("fuzz_layout", "*.csb")
copy_all("fuzz_plist", "*.plist")
skeletons()
resource_config()
host_file()
leaderboard()
scripts()
