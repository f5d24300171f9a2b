#!/usr/bin/env bash
# Makes the documents the document tests read, with the tools a Debian system has (groff,
# Ghostscript), from the real texts of the shared test data: nothing binary is kept in the
# repository. Usage: make_test_documents.sh TESTDATA_DIR OUTPUT_DIR
set -euo pipefail
testdata=$1
out=$2
mkdir -p "$out"
cd "$out"

# The story as UTF-8 without CR; a no-break space becomes a space (groff's PostScript fonts have
# none). A line beginning with a dot or quote would be a groff request: it is escaped.
iconv -f cp1252 -t utf-8 "$testdata/texts/racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt" |
  tr -d '\r' | sed 's/\xc2\xa0/ /g' > passeri.txt
escape() { sed "s/^\\([.']\\)/\\\\\\&\\1/"; }

# 1. The story line by line, as written: its sentences must come back as the text's.
{ printf '.nf\n'; escape < passeri.txt; } | groff -k -Kutf8 -Tps -P-pa4 > passeri.ps 2> /dev/null
ps2pdf -sPAPERSIZE=a4 passeri.ps passeri.pdf

# 2. The same story typeset in two columns, justified and hyphenated, with a running header
#    (from page 2) and a page number at the foot of each page.
{
  printf '.ds LH Gaie farandole\n.ds CH\n.ds RH Passeri in fuga\n.ds CF - %% -\n'
  printf '.nr PS 10\n.nr VS 12\n.2C\n.hy 14\n'
  # A paragraph at each blank line and at each line of dialogue.
  escape < passeri.txt | awk 'BEGIN { print ".PP" } /^$/ { print ".PP"; next } /^—/ { print ".PP" } { print }'
} | groff -k -Kutf8 -ms -Tps -P-pa4 > columns.ps 2> /dev/null
ps2pdf -sPAPERSIZE=a4 columns.ps columns.pdf

# 3. A password that must be given to open it.
gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOwnerPassword=proprietario -sUserPassword=segreto \
  -dEncryptionR=3 -dKeyLength=128 -sOutputFile=encrypted.pdf passeri.pdf

# 4. Damaged: the first third of a PDF, and a file that only begins like one.
head -c "$(($(stat -c %s passeri.pdf) / 3))" passeri.pdf > truncated.pdf
printf '%%PDF-1.4\n%% nothing else\n' > header-only.pdf

# 5. A scanned page: the first page of the story drawn at 300 dpi in grey, as a scanner gives
#    it, as an image and as a PDF with no text in it.
gs -q -dNOPAUSE -dBATCH -sDEVICE=pnggray -r300 -dFirstPage=1 -dLastPage=1 \
  -sOutputFile=scan.png passeri.pdf
pdftotext -f 1 -l 1 passeri.pdf scan-expected.txt
gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfimage8 -r300 -dFirstPage=1 -dLastPage=1 \
  -sOutputFile=scan.pdf passeri.pdf
