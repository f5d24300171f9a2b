#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds the stretches of sound in a mono 16-bit WAV recording of the null sink's monitor.

The recording runs for the whole benchmark and is read while it is still being written, so the
header's sizes are not trusted: the samples are whatever follows the "data" chunk's header.
The driver notes the sample reached at each launch and asks about the window that follows it.
Prints one line per stretch, "start end" in seconds from the window's start, a stretch ending
at a silence of at least --gap seconds; with --first, only the first start. With --data-offset,
prints where the samples begin in the file. The sink is digitally silent between sounds, so a
low threshold is safe.
"""
import argparse
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)
import audioop  # noqa: E402  (deprecated, still in Python 3.11; numpy is not on every machine)
import os
import sys

RATE = 22050


def data_offset(path):
    with open(path, "rb") as f:
        head = f.read(4096)
    at = head.find(b"data", 12)
    if head[:4] != b"RIFF" or at < 0:
        sys.exit("not a WAV recording (yet)")
    return at + 8


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wav")
    parser.add_argument("--from-sample", type=int, default=0)
    parser.add_argument("--to-sample", type=int, default=-1)
    parser.add_argument("--gap", type=float, default=0.5, help="silence that splits, seconds")
    parser.add_argument("--threshold", type=float, default=0.005, help="RMS, fraction of full scale")
    parser.add_argument("--first", action="store_true")
    parser.add_argument("--data-offset", action="store_true")
    args = parser.parse_args()

    offset = data_offset(args.wav)
    if args.data_offset:
        print(offset)
        return
    total = (os.path.getsize(args.wav) - offset) // 2
    end = total if args.to_sample < 0 else min(total, args.to_sample)
    start = min(max(args.from_sample, 0), end)
    frame = RATE // 200  # 5 ms
    threshold = args.threshold * 32768
    stretches = []
    current = None
    silent_since = None
    with open(args.wav, "rb") as recording:
        recording.seek(offset + 2 * start)
        position = start
        while position < end:
            count = min(frame, end - position)
            data = recording.read(2 * count)
            if len(data) < 2:
                break
            count = len(data) // 2
            loud = audioop.rms(data[: 2 * count], 2) > threshold
            t = (position - start) / RATE
            if loud:
                if current is None:
                    if args.first:
                        print(f"{t:.3f}")
                        return
                    current = [t, t + count / RATE]
                else:
                    current[1] = t + count / RATE
                silent_since = None
            elif current is not None:
                if silent_since is None:
                    silent_since = t
                if t + count / RATE - silent_since >= args.gap:
                    stretches.append(current)
                    current, silent_since = None, None
            position += count
    if current is not None:
        stretches.append(current)
    if args.first:
        return
    for a, b in stretches:
        print(f"{a:.3f} {b:.3f}")


if __name__ == "__main__":
    main()
