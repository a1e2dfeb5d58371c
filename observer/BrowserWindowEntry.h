// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindows.h"

#include <QString>

namespace parlomat::observer {

// One watched browser window, as the watcher lists it.
struct BrowserWindowEntry
{
    qint32 number = 0;  // 1, 2, 3 ... in list order after every completed pass
    quint32 handle = 0; // the key by which the window is found again
    QString url;        // the location, every "%20" shown as a blank
    QString title;
    BrowserRef browser; // taken when the entry is made, kept unchanged
};

} // namespace parlomat::observer
