"""What the end-to-end scripts share besides the tmux pane (tmuxdrive).

Owns: the temporary copy of the delivered data set a script runs in, a snapshot of the files
of a directory, a run of the program without a terminal, a logical variable of a memory
file, the wait for a start's mark of an unclean end, and the main of a script that collects
its failures. Does not own what a script checks.
Calls the program and the file system only."""
import contextlib
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Every run that should end by itself gets this long; a spinning program is killed after it.
LIMIT = 60


@contextlib.contextmanager
def data_copy(data):
    """A copy of the data set directory `data` (hidden files left out) in a temporary
    directory that is removed afterwards; yields the copy's path."""
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "run")
        shutil.copytree(data, workdir, ignore=shutil.ignore_patterns(".*"))
        yield workdir


def snapshot(workdir):
    """Name, size, modification time and content hash of every file in the directory."""
    files = {}
    for name in sorted(os.listdir(workdir)):
        path = os.path.join(workdir, name)
        st = os.stat(path)
        with open(path, "rb") as f:
            files[name] = (st.st_size, st.st_mtime_ns, hashlib.sha256(f.read()).hexdigest())
    return files


def run_plain(program, workdir, env_extra, args=()):
    """Runs the program with standard input at end of file and standard output a pipe;
    None when it did not end in time."""
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", **env_extra)
    try:
        return subprocess.run([program] + list(args), cwd=workdir, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        return None


def mem_logical(path, name):
    """The value of a logical variable in a memory file (None when absent)."""
    data = open(path, "rb").read()
    pos = 0
    while pos + 32 <= len(data) and data[pos] != 0x1A:
        vname = data[pos:pos + 11].split(b"\0")[0].decode()
        vtype = chr(data[pos + 11] & 0x7F)
        length = data[pos + 16] + (data[pos + 17] << 8 if vtype == "C" else 0)
        size = {"C": length, "N": 8, "D": 8, "L": 1}[vtype]
        if vname == name and vtype == "L":
            return data[pos + 32] == 1
        pos += 32 + size
    return None


def file_version(path):
    """What tells one writing of a file from the next (files are replaced whole), or None when
    there is none."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return (st.st_ino, st.st_mtime_ns, st.st_size)


def wait_unclean_mark(workdir, before):
    """Waits until the udat.mem of `workdir` is another writing than `before` (its
    file_version when the program was started) and holds mfok false: a start saves this mark
    only after it has drawn the main menu, just before it reads the first key, so a test that
    ends the program to see an unclean end waits for it first. False when it did not come
    within LIMIT seconds."""
    path = os.path.join(workdir, "udat.mem")
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        if file_version(path) != before and mem_logical(path, "MFOK") is False:
            return True
        time.sleep(0.05)
    return False


def check_all(plain, with_tmux):
    """The main of a script called as `script.py TERVAN DATA_DIR` that collects failures:
    runs each check(program, workdir, failures) of `plain`, then, when tmux is installed, of
    `with_tmux`, one after the other in one copy of DATA_DIR, and prints the failures.
    Returns 1 on a failure, else 0, or 77 (skipped) when tmux is missing."""
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    tmux_there = shutil.which("tmux") is not None
    failures = []
    with data_copy(data) as workdir:
        for check in plain + (with_tmux if tmux_there else []):
            check(program, workdir, failures)
    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    if not tmux_there:
        print("tmux is not installed")
        return 77
    return 0
