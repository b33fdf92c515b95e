"""Runs one DOS program in DOSBox and gives back exactly what it did.

    scripts/dos-run PROGRAM [ARGUMENT...]      (this file, through that one)

PROGRAM is a built .COM, or a program's name in a folder of built ones
(build/dos/bin/quadroot stands for build/dos/bin/QUADROOT.COM). This
process's standard input becomes the program's, as a file; its standard
output and error come back here byte for byte and the runner exits with its
status. When standard output is a terminal, the program's output and error
are the DOS console, and what it writes there is copied here. The program's
environment block is the environment scripts/dos-run was given, entry for
entry (on descriptor 3, or else /proc/self/environ); the arguments are its
command tail.

DOSBox runs headless, in a private directory of its own, and starts
DOSRUN.COM (built beside the programs, in BUILD/runner), which sets up the
handles, the block and the tail, runs the program and records its status.
Several jobs can share one DOSBox session: see run_session().
"""
from __future__ import annotations

import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_HELPER = ROOT / "build" / "dos" / "runner" / "DOSRUN.COM"
# DOS's limits: a command tail of 126 bytes, an environment block of 32 KB.
TAIL_LIMIT = 126
BLOCK_LIMIT = 32768
# One run is given this long; DOSBox itself takes most of a second to start.
SECONDS_PER_RUN = 2.0
SECONDS_TO_START = 3.0

DOSBOX_CONFIG = """\
[sdl]
output=surface
[dosbox]
machine=vgaonly
memsize=1
[cpu]
cputype=386
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
oplmode=none
[gus]
gus=false
[midi]
mpu401=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
[ipx]
ipx=false
[autoexec]
"""


@dataclass
class Job:
    """One program run. input/output/error name the DOS side of a standard
    handle: None for a file this runner fills or reads, "CON" or "NUL" for
    a device, "-" for a closed handle, or any DOS path."""
    program: Path
    stdin: bytes = b""
    environment: bytes = b""
    arguments: list[bytes] = field(default_factory=list)
    input: str | None = None
    output: str | None = None
    error: str | None = None
    keys: bytes = b""
    capture: bool = False
    # Where the program's stack room begins (its map's __bss_end), for the
    # depth its stack reached to be measured.
    stack_room: int | None = None
    # The block of memory to run the program in, when it is to be a given
    # number of paragraphs: with a block of the runner's own right past it
    # ("under") or the end of conventional memory ("top").
    block: tuple[str, int] | None = None


@dataclass
class Result:
    status: int | None = None
    stdout: bytes = b""
    stderr: bytes = b""
    console: bytes = b""
    failure: str | None = None
    # The lowest offset of its segment the program's stack reached.
    stack_reached: int | None = None
    # In a block of a given size: the paragraphs DOS gave the program, and
    # the memory past its block, to the end of its segment, before it
    # started and as it left it.
    given: int | None = None
    past_before: bytes = b""
    past_after: bytes = b""


def dos_name(program: Path) -> str:
    stem, _, suffix = program.name.upper().partition(".")
    return stem[:8] + "." + (suffix or "COM")


def resolve(named: str) -> Path:
    path = Path(named)
    if path.is_file():
        return path
    dos = path.parent / dos_name(path)
    return dos if dos.is_file() else path


def environment_block(environ: bytes) -> bytes:
    """The block DOSRUN.COM hands over: the entries as they are, each with
    its zero. One too large for DOS is cut at 32 KB, which is past the
    frame's own limit: the program stops at start-up as it would anywhere."""
    return environ[:BLOCK_LIMIT]


def command_tail(arguments: list[bytes]) -> bytes:
    tail = b"".join(b" " + a for a in arguments)
    return tail[:TAIL_LIMIT]


def job_text(job: Job, n: int, program: str) -> bytes:
    texts = [
        program.encode(),
        (job.input if job.input is not None else f"I{n:04d}.IN").encode(),
        (job.output if job.output is not None else f"O{n:04d}.OUT").encode(),
        (job.error if job.error is not None else f"R{n:04d}.ERR").encode(),
        job.keys,
        b"1" if job.capture else b"",
        command_tail(job.arguments).replace(b"\0", b" "),
        str(job.stack_room).encode() if job.stack_room else b"",
        f"{job.block[0][0].upper()}{job.block[1]:X}".encode() if job.block else b"",
    ]
    return b"".join(t + b"\0" for t in texts)


