#!/usr/bin/env python3
"""The programs on DOS's own console and in DOS's failures, in one DOSBox
session: standard output on the CON and NUL devices (unbuffered, as a
terminal is), input typed into DOS's line input (Backspace, Ctrl-Z,
Enter) through the BIOS keyboard buffer, every byte as input, output to a
full disk and to a closed handle (status 2), and a fault stop's message on
standard error.
What each run must give is what the Linux build of the same programs gives
for the same bytes, run beside it.

    console_test.py DOS_BIN LINUX_BIN
"""
from __future__ import annotations

import functools
import importlib.machinery
import os
import pty
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import dos_run as runner  # noqa: E402
import builds  # noqa: E402
DOS_BIN = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "dos" / "bin"
LINUX_BIN = Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "build" / "dos" / "host-suite" / "bin"
ENVIRONMENT = b"PATH=C:\\\0"

# Text, then a fault stop: "The equation" is formed before the overflow.
FAULT_INPUT = b"1,1e20,1\n"


linux = functools.partial(builds.linux, LINUX_BIN)
map_symbol = functools.partial(builds.map_symbol, DOS_BIN)


def linux_terminal(program: str, stdin: bytes) -> tuple[bytes, int]:
    """What one terminal shows when the program's output and error both go
    to it, and the status."""
    master, slave = pty.openpty()
    import tty
    tty.setraw(slave)
    proc = subprocess.Popen([str(LINUX_BIN / program)], stdin=subprocess.PIPE, stdout=slave, stderr=slave,
                            env={"PATH": "/usr/bin:/bin"})
    os.close(slave)
    proc.stdin.write(stdin)
    proc.stdin.close()
    shown = bytearray()
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    os.close(master)
    return bytes(shown), proc.wait()


# Where the first cluster of such an image begins: the boot sector, two
# tables of 9 sectors and the 14 sectors of the root folder.
FIRST_CLUSTER = (1 + 9 + 9 + 14) * 512


def full_floppy(path: Path, room: int = 0) -> None:
    """A 1.44 MB FAT12 floppy image with no free cluster: its one file,
    FULL.TXT, fills all but room bytes of the first cluster, and every
    other is marked taken. Adding more than room bytes to that file needs
    a cluster the disk does not have."""
    sector = 512
    boot = bytearray(sector)
    boot[0:3] = b"\xEB\x3C\x90"
    boot[3:11] = b"CONFRAME"
    fields = [(11, 2, 512), (13, 1, 1), (14, 2, 1), (16, 1, 2), (17, 2, 224), (19, 2, 2880), (21, 1, 0xF0),
              (22, 2, 9), (24, 2, 18), (26, 2, 2)]
    for offset, size, value in fields:
        boot[offset:offset + size] = value.to_bytes(size, "little")
    boot[510:512] = b"\x55\xAA"
    # Every entry 0xFFF: each cluster the end of a chain of its own.
    fat = b"\xF0" + b"\xFF" * (9 * sector - 1)
    root = bytearray(14 * sector)
    root[0:11] = b"FULL    TXT"
    root[11] = 0x20
    root[26:28] = (2).to_bytes(2, "little")
    root[28:32] = (sector - room).to_bytes(4, "little")
    image = bytes(boot) + fat + fat + bytes(root) + b"x" * (sector - room) + bytes(room)
    path.write_bytes(image + bytes(2880 * sector - len(image)))


class Session:
    """The jobs of every test, run together in one DOSBox session on first use."""
    jobs: list = []
    results: list | None = None
    work: Path | None = None

    @classmethod
    def add(cls, **job) -> int:
        cls.jobs.append(runner.Job(**job))
        return len(cls.jobs) - 1

    @classmethod
    def result(cls, n: int):
        if cls.results is None:
            cls.work = Path(tempfile.mkdtemp(prefix="conframe-dos-console-"))
            full_floppy(cls.work / "FULL.IMG")
            full_floppy(cls.work / "ROOM.IMG", room=SHORT_ROOM)
            cls.results = runner.run_session(cls.jobs, autoexec=[f"imgmount d {cls.work / 'FULL.IMG'} -t floppy",
                                                                 f"imgmount e {cls.work / 'ROOM.IMG'} -t floppy"],
                                             work=cls.work)
        return cls.results[n]


