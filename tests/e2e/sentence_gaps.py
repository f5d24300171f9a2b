#!/usr/bin/env python3
"""Prints the silences heard between sentences in a 16-bit recording, in milliseconds.

A silence is a run of 5 ms frames whose mean absolute level stays under 1 % of full scale; only
runs of at least --shortest ms count (a sentence's own commas pause for less). The leading and
trailing silence of the recording are not between sentences and are left out.
"""
import argparse
import wave


def silences(path, shortest_ms):
    with wave.open(path, "rb") as recording:
        rate = recording.getframerate()
        channels = recording.getnchannels()
        data = recording.readframes(recording.getnframes())
    samples = memoryview(data).cast("h")
    frame = rate * channels // 200  # 5 ms
    quiet = []
    for at in range(0, len(samples) - frame + 1, frame):
        level = sum(abs(s) for s in samples[at:at + frame]) / frame
        quiet.append(level < 328)
    runs, start = [], None
    for index, is_quiet in enumerate(quiet + [False]):
        if is_quiet and start is None:
            start = index
        elif not is_quiet and start is not None:
            runs.append((start, index))
            start = None
    inner = [(b, e) for b, e in runs if b > 0 and e < len(quiet)]
    return [(e - b) * 5 for b, e in inner if (e - b) * 5 >= shortest_ms]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("--shortest", type=int, default=600)
    arguments = parser.parse_args()
    print(" ".join(str(ms) for ms in silences(arguments.recording, arguments.shortest)))


if __name__ == "__main__":
    main()
