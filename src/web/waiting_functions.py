#!/usr/bin/env python3
"""The game's functions that can be on the stack when the program waits for the browser.

Reads the program's WebAssembly as text (wasm-dis of a link that kept the functions' names) and
writes, one a line, every function of the game (quadrake::...) and main from which a call to one
of the waits can be reached through the game's own functions: these alone ASYNCIFY must make able
to unwind and wind back. A call through a function pointer or a virtual call may reach any
function of the table of the same type; a call made through an exception's invoke_ wrapper
reaches the function it names; a call through a std::function reaches what it holds.
"""

import argparse
import collections
import re
import sys

HEADER = re.compile(r"^ \(func \$(\S+)(.*)$")
IMPORT = re.compile(r"^ \(import \"[^\"]*\" \"[^\"]*\" \(func \$(\S+)(.*)\)\)$")
TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
ELEMENTS = re.compile(r"^ \(elem \(i32\.const (\d+)\) (.*)\)$")
CALL = re.compile(r"\(call \$(\S+?)\)?$")
CALL_INDIRECT = re.compile(r"\(call_indirect \(type \$(\S+?)\)")
CONSTANT = re.compile(r"^\(i32\.const (\d+)\)")
INVOKE_TYPES = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def Signature(text):
    """(parameter types, result types) of a function's header or a type's definition."""
    params = " ".join(re.findall(r"\(param (?:\$\S+ )?([a-z0-9 ]+)\)", text)).split()
    results = " ".join(re.findall(r"\(result ([a-z0-9 ]+)\)", text)).split()
    return tuple(params), tuple(results)


def InvokedSignature(name):
    """The signature of what invoke_vii (and its kin) calls: its letters less the pointer."""
    letters = name[len("invoke_"):]
    results = () if letters[0] == "v" else (INVOKE_TYPES[letters[0]],)
    return tuple(INVOKE_TYPES[c] for c in letters[1:]), results


def Unescaped(name):
    """A name as the text writes it (\\28 for "(") back as the program holds it."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


# A callable of the game's kept in a std::function (a room's copy hears there where the lead
# passes, and waits) is called through the std::function's call operators: those are followed as
# if they were the game's.
KEPT_CALLABLE = re.compile(r"std::__2::(function<.*>|__function::__value_func<.*>|__function::__func<quadrake::.*>)"
                           r"::operator\(\)\(")


def IsGames(name):
    return name.startswith("quadrake::") or name == "main" or KEPT_CALLABLE.match(name) is not None


def CallGraph(lines):
    """Each function's callees, the table's functions by signature resolving indirect calls."""
    signatures = {}
    types = {}
    table = {}
    bodies = collections.defaultdict(list)
    current = None
    for line in lines:
        header = HEADER.match(line) or IMPORT.match(line)
        if header:
            current = header.group(1) if line.startswith(" (func") else None
            signatures[header.group(1)] = Signature(header.group(2))
            continue
        if line.startswith(" (") and not line.startswith("  "):
            current = None
            defined = TYPE.match(line)
            if defined:
                types[defined.group(1)] = Signature(defined.group(2))
            elements = ELEMENTS.match(line)
            if elements:
                first = int(elements.group(1))
                for offset, name in enumerate(elements.group(2).split(" ")):
                    table[first + offset] = name.lstrip("$")
            continue
        if current:
            bodies[current].append(line.strip())
    in_table = collections.defaultdict(set)
    for name in table.values():
        in_table[signatures.get(name)].add(name)

    callees = collections.defaultdict(set)
    for caller, body in bodies.items():
        for i, line in enumerate(body):
            call = CALL.match(line)
            if call and call.group(1).startswith("invoke_"):
                pointer = CONSTANT.match(body[i + 1]) if i + 1 < len(body) else None
                if pointer and int(pointer.group(1)) in table:
                    callees[caller].add(table[int(pointer.group(1))])
                else:
                    callees[caller] |= in_table[InvokedSignature(call.group(1))]
            elif call:
                callees[caller].add(call.group(1))
            indirect = CALL_INDIRECT.match(line)
            if indirect:
                callees[caller] |= in_table[types[indirect.group(1)]]
    return list(bodies), callees


def WaitingFunctions(lines, waits):
    """The game's functions, in the program's order, from which one of the waits is reached, as
    the link's ASYNCIFY_ONLY takes them."""
    functions, callees = CallGraph(lines)
    callers = collections.defaultdict(set)
    for caller, called in callees.items():
        if IsGames(Unescaped(caller)):
            for callee in called:
                callers[callee].add(caller)
    reached = set()
    todo = list(waits)
    while todo:
        for caller in callers[todo.pop()]:
            if caller not in reached:
                reached.add(caller)
                todo.append(caller)
    # The linker reads a "." of a listed name as a blank: "*", any characters, stands in its place.
    return [Unescaped(name).replace(".", "*") for name in functions if name in reached]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program_text", help="the program as wasm-dis writes it")
    parser.add_argument("output", help="the list of functions, one a line")
    parser.add_argument("--wait", action="append", required=True, help="an import that waits")
    args = parser.parse_args()
    with open(args.program_text, encoding="utf-8") as text:
        lines = text.read().split("\n")
    waiting = WaitingFunctions(lines, args.wait)
    if "main" not in waiting:
        sys.exit(f"{args.program_text}: no wait is reached from main; is {', '.join(args.wait)} its name?")
    with open(args.output, "w", encoding="utf-8") as out:
        out.write("".join(name + "\n" for name in waiting))


if __name__ == "__main__":
    main()
