#!/usr/bin/env python3
"""Lists the tests of a CTest run that passed only when run again (ctest --repeat until-pass),
each with the message of its first failure, read from the run's log
(build/Testing/Temporary/LastTest.log): a test that fails now and then shows in every run.
Prints nothing when every test passed on its first run. Usage: retried-tests.py LASTTEST.LOG"""
import re
import sys

HEAD = re.compile(r"^\d+/\d+ Testing: (.+)$")
FAILURE = re.compile(r"(: Failure$|^failed at line |Sanitizer|^\*\*\*|Timeout|Segmentation|Aborted)")
MOST_LINES = 12


def runs(lines):
    """(name, output lines, passed, time) for every run in the order the log has them."""
    name, out, inside, passed, time = None, [], False, False, "?"
    for line in lines:
        head = HEAD.match(line)
        if head:
            name, out, inside, passed, time = head.group(1), [], False, False, "?"
        elif name is None:
            continue
        elif line == "Output:":
            inside = None  # the rule below it comes first
        elif inside is None:
            inside = True
        elif line == "<end of output>":
            inside = False
        elif inside:
            out.append(line)
        elif line.startswith("Test time ="):
            time = line.split("=", 1)[1].strip()
        elif line.startswith("Test "):
            passed = line.startswith("Test Passed")
        elif line.startswith(f'"{name}" end time:'):
            yield name, out, passed, time
            name = None


def first_failure(out):
    """The lines that say why a run failed: Google Test's first failure up to its case's end, the
    case function's failed check, or else the output's last lines (a crash or a time-out)."""
    for i, line in enumerate(out):
        if FAILURE.search(line):
            part = []
            for later in out[i:i + MOST_LINES]:
                part.append(later)
                if later.startswith("[  FAILED  ]"):
                    break
            return part
    return out[-MOST_LINES:] or ["(no output)"]


def main(args):
    if len(args) != 1:
        sys.exit("usage: retried-tests.py LASTTEST.LOG")
    try:
        with open(args[0], errors="replace") as f:
            lines = f.read().splitlines()
    except OSError as e:
        sys.exit(f"retried-tests.py: {e}")
    seen = {}
    for name, out, passed, time in runs(lines):
        seen.setdefault(name, []).append((out, passed, time))
    retried = [(name, tries) for name, tries in seen.items() if len(tries) > 1 and tries[-1][1] and not tries[0][1]]
    if not retried:
        return 0
    counted = "1 test" if len(retried) == 1 else f"{len(retried)} tests"
    print(f"{counted} passed only when run again; each one's first failure:")
    for name, tries in retried:
        out, _, time = next(t for t in tries if not t[1])
        print(f"--- {name} (its first run failed after {time}; the log above has its whole output)")
        for line in first_failure(out):
            print(f"    {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
