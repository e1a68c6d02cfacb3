#!/usr/bin/env python3
"""Whether the programs a school installs are built hardened.

Usage: check_hardening.py BUILD_DIR [--fortify] PROGRAM...

Every file of ours the build compiles is compiled with the stack protector and the
stack clash protection (and, with --fortify, the C library's checked calls); each
program is position independent, its relocations read-only once it runs (full RELRO)
and its stack not executable. Prints what is missing, and fails when anything is.
"""
import json
import os
import shlex
import subprocess
import sys

COMPILE_FLAGS = ["-fstack-protector-strong", "-fstack-clash-protection"]
FORTIFY = "-D_FORTIFY_SOURCE=2"


def readelf(args, path):
    return subprocess.run(["readelf", "-W", *args, path], check=True, capture_output=True, text=True).stdout


def program_faults(path):
    faults = []
    header = readelf(["-h"], path)
    if "DYN (" not in header:
        faults.append("not position independent")
    segments = readelf(["-l"], path)
    if "GNU_RELRO" not in segments:
        faults.append("no read-only relocations (RELRO)")
    stack = [line for line in segments.splitlines() if "GNU_STACK" in line]
    if not stack or "RWE" in stack[0]:
        faults.append("an executable stack")
    dynamic = readelf(["-d"], path)
    if "BIND_NOW" not in dynamic and not any("FLAGS_1" in l and " NOW" in l for l in dynamic.splitlines()):
        faults.append("relocations bound lazily (no -z now)")
    return faults


def compile_faults(build_dir, fortify):
    """The files of ours compiled without a hardening flag (the generated ones included)."""
    source = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        commands = json.load(f)
    wanted = COMPILE_FLAGS + ([FORTIFY] if fortify else [])
    faults = []
    for entry in commands:
        path = os.path.realpath(entry["file"])
        if not (path.startswith(source + os.sep) or path.startswith(os.path.realpath(build_dir) + os.sep)):
            continue
        words = entry.get("arguments") or shlex.split(entry["command"])
        missing = [flag for flag in wanted if flag not in words]
        if fortify and FORTIFY in words and "-O0" in words:
            missing.append("optimisation (the checked calls need it)")
        if missing:
            faults.append("%s: %s" % (os.path.relpath(path, source), ", ".join(missing)))
    if not commands:
        faults.append("nothing compiled")
    return faults


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, rest = argv[1], argv[2:]
    fortify = "--fortify" in rest
    programs = [p for p in rest if p != "--fortify"]
    faults = compile_faults(build_dir, fortify)
    for program in programs:
        faults += ["%s: %s" % (os.path.basename(program), f) for f in program_faults(program)]
    for f in faults[:40]:
        print(f)
    if len(faults) > 40:
        print("... and %d more" % (len(faults) - 40))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
