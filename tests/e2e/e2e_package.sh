#!/usr/bin/env bash
# The Debian package, as a user gets it: made by scripts/package with dpkg-buildpackage (and
# checked there with lintian, hardening-check, desktop-file-validate and appstreamcli),
# installed with apt; its sample stories and its lab-wide settings (a conffile, every key
# commented out) are there; it is not the default program for text files; a story is opened as
# a desktop shortcut opens it and heard; a second story opened with "Apri con Favolino" while it
# reads is handed to the running copy, which reads it instead and ends by itself; "Apri con"
# with no copy running opens a window that stays open; then the package is purged and none of
# its files may be left. A Favolino installed before the test is put back as it was (repacked
# with dpkg-repack first).
#
# It installs into the system, so it runs only when asked: FAVOLINO_PACKAGE_TEST=1, as root
# (or with sudo), with the services of scripts/test-services.
set -uo pipefail

if [ "${FAVOLINO_PACKAGE_TEST:-}" != 1 ]; then
    echo "skipped: installs into the system; set FAVOLINO_PACKAGE_TEST=1 to run it"
    exit 77
fi
if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "skipped: needs root or sudo"; exit 77; }
    sudo="sudo -n"
fi
source_dir="${FAVOLINO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${FAVOLINO_BUILD_DIR:-$(cd "${FAVOLINO_BIN:-$source_dir/build/ci/bin}/.." && pwd)}"
reaper="$source_dir/tests/e2e/reap_descendants.py"
work="$(mktemp -d /tmp/favolino-e2e-package.XXXXXX)"
chmod 755 "$work"
bus=""
recorder=""
installed=""
previous=""
window=""
apt=(-o DPkg::Lock::Timeout=600)
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$window" ] && kill "$window" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    if [ -n "$previous" ]; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt[@]}" install -y -qq --allow-downgrades \
            -o Dpkg::Options::=--force-confold "$previous" >/dev/null 2>&1 ||
            echo "could not put back the Favolino installed before: $previous is kept" >&2
        [ -e /usr/bin/favolino ] && rm -rf "$work"
        return
    fi
    [ -n "$installed" ] && $sudo apt-get "${apt[@]}" purge -y -qq favolino >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- Making it -------------------------------------------------------------------------------
if dpkg-query -W -f='${Status}' favolino 2>/dev/null | grep -q 'install ok installed'; then
    command -v dpkg-repack >/dev/null || { echo "skipped: favolino is installed, dpkg-repack is not"; exit 77; }
    (cd "$work" && $sudo dpkg-repack favolino >/dev/null) || { echo "FAIL: dpkg-repack favolino"; exit 1; }
    previous="$(ls "$work"/favolino_*.deb)"
    echo "Favolino $(dpkg-query -W -f='${Version}' favolino) is installed: it is put back afterwards"
fi
# scripts/test makes the package while other tests run, and names it in FAVOLINO_PACKAGE_DEB
# (with scripts/package, whose checks must then have passed).
if [ -n "${FAVOLINO_PACKAGE_DEB:-}" ]; then
    deb="$FAVOLINO_PACKAGE_DEB"
    echo "the package made beforehand by scripts/package: $deb"
else
    bash "$source_dir/scripts/package" "$build" >"$work/package.txt" 2>&1 ||
        { cat "$work/package.txt"; echo "FAIL: scripts/package failed"; exit 1; }
    cat "$work/package.txt"
    deb="$(tail -1 "$work/package.txt")"
fi
[ -f "$deb" ] || { echo "FAIL: no package at '$deb'"; exit 1; }
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' >"$work/files.txt"
for wanted in /usr/bin/favolino /usr/share/applications/favolino.desktop \
    /usr/share/metainfo/io.github.favolino.Favolino.metainfo.xml \
    /usr/share/favolino/characters/Merlin.fav /usr/share/favolino/characters/Peedy.fav \
    /usr/share/favolino/characters/Genie.fav /usr/share/favolino/characters/Robby.fav \
    /usr/share/favolino/help/favolino.html /usr/share/icons/hicolor/scalable/apps/favolino.svg \
    /usr/share/icons/hicolor/48x48/apps/favolino.png /usr/share/man/man1/favolino.1.gz \
    /usr/share/man/it/man1/favolino.1.gz /usr/share/doc/favolino/copyright \
    /etc/xdg/Favolino/Favolino.ini; do
    grep -qx "$wanted" "$work/files.txt" || fail "the package lacks $wanted"
done

