// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/web/WebViewTexts.h"

#include "desk/translation/ProgressPercent.h"

namespace parlomat::desk::web {

QString NoUrlText()
{
    return QStringLiteral("No URL");
}

QString CtrlHintText()
{
    return QStringLiteral("Right click your mouse on the Address Blank please");
}

// The source language text follows "remains to be in " directly.
QString ReTranHintText(const QString& sourceListText)
{
    return QStringLiteral("Click this button, only when translation fails or web content remains to be in ") +
           sourceListText;
}

QString RefusalText(const QString& sourceListText, const QString& targetListText, int server,
                    RefusalEnding ending)
{
    // With list texts "French" and "English" and server 3: "French->English Translation are not
    // supported by Server 3", a line feed, then the chosen ending.
    return sourceListText + QStringLiteral("->") + targetListText +
           QStringLiteral(" Translation are not supported by Server ") + QString::number(server) + u'\n' +
           (ending == RefusalEnding::TryAnotherServer ? QStringLiteral("Try another server please.")
                                                      : QStringLiteral("Try Server another please."));
}

QString ConnectingText(const QString& address)
{
    return QStringLiteral("Connecting to ") + address + QStringLiteral(" ...");
}

QString ProgressText(qint64 progress, qint64 progressMax)
{
    // A maximum of 0 ends the message before any percentage is worked out.
    if (progressMax == 0)
        return DoneText();
    // Progress and maximum may both be negative on some pages; the quotient is what counts.
    const int percent =
        progressMax < 0 ? ProgressPercent(-progress, -progressMax) : ProgressPercent(progress, progressMax);
    return QStringLiteral("Translating ... ") + QString::number(percent) + QStringLiteral("% Complete.");
}

QString DoneText()
{
    return QStringLiteral("Done.");
}

} // namespace parlomat::desk::web
