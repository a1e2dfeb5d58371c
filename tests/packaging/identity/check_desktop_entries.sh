#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_desktop_entries.sh PACKAGING_FOLDER
# Validates every desktop entry and AppStream component (pedantic), and checks
# that they agree: the entry's file name is its component ID, the class it
# names is the program's, the component launches its own entry, and a binary
# is provided by one component only.
set -u
packaging=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for entry in "$packaging"/desktop/*.desktop; do
    id=$(basename "$entry" .desktop)
    desktop-file-validate "$entry" || fail "$id: desktop-file-validate"
    case $id in org.parlomat.*) ;; *) fail "$id: not a reverse-DNS ID" ;; esac
    program=${id#org.parlomat.}
    wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [[ $wmclass == "$program" ]] || fail "$id: StartupWMClass '$wmclass', expected '$program'"
    for lang in fr es de it pt ja zh_CN; do
        grep -q "^Name\[$lang\]=." "$entry" || fail "$id: no Name[$lang]"
    done
    icon=$(sed -n 's/^Icon=//p' "$entry")
    grep -q "\"${icon#parlomat-}\"" "$packaging/icons/MakeIcons.cpp" || fail "$id: icon '$icon' is not drawn"
done

declare -A provider
for component in "$packaging"/metainfo/*.metainfo.xml; do
    id=$(basename "$component" .metainfo.xml)
    # Pedantic notes are shown; errors and warnings fail.
    appstreamcli validate --pedantic --no-net "$component" || fail "$id: appstreamcli validate"
    grep -q "<id>$id</id>" "$component" || fail "$id: component ID differs from the file name"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$component" || fail "$id: launchable"
    [[ -f $packaging/desktop/$id.desktop ]] || fail "$id: no desktop entry"
    grep -q "<project_license>GPL-3.0-or-later</project_license>" "$component" || fail "$id: project_license"
    for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$component"); do
        [[ -z ${provider[$binary]:-} ]] || fail "$binary provided by ${provider[$binary]} and $id"
        provider[$binary]=$id
        grep -q "^    $binary:" <(sed -n '/set(PARLOMAT_COMMANDS/,/)/p' "$packaging/CMakeLists.txt" | tr ' ' '\n' | sed 's/^/    /') \
            || fail "$id: '$binary' is not an installed command"
    done
done

# The desk opens documents given to it: its entry passes them and says which.
desk=$packaging/desktop/org.parlomat.Parlodesk.desktop
grep -q '^Exec=parlodesk %F$' "$desk" || fail "desk: Exec"
for type in text/plain text/rtf application/msword \
    application/vnd.openxmlformats-officedocument.wordprocessingml.document text/html; do
    grep -q "^MimeType=.*$type;" "$desk" || fail "desk: MimeType lacks $type"
done

[[ $failures -eq 0 ]] && echo "desktop entries and components agree" || exit 1
