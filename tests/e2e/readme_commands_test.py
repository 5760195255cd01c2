#!/usr/bin/env python3
"""The README's first two commands are the marked ones, and CI runs the marked test command.

    readme_commands_test.py SOURCE_DIR
"""

import pathlib
import re
import subprocess
import sys


def main():
    source = pathlib.Path(sys.argv[1])
    readme = (source / "README.md").read_text(encoding="utf-8")
    faults = []

    def marked(name):
        result = subprocess.run([str(source / ".ci" / "readme_command"), name],
                                capture_output=True, text=True)
        if result.returncode != 0:
            faults.append(result.stderr.strip())
            return None
        return result.stdout.rstrip("\n")

    play, test = marked("play"), marked("test")
    first_two = [line[4:] for line in readme.splitlines() if line.startswith("    ")][:2]
    if first_two != [play, test]:
        faults.append("the README's first two commands are not the marked play and test commands")
    if play and not play.endswith("build/release/bin/quadrake"):
        faults.append("the play command does not start the game it built")
    if test and not test.endswith("ctest --preset release"):
        faults.append("the test command does not end by running the tests")

    ci = (source / ".ci" / "run").read_text(encoding="utf-8")
    if not re.search(r'^test_command=\$\(\.ci/readme_command test\)$', ci, re.MULTILINE) or \
            not re.search(r'^bash -c "\$test_command"( 2>&1 \| tee "\$test_output")?$', ci, re.MULTILINE):
        faults.append(".ci/run does not run the README's marked test command")
    if not re.search(r'^if grep -q \': warning:\' "\$test_output"; then$', ci, re.MULTILINE):
        faults.append(".ci/run does not fail on a compiler warning of the README's build")
    if "ctest --preset release" in ci:
        faults.append(".ci/run has a test command of its own beside the README's")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
