// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/CommandLineTranslation.h"

#include "common/EncodingDetection.h"
#include "common/IniFile.h"
#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"
#include "desk/core/EnsureLocalService.h"
#include "desk/core/WriteToStream.h"
#include "desk/languages/LanguageTable.h"
#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/TranslationForm.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

namespace parlomat::desk {

namespace {

QString usage()
{
    return QStringLiteral("usage: Parlodesk --translate [FILE] --from LANGUAGE --to LANGUAGE [--progress]\n"
                          "LANGUAGE is a name of the language lists (English, French, Chinese(T), ...)\n"
                          "or a language code (en, fr, zh-TW, ...).\n"
                          "Without FILE the text is read from standard input. Progress goes to standard\n"
                          "error when it is a terminal, or always with --progress.\n");
}

} // namespace

bool CommandLineTranslation::isRequested(const QStringList& arguments)
{
    // The switch may stand anywhere among the arguments.
    return arguments.contains(QStringLiteral("--translate"));
}

int CommandLineTranslation::run(const QStringList& arguments, const QString& programDir,
                                common::Launcher& launcher, FILE* in, FILE* out, FILE* err,
                                const QString& settingsFile)
{
    QString file, from, to;
    // Progress is for a person watching; a script reading standard error
    // gets only what went wrong.
    bool progress = ::isatty(::fileno(err)) == 1;
    // "--from=fr" takes the text after the "=", and "--from fr" takes the next argument. A
    // trailing "--from" with nothing after it falls through to the "--" branch and is refused.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--translate"))
            continue;
        if (a == QLatin1String("--progress")) {
            progress = true;
        } else if (a.startsWith(QLatin1String("--from=")) || a.startsWith(QLatin1String("--to="))) {
            (a.startsWith(QLatin1String("--from=")) ? from : to) = a.section(u'=', 1);
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && i + 1 < arguments.size()) {
            (a == QLatin1String("--from") ? from : to) = arguments[++i];
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Help answers at once with status 0; arguments after it are not examined.
            WriteToStream(out, usage());
            return 0;
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            // Any other "--" option, or a second file name, ends with status 2. A lone "-" is
            // taken as the file and means standard input.
            WriteToStream(err, QStringLiteral("Parlodesk: unexpected argument \"%1\"\n").arg(a) + usage());
            return 2;
        } else {
            file = a;
        }
    }
    if (from.isEmpty() || to.isEmpty()) {
        WriteToStream(err, QStringLiteral("Parlodesk: --from and --to are both needed\n") + usage());
        return 2;
    }
    // Each language may be a list name or a code; a negative index from either one stops the run
    // with status 2.
    const int source = LanguageTable::indexOfNameOrCode(from);
    const int target = LanguageTable::indexOfNameOrCode(to);
    for (const auto& [given, index] : {qMakePair(from, source), qMakePair(to, target)})
        if (index < 0) {
            WriteToStream(err,
                          QStringLiteral("Parlodesk: \"%1\" is not a language of the lists\n").arg(given));
            return 2;
        }
    // Names are compared, so two spellings that resolve to the same list entry are refused too.
    if (LanguageTable::name(source) == LanguageTable::name(target)) {
        WriteToStream(err,
                      QStringLiteral("Parlodesk: Source Language and Destination Language are the same\n"));
        return 2;
    }

    QByteArray bytes;
    if (file.isEmpty() || file == QLatin1String("-")) {
        QFile input;
        // The given stream is wrapped instead of opening a path, which lets callers pass any FILE
        // as input.
        if (!input.open(in, QIODevice::ReadOnly)) {
            WriteToStream(err, QStringLiteral("Parlodesk: cannot read standard input\n"));
            return 1;
        }
        bytes = input.readAll();
    } else {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            WriteToStream(err,
                          QStringLiteral("Parlodesk: cannot read %1: %2\n").arg(file, input.errorString()));
            return 1;
        }
        bytes = input.readAll();
    }
    // The bytes are decoded by their detected encoding. Windows line ends become "\n" and one
    // final line break is dropped, so "Hi\r\nYou\r\n" becomes two lines, "Hi" and "You", with no
    // empty third line.
    QString text = common::DecodeDetectedText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);

    const common::ServicesConfig services(programDir);
    // A service that cannot be started only warns; the translation is still tried, and any failure
    // shows up in the outcome.
    if (!EnsureLocalService(services, launcher, programDir))
        WriteToStream(
            err, QStringLiteral("Parlodesk: the local translation service (%1) could not be started at %2\n")
                     .arg(programDir + u'/' + services.localServiceProgram(),
                          services.localServiceUrl().toString()));
    HttpTranslationClient client(services.translationEndpoint(), services.timeOutMs());
    const TranslationForm form = TranslationForm(services);

    ChunkedTranslation::Hooks hooks;
    // The hooks capture the indices by reference; they stay valid because command.run finishes
    // before this function returns.
    hooks.codes = [&] { return qMakePair(LanguageTable::code(source), LanguageTable::code(target)); };
    hooks.languageNames = [&] { return qMakePair(LanguageTable::name(source), LanguageTable::name(target)); };
    ProxySettings proxy;
    // The proxy comes from the desk's settings file when one is given; otherwise the default
    // ProxySettings is used.
    if (!settingsFile.isEmpty()) {
        const common::IniFile ini(settingsFile);
        const DeskSettings settings = DeskSettings::load(ini, DeskEdition::desk(), QString());
        proxy.specified = settings.proxySpecified;
        proxy.address = settings.proxyAddress;
        proxy.port = settings.proxyPort;
        proxy.userName = settings.proxyUserName;
    }
    // Loopback and no_proxy hosts still go direct (the client decides).
    hooks.proxy = [proxy] { return proxy; };
    QString lastStatus;
    // A status is written only with progress on and only when it changed, so a repeated status
    // prints once.
    hooks.status = [err, progress, &lastStatus](const QString& status) {
        if (progress && status != lastStatus)
            WriteToStream(err, status + u'\n');
        lastStatus = status;
    };
    // Each answer's line break waits until the next answer shows whether it
    // continues the same line.
    bool lineOpen = false;
    // The break before an answer is written only when the next answer starts a new line. "Hello"
    // then "World" give "Hello\nWorld", while "World" continuing the line gives "HelloWorld".
    hooks.append = [out, &lineOpen](const QString& line, bool continuesLine) {
        QString lf = line;
        lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (lineOpen && !continuesLine)
            lf.prepend(u'\n');
        WriteToStream(out, lf);
        lineOpen = true;
    };
    // Lets queued events run during the otherwise synchronous command.
    hooks.pump = [] { QCoreApplication::processEvents(); };
    ChunkedTranslation command(client, form, hooks);
    const ChunkedTranslation::Outcome outcome =
        command.run(ChunkedTranslation::BuildSourceText(text.split(u'\n')));
    // Closes the last open line, so the output ends with one line break.
    if (lineOpen)
        WriteToStream(out, QStringLiteral("\n"));
    if (!outcome.ok) {
        // The part named is the first one not delivered: with 2 of 5 parts sent the message says
        // "part 3 of 5", and the status is 1.
        WriteToStream(err, QStringLiteral("Parlodesk: translation failed at part %1 of %2: %3\n")
                               .arg(outcome.chunksSent + 1)
                               .arg(outcome.chunkCount)
                               .arg(outcome.errorText));
        return 1;
    }
    if (progress)
        WriteToStream(err, QStringLiteral("Done.\n"));
    return 0;
}

} // namespace parlomat::desk