def program(name: str) -> Path:
    return runner.resolve(str(DOS_BIN / name))


LEAPYEAR = program("leapyear")
LOWERCHAR = program("lowerchar")
QUADROOT = program("quadroot")

# Standard output on a device: every character written as it is formed,
# so the text before a fault stop is shown ahead of its message.
ON_CON = Session.add(program=QUADROOT, stdin=FAULT_INPUT, environment=ENVIRONMENT, output="CON", error="CON",
                     capture=True)
ON_NUL = Session.add(program=QUADROOT, stdin=FAULT_INPUT, environment=ENVIRONMENT, output="NUL", capture=True)
INTO_FILE = Session.add(program=QUADROOT, stdin=FAULT_INPUT, environment=ENVIRONMENT, capture=True)
# Keys typed into DOS's line input, and the bytes the same line gives on
# Linux: Backspace edits the line before the program sees it, Enter ends
# it with CR LF, and Ctrl-Z is the end of the input.
TYPED = [
    (b"19\b\b2000\r", b"2000\r\n"),
    (b"1900\r", b"1900\r\n"),
    (b"\x1a\r", b"\x1a\r\n"),
    (b"20\x1a4\r", b"20\x1a4\r\n"),
    (b"21\b\b\b\b99\r", b"99\r\n"),
]
TYPED_JOBS = [Session.add(program=LEAPYEAR, environment=ENVIRONMENT, input="CON", keys=keys) for keys, _ in TYPED]
# Every byte, alone and ahead of a line end, through the program that
# echoes the character it reads: Ctrl-Z, CR and the bytes above 127 among
# them.
ECHOED = [bytes([b]) + end for b in range(256) for end in (b"", b"\n")]
ECHO_JOBS = [Session.add(program=LOWERCHAR, stdin=line, environment=ENVIRONMENT) for line in ECHOED]


# The stack's depth on inputs that take each program through its deepest
# paths: real roots, complex roots, a fault stop, extremes of the read.
DEEP_INPUTS = {
    "quadroot": [b"1,-3,2\n", b"1,2,30\n", b"1,1e20,1\n", b"1e-30,1e30,-1e-30\n", b"1e308,1,1\n"],
    "freightcharge": [b"1,1,300\n", b"99999.99,32767,-32768\n", b"1e39,1,1\n"],
    "sortthree": [b"3,1,2\n", b"-1e38,1e-38,0\n", b"1e40,-1e40,nan\n"],
    "gradeband": [b"95\n", b"-1e38\n", b"1e-45\n"],
    "leapyear": [b"2000\n", b"-32768\n"],
    "lowerchar": [b"G\n"],
    "stepfunc": [b"32767\n"],
    "switchnest": [b""], "maxthree": [b""], "logicshow": [b""], "elsebind": [b""], "ifnest": [b""],
}
DEEP_JOBS = [(name, line, Session.add(program=program(name), stdin=line, environment=ENVIRONMENT,
                                      stack_room=map_symbol(name, "__bss_end")))
             for name, lines in DEEP_INPUTS.items() for line in lines]
FULL_DISK = Session.add(program=LEAPYEAR, stdin=b"2000\n", environment=ENVIRONMENT, output=">>D:\\FULL.TXT")
# A disk with a few bytes free, fewer than the line: DOS takes those bytes
# and no more, a short write with no error, which must count as a failure.
SHORT_ROOM = 8
SHORT_DISK = Session.add(program=LEAPYEAR, stdin=b"2000\n", environment=ENVIRONMENT, output=">>E:\\FULL.TXT")
CLOSED = Session.add(program=LEAPYEAR, stdin=b"2000\n", environment=ENVIRONMENT, output="-")
WRITTEN = Session.add(program=LEAPYEAR, stdin=b"2000\n", environment=ENVIRONMENT)


