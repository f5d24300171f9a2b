#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a desktop launcher the way a desktop does and prints what it would run.

Usage: desktop_entry_exec.py FILE KEY   prints the unescaped value of KEY in [Desktop Entry]
       desktop_entry_exec.py FILE --exec  prints the Exec command line, one argument per
                                          NUL-terminated field

The Exec value is read in two passes, as desktops do: the string escapes (\\s \\n \\t \\r \\\\)
first, then the quoting rules of the Exec key (double quotes, inside which \\" \\` \\$ \\\\ stand
for themselves) and the field code %% for a percent sign. Any other field code, or a reserved
character outside quotes, is an error: a launcher of ours never carries one.
"""
import sys

RESERVED_OUTSIDE_QUOTES = set(' \t\n"\'\\><~|&;$*?#()`')


def entry_values(path):
    values = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line.strip()
                continue
            if group != "[Desktop Entry]" or "=" not in line:
                continue
            key, value = line.split("=", 1)
            key = key.strip()
            if key in values:
                raise ValueError(f"key {key} appears twice")
            values[key] = unescape_string(value.lstrip(" "))
    return values


def unescape_string(value):
    out = []
    i = 0
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
            out.append(escapes[value[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def split_exec(command):
    args = []
    i = 0
    n = len(command)
    while i < n:
        while i < n and command[i] == " ":
            i += 1
        if i >= n:
            break
        arg = []
        if command[i] == '"':
            i += 1
            while True:
                if i >= n:
                    raise ValueError("unterminated quoted argument")
                c = command[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\":
                    if i + 1 < n and command[i + 1] in '"`$\\':
                        arg.append(command[i + 1])
                        i += 2
                        continue
                    raise ValueError("stray backslash inside quotes")
                if c in "`$":
                    raise ValueError(f"unescaped {c} inside quotes")
                arg.append(c)
                i += 1
            if i < n and command[i] != " ":
                raise ValueError("quoted argument glued to more text")
        else:
            while i < n and command[i] != " ":
                if command[i] in RESERVED_OUTSIDE_QUOTES:
                    raise ValueError(f"reserved character {command[i]!r} outside quotes")
                arg.append(command[i])
                i += 1
        args.append(field_codes("".join(arg)))
    return args


def field_codes(arg):
    out = []
    i = 0
    while i < len(arg):
        if arg[i] == "%":
            if i + 1 < len(arg) and arg[i + 1] == "%":
                out.append("%")
                i += 2
                continue
            raise ValueError(f"field code in {arg!r}")
        out.append(arg[i])
        i += 1
    return "".join(out)


def main():
    values = entry_values(sys.argv[1])
    if sys.argv[2] == "--exec":
        for arg in split_exec(values["Exec"]):
            sys.stdout.write(arg + "\0")
    else:
        sys.stdout.write(values[sys.argv[2]])


if __name__ == "__main__":
    try:
        main()
    except (ValueError, KeyError) as error:
        sys.stderr.write(f"desktop_entry_exec: {error}\n")
        sys.exit(2)
