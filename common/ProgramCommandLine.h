// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace parlomat::common {

// The command line every program of the suite shares: --help, --version and a
// clear refusal of unknown options, all answered before the program asks for
// a display, so they work over ssh, in scripts and in CI. A program adds its
// own options and positional arguments through parser() before parsing.
class ProgramCommandLine
{
public:
    // Whether the program opens windows: only then are Qt's platform options
    // (-platform, -display, -style ...) accepted and left to QApplication.
    enum class Kind
    {
        Windowed,
        Console
    };

    // program: the name printed by --version ("Lexidesk");
    // description: the line under the usage in --help.
    ProgramCommandLine(const QString& program, const QString& description, Kind kind = Kind::Windowed);

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    // Reads the arguments (the first one is the command). Returns the exit code
    // when the program must stop here (help or version shown: 0, a wrong
    // option: 2) with the texts for standard output and standard error;
    // nothing when the program goes on.
    std::optional<int> parse(const QStringList& arguments, QString& out, QString& err);

    // The same on main()'s arguments, printing the texts.
    std::optional<int> parse(int argc, char* argv[]);

    QString helpText() const;
    QString versionText() const;

private:
    QString m_program;
    QString m_command;
    QCommandLineParser m_parser;
};

} // namespace parlomat::common
