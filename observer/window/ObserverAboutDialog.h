// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace parlomat::observer {

// The observer's About box: product name, picture, platform, version and OK.
class ObserverAboutDialog : public QDialog
{
    Q_OBJECT
public:
    // The line that says what the program runs on and what it watches.
    static constexpr const char* PlatformText = "for Linux, with Chromium-family browsers";

    explicit ObserverAboutDialog(QWidget* parent = nullptr);
};

} // namespace parlomat::observer
