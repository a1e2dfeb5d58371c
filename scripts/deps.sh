#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the suite needs to build and to run its tests.
# Only what is missing is installed; a machine that has everything is left alone.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools libqt6opengl6-dev
  qt6-webengine-dev qt6-websockets-dev qtkeychain-qt6-dev libgl-dev
  libgumbo-dev  # converter: HTML5 parsing of imported pages
  libuchardet-dev  # common: encoding detection of outside text (converter, desk, viewer)
  qt6-tools-dev qt6-l10n-tools  # desk: the interface catalogues (.ts) compiled by lrelease
  # run time
  famfamfam-flag-png fonts-noto-cjk fonts-liberation qt6-qpa-plugins ca-certificates
  qt6-translations-l10n  # desk: Qt's own catalogues, so stock dialog buttons follow the interface language
  fonts-noto-color-emoji  # desk: emoji in the panes and on printed pages
  # offline translation engine and its default pairs
  apertium transfuse apertium-eng-spa apertium-fr-es apertium-es-pt apertium-es-it apertium-eng-cat
  # every further pair Debian ships that touches a language of the desk's lists
  apertium-spa-cat apertium-por-cat apertium-fra-cat apertium-cat-ita apertium-en-gl apertium-es-gl
  apertium-pt-gl apertium-es-ro apertium-isl-eng apertium-isl-swe apertium-mkd-eng apertium-mkd-bul
  apertium-hbs-eng apertium-hbs-mkd apertium-hbs-slv apertium-bel-rus apertium-rus-ukr apertium-dan-nor
  apertium-swe-dan apertium-swe-nor apertium-nno-nob apertium-afr-nld apertium-ind-zlm apertium-urd-hin
  # test peers and benchmark references
  dictd dictfmt dict dict-freedict-eng-fra tinyproxy chromium libreoffice-writer-nogui apertium-apy
  xvfb xauth poppler-utils dbus gnome-keyring libsecret-1-0
  # server tests: compressed pages built in the test
  zlib1g-dev
  x11-utils  # packaging: xprop reads the window class of each program under Xvfb
  # package checks
  dpkg-dev desktop-file-utils appstream lintian python3 procps
  # the Debian source package: its build, hardening and licence checks
  debhelper devscripts licensecheck
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
# Package scripts must not start daemons (dictd, tinyproxy): the tests start their own on free ports.
policy=/usr/sbin/policy-rc.d
created_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  created_policy=1
fi
cleanup() { if [ "$created_policy" = 1 ]; then $SUDO rm -f "$policy"; fi; }
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
