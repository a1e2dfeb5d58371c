#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_window_class.sh DESKTOP_FOLDER PROGRAM_FOLDER
# Starts each windowed program on a private X server and compares the class of its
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

# Every program that opens a window, by the name of its desktop entry.
programs_with_windows=(Parlodesk Parlonet Lexidesk Glyphview Observer Converter)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch PARLOMAT_DATA_DIR=$scratch/data
mkdir -p "$PARLOMAT_DATA_DIR"
chmod 700 "$scratch"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The web engine's own sandbox cannot start as root in CI.
export QTWEBENGINE_DISABLE_SANDBOX=1

failures=0
checked=0
for program in "${programs_with_windows[@]}"; do
    [[ -x $programs/$program ]] || { echo "skip $program: not built"; continue; }
    entry=$desktop/org.parlomat.$program.desktop
    expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
    arguments=()
    # The converter shows its window only while it converts: a document that
    # goes through the word processor keeps it up for a while.
    if [[ $program == Converter ]]; then
        printf 'A short letter.\n' >"$scratch/letter.doc"
        arguments=("$scratch/letter.doc" --from-desk)
    fi
    "$programs/$program" "${arguments[@]}" >"$scratch/$program.log" 2>&1 &
    pid=$!
    class=
    id=
    icon=no
    for _ in $(seq 1 600); do
        # The program's windows are those whose _NET_WM_PID is its process;
        # Qt's hidden client-leader window has no class, so keep the one with
        # a class. The icon (what a task bar shows: set on the window, not
        # only in the entry) may come a moment after the class: wait for both.
        for candidate in $(xwininfo -root -tree | awk '$1 ~ /^0x/ {print $1}'); do
            props=$(xprop -id "$candidate" _NET_WM_PID WM_CLASS 2>/dev/null)
            grep -qx "_NET_WM_PID(CARDINAL) = $pid" <<<"$props" || continue
            found=$(sed -n 's/^WM_CLASS(STRING) = //p' <<<"$props")
            [[ -n $found ]] || continue
            class=$found
            id=$candidate
            # Its first two numbers are the width and height of the first image.
            xprop -id "$id" -f _NET_WM_ICON 32c ' = $0 $1\n' _NET_WM_ICON 2>/dev/null \
                | grep -Eq '= [1-9][0-9]* [1-9][0-9]*$' && icon=yes
            [[ $icon == yes ]] && break
        done
        [[ $icon == yes ]] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    # The converter is left to finish, so the word processor it started ends
    # with it; the others are closed.
    [[ $program == Converter ]] || kill $pid 2>/dev/null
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
