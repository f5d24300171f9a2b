#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the generated texts the reading benchmark uses.

padded <path> <sentences> <length>: short spoken sentences, each padded with blanks to <length>
characters. The batch limit counts characters, the clock counts speech: blanks are not heard, so
a few entries of ~2,000 characters cross several batch boundaries in about two minutes of speech.
Also writes <path>.sentences, one sentence per line as the program splits them (at "."), for
the espeak-ng baseline.

large <path> <megabytes>: an Italian text of about that many bytes (UTF-8, some accented
letters), sentences of ~60-120 characters on lines of their own. Prints its number of characters.
"""
import sys

SENTENCES = [
    "C'era una volta un topolino che abitava in una tazza sbeccata",
    "Ogni mattina saliva sul davanzale e guardava le nuvole passare",
    "Un giorno arrivò una gazza con un bottone dorato nel becco",
    "Il topolino le chiese dove avesse trovato quella meraviglia",
    "La gazza rispose che al mercato ce n'erano più di cento",
    "Allora il topolino partì con un fagottino e tre briciole di pane",
    "Cammina cammina, trovò una lumaca che non sapeva più la strada di casa",
    "Insieme attraversarono il prato, il ruscello e il giardino del fornaio",
    "Al mercato non c'erano bottoni, ma una bambina regalò loro un nastro blu",
    "E così tornarono a casa contenti, con il nastro e con un'amica in più",
]


def padded(path, count, length):
    spoken = []
    with open(path, "w", encoding="utf-8", newline="") as out:
        for i in range(count):
            sentence = SENTENCES[i % len(SENTENCES)]
            spoken.append(sentence)
            # The blanks come before the full stop, so each entry is one sentence of <length>.
            out.write(sentence + " " * max(1, length - len(sentence) - 1) + ".")
        out.write("\n")
    with open(path + ".sentences", "w", encoding="utf-8") as out:
        out.write("\n".join(spoken) + "\n")


def large(path, megabytes):
    target = megabytes * 1024 * 1024
    written = 0
    characters = 0
    i = 0
    with open(path, "w", encoding="utf-8", newline="") as out:
        while written < target:
            line = f"{SENTENCES[i % len(SENTENCES)]}, disse la storia numero {i + 1}.\n"
            out.write(line)
            written += len(line.encode("utf-8"))
            characters += len(line)
            i += 1
    print(characters)


if __name__ == "__main__":
    if sys.argv[1] == "padded":
        padded(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "large":
        large(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
