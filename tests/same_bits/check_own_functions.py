#!/usr/bin/env python3
"""Fails when the code that decides the game's state calls a C library function whose rounding
differs between the desktop's and the browser's library: such code calls the game's own
functions (machine/elementary_functions.h) instead. The sound, the window and the browser's host
decide nothing of the state and may call the library."""

import argparse
import pathlib
import re
import sys

STATE_FOLDERS = ["machine", "state", "view3d", "ballistics", "aiming", "ui", "extras", "menus", "game"]
OWN_FUNCTIONS = {"machine/elementary_functions.h", "machine/elementary_functions.cpp"}
LIBRARY_CALL = re.compile(
    r"\b(?:std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|"
    r"log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma)[fl]?\s*\(")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the src/ folder")
    source = pathlib.Path(parser.parse_args().source)
    found = []
    for folder in STATE_FOLDERS:
        for path in sorted((source / folder).glob("*.[ch]*")):
            if str(path.relative_to(source)) in OWN_FUNCTIONS:
                continue
            for number, line in enumerate(path.read_text().splitlines(), start=1):
                code = line.split("//")[0]
                for call in LIBRARY_CALL.finditer(code):
                    if not code[:call.start()].endswith((".", "->")):
                        found.append(f"{path.relative_to(source)}:{number}: {call.group(1)} of the C library")
    if found:
        sys.exit("\n".join(found))
    print(f"no C library sine, logarithm or the like in {', '.join(STATE_FOLDERS)}")


if __name__ == "__main__":
    main()
