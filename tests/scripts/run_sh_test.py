#!/usr/bin/env python3
"""How run.sh reads its arguments, in a copy of the script beside stand-ins for what it calls
(the package check, cmake, and a program that writes down where it ran and with which
arguments), so that nothing is installed or built:
- "--help" prints the usage and exit code 0, and makes no directory;
- another argument beginning with "-" is refused with exit code 2, and makes no directory;
- "/C", "/M" (any case, also "/c/m") go to the program, which runs in demo/; no directory of
  that name is made, neither in the checkout nor at the root;
- a DIR that does not exist is made with a line saying so, gets the data set, and the switch
  after it goes to the program; an existing one is used without such a line.
Called as `run_sh_test.py RUN_SH`."""
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM = """#!/bin/sh
{ pwd; for a in "$@"; do echo "arg:$a"; done; } > "$RUN_SH_TEST_LOG"
"""


def make_checkout(root, run_sh):
    shutil.copy(run_sh, os.path.join(root, "run.sh"))
    os.makedirs(os.path.join(root, "scripts"))
    with open(os.path.join(root, "scripts", "deps.sh"), "w") as f:
        f.write("need_packages() { :; }\n")
    os.makedirs(os.path.join(root, "build", "data"))
    with open(os.path.join(root, "build", "data", "udat.mem"), "w") as f:
        f.write("delivered")
    program = os.path.join(root, "build", "tervan")
    with open(program, "w") as f:
        f.write(PROGRAM)
    os.chmod(program, 0o755)
    bindir = os.path.join(root, "bin")
    os.makedirs(bindir)
    cmake = os.path.join(bindir, "cmake")
    with open(cmake, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(cmake, 0o755)
    return bindir


def run(root, bindir, cwd, args):
    log = os.path.join(root, "program.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"],
               RUN_SH_TEST_LOG=log)
    r = subprocess.run(["bash", os.path.join(root, "run.sh")] + args, cwd=cwd, env=env,
                       capture_output=True, text=True, timeout=60)
    ran = open(log).read().split("\n")[:-1] if os.path.exists(log) else None
    return r, ran


def main():
    run_sh = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "checkout")
        os.makedirs(root)
        bindir = make_checkout(root, run_sh)
        before = sorted(os.listdir(root))

        for args in (["--help"], ["-h"]):
            r, ran = run(root, bindir, root, args)
            if r.returncode != 0 or "Aufruf: ./run.sh" not in r.stdout or ran is not None:
                failures.append("%s: %d %r, program ran: %r" % (args, r.returncode, r.stdout, ran))
        for args in (["-x"], ["--version"]):
            r, ran = run(root, bindir, root, args)
            if r.returncode != 2 or "Aufruf: ./run.sh" not in r.stderr or ran is not None:
                failures.append("%s: %d %r, program ran: %r" % (args, r.returncode, r.stderr, ran))
        if sorted(os.listdir(root)) != before:
            failures.append("help or a refused argument made files: %r" % os.listdir(root))

        demo = os.path.join(root, "demo")
        at_root = [d for d in ("/M", "/c", "/C") if not os.path.exists(d)]
        for args in (["/M"], ["/c"], ["/C/M"], ["/C", "/M"]):
            r, ran = run(root, bindir, tmp, args)
            expected = [demo] + ["arg:" + a for a in args]
            if r.returncode != 0 or ran != expected:
                failures.append("%s: %d, ran %r, expected %r (%s)"
                                % (args, r.returncode, ran, expected, r.stderr))
            for made in (os.path.join(root, args[0].lstrip("/")), os.path.join(tmp, args[0])):
                if os.path.exists(made):
                    failures.append("%s: made %s" % (args, made))
        for d in at_root:
            if os.path.exists(d):
                failures.append("the directory %s was made at the root" % d)
                shutil.rmtree(d)

        r, ran = run(root, bindir, tmp, ["neu", "/M"])
        made = os.path.join(tmp, "neu")
        if ran != [made, "arg:/M"] or "lege das Verzeichnis %s an" % made not in r.stdout:
            failures.append("new DIR: ran %r, said %r" % (ran, r.stdout))
        if not os.path.exists(os.path.join(made, "udat.mem")):
            failures.append("new DIR: no data set")
        r, ran = run(root, bindir, tmp, ["neu"])
        if ran != [made] or "lege" in r.stdout:
            failures.append("existing DIR: ran %r, said %r" % (ran, r.stdout))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
