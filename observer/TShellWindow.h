#pragma once

#include "BrowserWindows.h"

#include <QString>

// One observed browser window, as the observer lists it.
class TShellWindow
{
public:
    qint32 Number = 0; // 1, 2, 3 ... in list order after every completed pass
    quint32 Hwnd = 0;  // the key by which the window is found again
    QString URL;       // the location, every "%20" shown as a blank
    QString Title;
    BrowserRef Browser; // taken when the entry is made, kept unchanged
};