dpkg-deb -c "$deb" >"$work/listing.txt"
for sample in "$source_dir"/samples/*.txt; do
    grep -qF " ./usr/share/favolino/storie/$(basename "$sample")" "$work/listing.txt" ||
        fail "the package lacks the sample story $(basename "$sample")"
done
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/xdg/Favolino/Favolino.ini "$work/control/conffiles" ||
    fail "the lab-wide settings are not a conffile"

# --- Installing it ---------------------------------------------------------------------------
cp "$deb" "$work/" && deb="$work/$(basename "$deb")"
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt[@]}" install -y -qq \
    -o Dpkg::Options::=--force-confold "$deb" >"$work/install.txt" 2>&1 ||
    { cat "$work/install.txt"; echo "FAIL: apt-get could not install the package"; exit 1; }
installed=1
[ -x /usr/bin/favolino ] || fail "no /usr/bin/favolino after installing"
# As installed, the lab-wide file sets nothing: every key is commented out.
if [ -z "$previous" ]; then
    active="$(grep -Ev '^[[:space:]]*(;|\[|$)' /etc/xdg/Favolino/Favolino.ini)"
    [ -z "$active" ] || fail "keys set in /etc/xdg/Favolino/Favolino.ini: $active"
fi

# The terminal conventions work without a display, and open no window.
help="$(env -u DISPLAY /usr/bin/favolino --help)"; status=$?
[ "$status" -eq 0 ] && [[ "$help" == "Uso: favolino"* ]] || fail "--help gave $status: $help"
version="$(env -u DISPLAY /usr/bin/favolino --version)"; status=$?
[ "$status" -eq 0 ] && [[ "$version" == "Favolino "[0-9]* ]] || fail "--version gave $status: $version"

# --- Opening stories as a file manager does --------------------------------------------------
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share"
unset XDG_DATA_DIRS
mkdir -p "$HOME/Documenti" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
bus_address="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")"
bus="$(cat "$work/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS="$bus_address"

# A long story (about a minute of speech) and a short one.
long="$HOME/Documenti/Una storia lunga.txt"
short="$HOME/Documenti/Breve è bella.txt"
for i in $(seq 12); do
    printf 'Questa è la frase numero %s di una storia molto lunga che non finisce mai presto.\n' "$i"
done >"$long"
printf 'Il gatto dormiva sul tetto.\n' >"$short"

# Installing does not make Favolino the program that opens every text file (a desktop without a
# defaults list of its own takes the first program that declares the type).
default="$(gio mime text/plain 2>&1 | head -1)"
echo "gio mime text/plain: $default"
[[ "$default" != *favolino* ]] || fail "Favolino became the default for text/plain: $default"
xdg_default="$(xdg-mime query default text/plain 2>/dev/null)"
echo "xdg-mime query default text/plain: ${xdg_default:-(none)}"
[[ "$xdg_default" != *favolino* ]] || fail "xdg-mime names Favolino the default: $xdg_default"
# Nor the program that opens PDFs, e-books, office documents, web pages or pictures: the desktop
# entry declares no type, and "Apri con" offers it for any file.
for type in application/pdf application/epub+zip text/html image/png image/jpeg image/tiff \
    application/vnd.oasis.opendocument.text \
    application/vnd.openxmlformats-officedocument.wordprocessingml.document; do
    default="$(gio mime "$type" 2>&1 | head -1)"
    [[ "$default" != *favolino* ]] || fail "Favolino became the default for $type: $default"
done
parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/heard.wav" &
recorder=$!
# A desktop shortcut (favolino STORIA): the long story. Once it reads, the short one, opened as
# "Apri con Favolino" does it, must go to the copy that runs.
python3 "$reaper" 120 bash -c '
    /usr/bin/favolino "$1" &
    sleep 8
    gio launch /usr/share/applications/favolino.desktop "$2"
' opener "$long" "$short" >"$work/ends.txt" 2>&1
reaped=$?
cat "$work/ends.txt"
kill "$recorder" 2>/dev/null; wait "$recorder" 2>/dev/null; recorder=""
[ "$reaped" -eq 0 ] || fail "a program was still running after 120 s"
mapfile -t ends < <(grep '^favolino ' "$work/ends.txt")
if [ "${#ends[@]}" -ne 2 ]; then
    fail "expected two copies of favolino to end, saw ${#ends[@]}"
else
    read -r _ _ second_status second_time <<<"${ends[0]}"
    read -r _ _ first_status first_time <<<"${ends[1]}"
    [ "$second_status" -eq 0 ] || fail "the second copy ended with status $second_status"
    awk -v t="$second_time" 'BEGIN { exit !(t < 18) }' ||
        fail "the second copy took until $second_time s to end"
    [ "$first_status" -eq 0 ] || fail "the first copy ended with status $first_status"
    # Reading the long story alone takes about a minute: ending this early means that the
    # short story took its place.
    awk -v t="$first_time" 'BEGIN { exit !(t < 40) }' ||
        fail "the first copy read on until $first_time s: the short story did not replace the long one"
fi
rms="$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
echo "heard while the installed program ran: RMS $rms"
awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "nothing was heard (RMS ${rms:-none})"
[ ! -e /usr/bin/Favolino.ini ] || fail "the installed program wrote its settings beside itself"

# "Apri con Favolino" with no copy running: the window reads the story and stays open after it
# (the short story and the greeting take a few seconds; automatic mode would have ended).
gio launch /usr/share/applications/favolino.desktop "$short" &
for _ in $(seq 50); do
    window="$(pgrep -nf -- "--apri $HOME/Documenti")" && break
    sleep 0.2
done
[ -n "$window" ] || fail "Apri con Favolino started no program"
sleep 25
if [ -n "$window" ] && kill -0 "$window" 2>/dev/null; then
    import -window root "$work/apri-con.png" 2>/dev/null && cp "$work/apri-con.png" /tmp/favolino-apri-con.png
    kill "$window"
else
    fail "the window of Apri con Favolino closed by itself"
fi
window=""

# --- Removing it -----------------------------------------------------------------------------
if [ -n "$previous" ]; then
    [ "$failures" -eq 0 ] || exit 1
    echo "PASS (the Favolino installed before is put back)"
    exit 0
fi
$sudo apt-get "${apt[@]}" purge -y -qq favolino >"$work/remove.txt" 2>&1 ||
    { cat "$work/remove.txt"; fail "apt-get could not purge the package"; }
installed=""
left=0
while read -r file; do
    [ -e "$file" ] && { echo "left behind: $file"; left=$((left + 1)); }
done <"$work/files.txt"
for folder in /usr/share/favolino /usr/share/doc/favolino /etc/xdg/Favolino; do
    [ -e "$folder" ] && { echo "left behind: $folder"; left=$((left + 1)); }
done
[ "$left" -eq 0 ] || fail "$left files of the package are left after apt-get purge"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
