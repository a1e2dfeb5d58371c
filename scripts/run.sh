#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run command: installs what is missing, builds, starts the local
# translation service and opens Parlodesk. Without a display it says so and
# translates a sample text on the command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BIN=${PARLOMAT_BUILD_DIR:-build}/bin

# The desk would start the service on demand too; starting it here lets the
# first translation go straight through.
if [ -x "$BIN/Parloserv" ] && ! (exec 3<>/dev/tcp/127.0.0.1/5480) 2>/dev/null; then
    nohup "$BIN/Parloserv" >/dev/null 2>&1 &
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$BIN/Parlodesk" "$@"
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open." >&2
echo "Translating a sample text from English to Spanish on the command line instead:" >&2
echo >&2
"$BIN/Parlodesk" --translate --from English --to Spanish <<'SAMPLE'
The translator desk cuts your text into chunks and sends each one to the translation service.
It works offline: the local service translates with Apertium.

Open a document, choose two languages and press Translate.
SAMPLE
