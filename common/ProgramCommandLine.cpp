// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ProgramCommandLine.h"

#include "common/Version.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace parlomat::common {

namespace {

const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");

// The options QGuiApplication reads from the command line. They are parsed
// here only so that they are not refused; QApplication consumes them later.
void addPlatformOptions(QCommandLineParser& parser)
{
    const char* withValue[] = {
        "platform",        "platformpluginpath", "platformtheme", "plugin",       "display", "geometry",
        "qwindowgeometry", "qwindowtitle",       "qwindowicon",   "name",         "title",   "icon",
        "style",           "stylesheet",         "session",       "qmljsdebugger"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    const char* flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

ProgramCommandLine::ProgramCommandLine(const QString& program, const QString& description, Kind kind)
    : m_program(program)
{
    // Qt's own options are single-dash words ("-platform offscreen"); reading
    // them as long options keeps "-platform" from becoming "-p -l -a ...".
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(description);
    m_parser.addOption(
        QCommandLineOption({QStringLiteral("h"), HelpOption}, QStringLiteral("Show this help and exit.")));
    m_parser.addOption(QCommandLineOption({QStringLiteral("v"), VersionOption},
                                          QStringLiteral("Show the version and exit.")));
    if (kind == Kind::Windowed)
        addPlatformOptions(m_parser);
}

QString ProgramCommandLine::helpText() const
{
    // The parser names the command after the application object, if any, and
    // there is none yet; the usage line shows the name the user typed (a link
    // in bin/ or the program itself).
    QString text = m_parser.helpText();
    const QString command = m_command.isEmpty() ? m_program : m_command;
    static const QRegularExpression usage(QStringLiteral("^(Usage: )\\S+"));
    text.replace(usage, QStringLiteral("\\1") + command);
    return text;
}

QString ProgramCommandLine::versionText() const
{
    return m_program + QStringLiteral(" " PARLOMAT_VERSION "\n");
}

std::optional<int> ProgramCommandLine::parse(const QStringList& arguments, QString& out, QString& err)
{
    out.clear();
    err.clear();
    if (!arguments.isEmpty())
        m_command = QFileInfo(arguments.first()).fileName();
    if (!m_parser.parse(arguments)) {
        const QString command = m_command.isEmpty() ? m_program : m_command;
        err = command + QStringLiteral(": ") + m_parser.errorText() + QLatin1Char('\n') +
              QStringLiteral("Try '") + command + QStringLiteral(" --help' for more information.\n");
        return 2;
    }
    if (m_parser.isSet(HelpOption)) {
        out = helpText();
        return 0;
    }
    if (m_parser.isSet(VersionOption)) {
        out = versionText();
        return 0;
    }
    return std::nullopt;
}

std::optional<int> ProgramCommandLine::parse(int argc, char* argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString out;
    QString err;
    const std::optional<int> code = parse(arguments, out, err);
    if (!out.isEmpty()) {
        std::fputs(out.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!err.isEmpty()) {
        std::fputs(err.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    return code;
}

} // namespace parlomat::common
