#!/usr/bin/env python3
"""The programs given less memory than they need, in DOSBox. DOS gives a
.COM the largest free block, however small; each program runs in a block
one paragraph short of what it needs, in the least block DOSBox loads it
into, and in a block of just what it needs. The block lies right under a
block of the runner's own, or at the top of conventional memory, under the
control block that links upper memory to it.

Short of memory, a program ends as any start-up failure does, "Abnormal
program termination" on standard error and status 3, and the memory past
its block, up to the end of its 64 KB segment, is byte for byte as it was,
the next control block included. With what it needs it gives what the build for this
machine gives. Afterwards DOS's chain of blocks is whole: MEM answers, with
the figures it gave before the runs.

    low_memory_test.py DOS_BIN LINUX_BIN
"""
from __future__ import annotations

import functools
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
linux = functools.partial(builds.linux, LINUX_BIN)

# Upper memory, so that a control block links it to the top of
# conventional memory, as on a machine with resident programs loaded high.
CONFIG = runner.DOSBOX_CONFIG.replace("xms=false", "xms=true").replace("umb=false", "umb=true")

INPUTS = {
    "quadroot": b"1,-3,2\n", "freightcharge": b"1,1,300\n", "sortthree": b"3,1,2\n", "gradeband": b"95\n",
    "leapyear": b"2000\n", "lowerchar": b"G\n", "stepfunc": b"13\n",
    "switchnest": b"", "maxthree": b"", "logicshow": b"", "elsebind": b"", "ifnest": b"",
}
PARAGRAPH = 16
PSP = 256


def paragraphs(n: int) -> int:
    return -(-n // PARAGRAPH)


def needed(name: str) -> int:
    """What the program's link map says it needs: from its PSP to the top of
    its stack, in whole paragraphs."""
    return paragraphs(builds.map_symbol(DOS_BIN, name, "__stack_top"))


START_UP_FAILURE = b"Abnormal program termination\r\n"


def blocks(name: str) -> dict[str, int]:
    program = runner.resolve(str(DOS_BIN / name))
    return {"one paragraph short": needed(name) - 1,
            # DOSBox loads a .COM into a block that holds its PSP, its file
            # and more than 256 bytes, not into a smaller one.
            "the least DOSBox loads it into": (PSP + program.stat().st_size + 256) // PARAGRAPH + 1,
            "just what it needs": needed(name)}


def first_change(before: bytes, after: bytes) -> str | None:
    """Where the memory past a block first changed, and its paragraph then."""
    if before == after:
        return None
    at = next((i for i, (b, a) in enumerate(zip(before, after)) if b != a), min(len(before), len(after)))
    start = at - at % PARAGRAPH
    return (f"{len(before)} bytes became {len(after)}; at byte {at} past the block, "
            f"{before[start:start + PARAGRAPH].hex(' ')} became {after[start:start + PARAGRAPH].hex(' ')}")


CASES = [(layout, name, size, n) for layout in ("under", "top") for name in INPUTS
         for size, n in blocks(name).items()]


class Sessions:
    """One DOSBox session a layout, run on first use, with MEM before and
    after its runs."""
    results: dict[str, tuple[list, Path]] = {}

    @classmethod
    def of(cls, layout: str) -> tuple[list, Path]:
        if layout not in cls.results:
            work = Path(tempfile.mkdtemp(prefix=f"conframe-dos-memory-{layout}-"))
            jobs = [runner.Job(program=runner.resolve(str(DOS_BIN / name)), stdin=INPUTS[name],
                               environment=ENVIRONMENT, block=(layout, n))
                    for case_layout, name, _, n in CASES if case_layout == layout]
            results = runner.run_session(jobs, work=work, config=CONFIG, autoexec=["MEM > C:\\BEFORE.MEM"],
                                         afterwards=["MEM > C:\\AFTER.MEM"])
            cls.results[layout] = (results, work)
        return cls.results[layout]

    @classmethod
    def result(cls, layout: str, name: str, n: int):
        results, _ = cls.of(layout)
        cases = [(name_, n_) for case_layout, name_, _, n_ in CASES if case_layout == layout]
        return results[cases.index((name, n))]


class LowMemory(unittest.TestCase):
    def test_each_block_short_or_exact(self):
        for layout, name, size, n in CASES:
            with self.subTest(layout=layout, program=name, block=size):
                got = Sessions.result(layout, name, n)
                self.assertIsNone(got.failure)
                self.assertEqual(got.given, n, "DOS gave the program another block than the one made for it")
                # The memory past the block begins with the next control block.
                self.assertIn(got.past_before[:1], (b"M", b"Z"))
                self.assertIsNone(first_change(got.past_before, got.past_after), "the program wrote past its block")
                if n < needed(name):
                    self.assertEqual((got.status, got.stdout, got.stderr), (3, b"", START_UP_FAILURE))
                else:
                    want = linux(name, INPUTS[name])
                    self.assertEqual((got.stdout, got.stderr, got.status), (want.stdout, want.stderr, want.returncode))

    def test_mem_answers_afterwards_as_before(self):
        for layout in ("under", "top"):
            with self.subTest(layout=layout):
                _, work = Sessions.of(layout)
                before = (work / "BEFORE.MEM").read_bytes()
                after = work / "AFTER.MEM"
                self.assertTrue(after.exists(), "MEM did not answer after the runs")
                self.assertIn(b"free conventional memory", before)
                self.assertEqual(after.read_bytes(), before)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