def run_session(jobs: list[Job], helper: Path = DEFAULT_HELPER, autoexec: list[str] | None = None,
                work: Path | None = None, afterwards: list[str] | None = None,
                config: str = DOSBOX_CONFIG) -> list[Result]:
    """Runs the jobs one after another in one DOSBox session. autoexec
    lines run before DOSRUN.COM (a drive to mount, say), afterwards lines
    after it, in the machine config describes; work, when given, is the
    session's directory, kept for the caller to look into."""
    if not helper.is_file():
        return [Result(failure=f"{helper} not found: build the dos preset first")] * len(jobs)
    own = work is None
    directory = Path(tempfile.mkdtemp(prefix="conframe-dos-")) if own else work
    try:
        return _run_in(directory, jobs, helper, autoexec or [], afterwards or [], config)
    finally:
        if own:
            shutil.rmtree(directory, ignore_errors=True)


def _run_in(directory: Path, jobs: list[Job], helper: Path, autoexec: list[str],
            afterwards: list[str], config_text: str) -> list[Result]:
    shutil.copyfile(helper, directory / "DOSRUN.COM")
    for n, job in enumerate(jobs):
        name = dos_name(job.program)
        if not (directory / name).exists():
            shutil.copyfile(job.program, directory / name)
        (directory / f"J{n:04d}.JOB").write_bytes(job_text(job, n, name))
        (directory / f"E{n:04d}.ENV").write_bytes(environment_block(job.environment))
        (directory / f"I{n:04d}.IN").write_bytes(job.stdin)
    config = directory / "dosbox.conf"
    lines = [f'mount c "{directory}"', *autoexec, "c:", "DOSRUN", *afterwards, "exit"]
    config.write_text(config_text + "\n".join(lines) + "\n")
    env = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy", "HOME": str(directory),
           "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    limit = SECONDS_TO_START + SECONDS_PER_RUN * len(jobs)
    failure = None
    try:
        subprocess.run(["dosbox", "-conf", str(config), "-noconsole"], env=env, cwd=directory,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=limit, check=False)
    except subprocess.TimeoutExpired:
        failure = f"no end within {limit:g} s"
    except FileNotFoundError:
        failure = "dosbox not found (scripts/dos installs it)"
    return [_result_of(directory, n, job, failure) for n, job in enumerate(jobs)]


def _read(path: Path) -> bytes:
    try:
        return path.read_bytes()
    except FileNotFoundError:
        return b""


def _result_of(directory: Path, n: int, job: Job, failure: str | None) -> Result:
    result = Result(stdout=_read(directory / f"O{n:04d}.OUT") if job.output is None else b"",
                    stderr=_read(directory / f"R{n:04d}.ERR") if job.error is None else b"",
                    console=_read(directory / f"C{n:04d}.CAP"))
    reached = _read(directory / f"K{n:04d}.STK").decode()
    result.stack_reached = int(reached) if reached else None
    given = _read(directory / f"G{n:04d}.MEM").decode()
    result.given = int(given) if given else None
    result.past_before = _read(directory / f"B{n:04d}.MEM")
    result.past_after = _read(directory / f"A{n:04d}.MEM")
    status = _read(directory / f"S{n:04d}.STA").decode()
    if status.startswith("E"):
        result.failure = f"DOS could not load {dos_name(job.program)}: error {status[1:]}"
    elif status:
        result.status = int(status)
    else:
        result.failure = failure or "the program left no status"
    return result


def read_input() -> bytes:
    """This process's standard input as the bytes of the program's input
    file. One that is closed, a folder or otherwise unreadable is an empty
    file, which a program answers as it answers no input."""
    data = bytearray()
    try:
        if os.isatty(0):
            return b""
        while chunk := os.read(0, 1 << 16):
            data += chunk
    except OSError:
        pass
    return bytes(data)


def is_open(fd: int) -> bool:
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False


def given_environment() -> bytes:
    try:
        with os.fdopen(3, "rb") as f:
            return f.read()
    except OSError:
        with open("/proc/self/environ", "rb") as f:
            return f.read()


def main(argv: list[str]) -> int:
    if len(argv) < 2:
        os.write(2, b"usage: dos-run PROGRAM [ARGUMENT...]\n")
        return 2
    program = resolve(argv[1])
    if not program.is_file():
        os.write(2, f"dos-run: {program}: no such program\n".encode())
        return 127
    terminal = os.isatty(1)
    stdin = read_input()
    environ = given_environment()
    job = Job(program, stdin=stdin, environment=environ, arguments=[os.fsencode(a) for a in argv[2:]])
    if terminal:
        job.output = job.error = ""
        job.capture = True
    # A handle closed here is closed for the program too.
    if not is_open(1):
        job.output = "-"
    if not is_open(2):
        job.error = "-"
    result = run_session([job])[0]
    if result.failure:
        os.write(2, f"dos-run: {result.failure}\n".encode())
        return 125
    for fd, data in ((1, result.console if terminal else result.stdout), (2, result.stderr)):
        view = memoryview(data)
        try:
            while view:
                view = view[os.write(fd, view):]
        except OSError:  # a closed handle or a reader that has gone: the bytes are lost
            pass
    return result.status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
