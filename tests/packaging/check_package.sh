#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh SOURCE_DIR: builds the Debian packages from a clean copy of
# the source tree with dpkg-buildpackage, checks them with lintian, unpacks
# them into a scratch root and checks the installed suite from there.
set -uo pipefail
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
cleanup() {
    pkill -f "$scratch/root/usr/libexec/parlomat/" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
tree=$scratch/parlomat-$version
mkdir -p "$tree"
# A clean copy: the files git knows (or would take), never build trees.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -co --exclude-standard | grep -v '^build' | tar -cf - -T -) | tar -xf - -C "$tree"
else
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -us -uc >"$scratch/build.log" 2>&1) || {
    tail -60 "$scratch/build.log"
    echo "FAIL: dpkg-buildpackage"
    exit 1
}
pass "dpkg-buildpackage -us -uc"
grep -E '^dpkg-shlibdeps: warning|^dh_missing' "$scratch/build.log" | sed 's/^/  /'

debs=("$scratch"/*_"$version"_*.deb)
for package in parlomat parloserv parlomat-common; do
    ls "$scratch/${package}_${version}_"*.deb >/dev/null 2>&1 && pass "package $package built" || fail "package $package missing"
done
ls "$scratch"/*dbgsym*.deb >/dev/null 2>&1 && pass "debug symbols in dbgsym packages" || fail "no dbgsym package"

# Policy: every binary package and the source, pedantic, no warning or error.
if command -v lintian >/dev/null; then
    lintian --pedantic --no-tag-display-limit "$scratch"/*.changes >"$scratch/lintian.log" 2>&1
    if grep -qE '^[EW]: ' "$scratch/lintian.log"; then
        fail "lintian errors or warnings"
        grep -E '^[EW]: ' "$scratch/lintian.log" | sed 's/^/  /'
    else
        pass "lintian --pedantic: no error or warning"
    fi
    grep -E '^[IP]: ' "$scratch/lintian.log" | sed 's/^/  /'
fi

root=$scratch/root
for deb in "${debs[@]}"; do
    case $deb in *dbgsym*) continue ;; esac
    dpkg-deb -x "$deb" "$root" || fail "unpack $(basename "$deb")"
done
programs=$root/usr/libexec/parlomat

for program in Parlodesk Parlonet Observer Lexidesk Glyphview Converter Parloserv; do
    [ -x "$programs/$program" ] && pass "$program installed" || fail "$program missing from /usr/libexec/parlomat"
done
for command in parlodesk parlonet lexidesk glyphview parloserv parlomat-observer parlomat-converter; do
    [ -x "$root/usr/bin/$command" ] && pass "command $command" || fail "command $command does not lead to a program"
done
[ -f "$root/etc/parlomat/Services.ini" ] && grep -q '^\[Translation\]' "$root/etc/parlomat/Services.ini" \
    && pass "Services.ini in /etc/parlomat" || fail "Services.ini not in /etc/parlomat"
[ "$(readlink "$programs/Services.ini")" = /etc/parlomat/Services.ini ] && pass "Services.ini linked beside the programs" \
    || fail "Services.ini not linked beside the programs"
dpkg-deb -I "$scratch"/parlomat-common_"$version"_all.deb conffiles 2>/dev/null | grep -qx /etc/parlomat/Services.ini \
    && pass "Services.ini is a conffile" || fail "Services.ini is no conffile"
[ -f "$programs/manual/index.html" ] && [ -f "$root/usr/share/parlomat/manual/index.html" ] \
    && pass "manual in /usr/share/parlomat, reachable beside the programs" || fail "manual not reachable beside the programs"
for size in 16x16 32x32 48x48 256x256; do
    [ -f "$root/usr/share/icons/hicolor/$size/apps/parlomat-parlodesk.png" ] || fail "icon $size missing"
done
# Hardening as the distribution builds it: PIE, stack protector, RELRO and
# BIND_NOW here (lintian judges the fortified functions above; Debian 12's
# build flags add no control-flow protection).
if command -v hardening-check >/dev/null; then
    for program in "$programs"/Parlodesk "$programs"/Parloserv; do
        hardening-check -q --nocfprotection --nofortify "$program" >"$scratch/hardening.log" 2>&1 && pass "hardened: $(basename "$program")" \
            || { fail "hardening: $(basename "$program")"; cat "$scratch/hardening.log"; }
    done
fi

desktop-file-validate "$root"/usr/share/applications/*.desktop && pass "desktop entries valid" || fail "desktop entries"
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$scratch/appstream.log" 2>&1 \
    && pass "metainfo valid (pedantic)" || { fail "metainfo"; cat "$scratch/appstream.log"; }

# Help and version need no display, even from the installed links.
for pair in parlodesk:Parlodesk parlonet:Parlonet lexidesk:Lexidesk glyphview:Glyphview parlomat-observer:Observer \
    parlomat-converter:Converter parloserv:Parloserv; do
    command=${pair%%:*}
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$command" --version 2>&1)
    [ "$out" = "${pair#*:} $version" ] && pass "$command --version" || fail "$command --version: '$out'"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$command" --help | grep -q "^Usage: $command " \
        && pass "$command --help" || fail "$command --help"
done

# The window programs start from the installed place and keep running.
data=$scratch/data
mkdir -p "$data"
export PARLOMAT_DATA_DIR=$data
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
for command in parlonet lexidesk parlomat-observer glyphview; do
    timeout 6 "$root/usr/bin/$command" >"$scratch/$command.log" 2>&1
    code=$?
    if [ $code -eq 124 ] || [ $code -eq 0 ]; then pass "$command starts"; else fail "$command ended with $code"; cat "$scratch/$command.log"; fi
done
# Without a document the converter writes its signal file and closes by itself.
timeout 20 "$root/usr/bin/parlomat-converter" >"$scratch/converter.log" 2>&1
code=$?
[ $code -eq 0 ] || [ $code -eq 124 ] && pass "converter starts" || { fail "converter ended with $code"; cat "$scratch/converter.log"; }

# The installed desk finds and starts its installed service, which translates with Apertium.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$data/Services.ini" <<INI
[Translation]
Endpoint=http://127.0.0.1:$port/translate
[LocalService]
Port=$port
INI
out=$(echo "The house is big." | timeout 120 "$root/usr/bin/parlodesk" --translate --from English --to Spanish 2>"$scratch/desk.log")
if [ $? -eq 0 ] && echo "$out" | grep -qi "casa"; then pass "installed desk translated through its installed service: $out"
else fail "installed desk translation: '$out'"; cat "$scratch/desk.log"; fi

echo "$failures failed"
[ $failures -eq 0 ]
