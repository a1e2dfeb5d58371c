// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts the web view shows in its messages and status bar.
namespace parlomat::desk::web {

QString NoUrlText();
QString CtrlHintText();
// Translate-again pressed before anything was shown.
QString ReTranHintText(const QString& sourceListText);
// A pair the selected server refuses, on two lines. The desk and the
// observer's "Translate in New" end it with "Try another server please.", the
// observer's "Translate Now" with "Try Server another please.". The line break
// is a line feed: a lone carriage return shows as no break at all here.
enum class RefusalEnding
{
    TryAnotherServer,
    TryServerAnother
};
QString RefusalText(const QString& sourceListText, const QString& targetListText, int server,
                    RefusalEnding ending = RefusalEnding::TryAnotherServer);
QString ConnectingText(const QString& address);
// "Translating ... N% Complete." while a page loads; "Done." once progressMax is 0.
QString ProgressText(qint64 progress, qint64 progressMax);
QString DoneText();

} // namespace parlomat::desk::web
