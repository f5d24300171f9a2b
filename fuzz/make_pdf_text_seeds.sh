#!/usr/bin/env bash
# Makes the seeds of the pdf_text fuzz target from real PDFs: the test documents
# (tests/documents/make_test_documents.sh) cut to a page, their words and boxes taken by
# Poppler's pdftotext -bbox and written in the target's input format.
#   fuzz/make_pdf_text_seeds.sh TESTDATA_DIR   (writes fuzz/corpus/pdf_text/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
documents="$(mktemp -d)"
trap 'rm -rf "$documents"' EXIT
bash "$root/tests/documents/make_test_documents.sh" "$1" "$documents" >/dev/null
out="$root/fuzz/corpus/pdf_text"
mkdir -p "$out"
convert_bbox() {
    python3 -c '
import html, re, sys
for line in sys.stdin:
    page = re.search(r"<page width=\"([\d.]+)\" height=\"([\d.]+)\"", line)
    if page:
        print("P %s %s" % page.groups())
    word = re.search(r"<word xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">(.*)</word>", line)
    if word:
        x0, y0, x1, y1 = (float(v) for v in word.groups()[:4])
        print("W %.2f %.2f %.2f %.2f 1 %s" % (x0, y0, x1 - x0, y1 - y0, html.unescape(word.group(5))))
'
}
pdftotext -bbox -f 2 -l 2 "$documents/columns.pdf" - | convert_bbox >"$out/two-columns-headers-hyphens"
pdftotext -bbox -f 1 -l 1 "$documents/passeri.pdf" - | convert_bbox >"$out/one-column-lines"
printf 'P 595 842\nW 100 100 60 24 1 Titolo\nW 100 140 40 12 1 rac-\nW 100 154 50 12 1 conto.\n' \
    >"$out/heading-and-hyphen"
