"""The two builds the DOS checks compare: the .COM programs with their link
maps, and the build of the same programs for this machine, which gives
what each run must give."""
from __future__ import annotations

import subprocess
from pathlib import Path


def map_symbol(dos_bin: Path, program: str, symbol: str) -> int:
    """Where the link map of a program (in maps/, beside bin/) puts a
    symbol the linker script sets to the location counter."""
    for line in (dos_bin.parent / "maps" / f"{program}.map").read_text().splitlines():
        fields = line.split()
        if fields[4:] == [symbol, "=", "."]:
            return int(fields[0], 16)
    raise LookupError(f"{symbol} not in the map of {program}")


def linux(linux_bin: Path, program: str, stdin: bytes) -> subprocess.CompletedProcess:
    return subprocess.run([str(linux_bin / program)], input=stdin, capture_output=True,
                          env={"PATH": "/usr/bin:/bin"}, check=False)
