#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_window_class.sh DESKTOP_FOLDER PROGRAM_FOLDER
# Starts each program on a private X server and compares the class of its
# window (what a dock or task bar reads to find the desktop entry) with the
# StartupWMClass of its entry. Exit 77: nothing could be checked here.
set -u
desktop=$1
programs=$2
if [[ -z ${PARLOMAT_IN_XVFB:-} ]]; then
    for tool in xvfb-run xprop xwininfo; do
        command -v $tool >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
    done
    PARLOMAT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi

# Window title (the program's caption) of each program's main window.
declare -A titles=(
    [Lexidesk]="Lexivault 9.27"
    [Glyphview]="Glyphscope 9.27"
    [Observer]="Pagewarden 9.27")
version=$(sed -n 's/^project(Parlomat VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../../CMakeLists.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch PARLOMAT_DATA_DIR=$scratch/data
mkdir -p "$PARLOMAT_DATA_DIR"
chmod 700 "$scratch"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

failures=0
checked=0
for program in "${!titles[@]}"; do
    [[ -x $programs/$program ]] || { echo "skip $program: not built"; continue; }
    entry=$desktop/org.parlomat.$program.desktop
    expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
    title=${titles[$program]/9.27/$version}
    "$programs/$program" >"$scratch/$program.log" 2>&1 &
    pid=$!
    class=
    for _ in $(seq 1 600); do
        # Qt names its hidden client-leader window after the title too, without
        # a class: read every window of that name and keep the one with a class.
        for id in $(xwininfo -root -tree | grep -F "\"$title\":" | awk '{print $1}'); do
            class=$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
            [[ -n $class ]] && break
        done
        [[ -n $class ]] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    # The icon a task bar shows: set on the window, not only in the entry.
    icon=no
    # Its first two numbers are the width and height of the first image.
    [[ -n ${id:-} ]] && xprop -id "$id" -f _NET_WM_ICON 32c ' = $0 $1\n' _NET_WM_ICON 2>/dev/null \
        | grep -Eq '= [1-9][0-9]* [1-9][0-9]*$' && icon=yes
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    # WM_CLASS is "instance", "class"; the class part is what entries match.
    actual=$(sed -n 's/^"[^"]*", "\(.*\)"$/\1/p' <<<"$class")
    checked=$((checked + 1))
    if [[ $actual == "$expected" && $icon == yes ]]; then
        echo "ok $program: WM_CLASS $class, window icon set"
    else
        echo "FAIL $program: WM_CLASS '$class', StartupWMClass '$expected', window icon set: $icon"
        cat "$scratch/$program.log"
        failures=$((failures + 1))
    fi
done
[[ $checked -gt 0 ]] || exit 77
[[ $failures -eq 0 ]]