class Devices(unittest.TestCase):
    def test_con_shows_the_text_before_the_stop_as_a_terminal_does(self):
        shown, status = linux_terminal("quadroot", FAULT_INPUT)
        got = Session.result(ON_CON)
        self.assertEqual((got.console, got.status), (shown, status))
        self.assertTrue(shown.startswith(b"The equation"), shown)

    def test_nul_is_a_device_too_so_each_character_goes_at_once(self):
        shown, _ = linux_terminal("quadroot", FAULT_INPUT)
        want = linux("quadroot", FAULT_INPUT)
        got = Session.result(ON_NUL)
        self.assertEqual((got.console, got.stderr, got.status), (shown, want.stderr, want.returncode))

    def test_a_file_holds_the_text_back_and_the_stop_loses_it(self):
        want = linux("quadroot", FAULT_INPUT)
        got = Session.result(INTO_FILE)
        self.assertEqual((got.stdout, got.stderr, got.status), (want.stdout, want.stderr, want.returncode))
        self.assertEqual(got.console, want.stderr)
        self.assertEqual(want.returncode, 1)


class LineInput(unittest.TestCase):
    def test_typed_lines_read_as_the_edited_bytes(self):
        for (keys, line), n in zip(TYPED, TYPED_JOBS):
            with self.subTest(keys=keys):
                want = linux("leapyear", line)
                got = Session.result(n)
                self.assertEqual((got.stdout, got.stderr, got.status), (want.stdout, want.stderr, want.returncode))


class EveryByte(unittest.TestCase):
    def test_each_byte_reads_and_echoes_as_on_linux(self):
        for line, n in zip(ECHOED, ECHO_JOBS):
            with self.subTest(line=line):
                want = linux("lowerchar", line)
                got = Session.result(n)
                self.assertEqual((got.stdout, got.stderr, got.status), (want.stdout, want.stderr, want.returncode))


class Stack(unittest.TestCase):
    def test_no_run_exhausts_the_4096_bytes_of_stack(self):
        deepest = 0
        for name, line, n in DEEP_JOBS:
            with self.subTest(program=name, line=line):
                got = Session.result(n)
                room = map_symbol(name, "__bss_end")
                self.assertIsNotNone(got.stack_reached, got.failure)
                self.assertGreater(got.stack_reached, room, "the stack reached the zero-filled data")
                deepest = max(deepest, map_symbol(name, "__stack_top") - got.stack_reached)
        print(f"\ndeepest stack: {deepest} of 4096 bytes", file=sys.stderr)


class Failures(unittest.TestCase):
    def test_a_full_disk_ends_with_status_2(self):
        got = Session.result(FULL_DISK)
        self.assertEqual((got.status, got.stderr, got.failure), (2, b"", None))

    def test_a_disk_with_room_for_part_of_the_line_ends_with_status_2(self):
        line = linux("leapyear", b"2000\n").stdout
        self.assertGreater(len(line), SHORT_ROOM)
        got = Session.result(SHORT_DISK)
        self.assertEqual((got.status, got.stderr, got.failure), (2, b"", None))
        # The disk took the bytes it had room for: the write was short, not empty.
        cluster = (Session.work / "ROOM.IMG").read_bytes()[FIRST_CLUSTER:FIRST_CLUSTER + 512]
        self.assertEqual(cluster[512 - SHORT_ROOM:], line[:SHORT_ROOM])

    def test_a_closed_standard_output_ends_with_status_2(self):
        got = Session.result(CLOSED)
        self.assertEqual((got.status, got.stderr, got.failure), (2, b"", None))

    def test_the_same_run_into_a_file_with_room_ends_well(self):
        want = linux("leapyear", b"2000\n")
        got = Session.result(WRITTEN)
        self.assertEqual((got.stdout, got.status), (want.stdout, 0))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
