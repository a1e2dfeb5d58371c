#!/usr/bin/env bash
# check_package.sh BUILD_DIR CPACK: package, unpack, and check the installed suite.
set -uo pipefail
build=$1
cpack=$2
scratch=$(mktemp -d)
service_pid=""
cleanup() {
    pkill -f "$scratch/root/usr/lib/parlomat/" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cd "$build" || exit 1
"$cpack" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$scratch"/out/parlomat_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package built"; exit 1; }
pass "built $(basename "$deb")"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: unpack"; exit 1; }
lib=$root/usr/lib/parlomat

for program in Parlodesk Parlonet Observer Lexidesk Glyphview Converter Parloserv; do
    [ -x "$lib/$program" ] && pass "$program installed" || fail "$program missing from /usr/lib/parlomat"
done
for command in parlodesk parlonet lexidesk glyphview parloserv parlomat-observer parlomat-converter; do
    [ -x "$root/usr/bin/$command" ] && pass "command $command" || fail "command $command does not lead to a program"
done
[ -f "$lib/Services.ini" ] && grep -q '^\[Translation\]' "$lib/Services.ini" && pass "Services.ini beside the programs" \
    || fail "Services.ini not reachable beside the programs"
[ -f "$lib/manual/index.html" ] && [ -f "$root/usr/share/parlomat/manual/index.html" ] \
    && pass "manual in /usr/share/parlomat, reachable beside the programs" || fail "manual not reachable beside the programs"
for size in 16x16 32x32 48x48 256x256; do
    [ -f "$root/usr/share/icons/hicolor/$size/apps/parlomat-parlodesk.png" ] || fail "icon $size missing"
done

desktop-file-validate "$root"/usr/share/applications/*.desktop && pass "desktop entries valid" || fail "desktop entries"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null && pass "metainfo valid" \
    || fail "metainfo"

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

if command -v lintian >/dev/null; then
    lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1
    grep -E '^E: ' "$scratch/lintian.log" && fail "lintian errors" || pass "lintian: no errors ($(grep -c '^W: ' "$scratch/lintian.log") warnings)"
    grep -E '^W: ' "$scratch/lintian.log" | sed 's/^/  /'
fi

echo "$failures failed"
[ $failures -eq 0 ]
