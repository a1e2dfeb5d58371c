// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::server {

// The answer body of the text endpoint: the translation in double quotes,
// written so that the desk's clean-up of the answer gives it back unchanged.
//
// The desk removes real CR LF pairs, turns the escaped "\r\n" into blanks or
// paragraph breaks and "\"" into a quote, then drops the first and last
// character. So every line break is sent as a lone LF (which survives that
// clean-up), a blank line as two, each quote as \" (a backslash before a
// quote survives as well, since only the backslash we add is removed; a
// backslash at the very end gets an escaped closing quote), and a
// literal backslash-r-backslash-n in the text, which the desk would eat, gets
// an invisible WORD JOINER between its two halves.
namespace DeskAnswer {

QByteArray encode(const QString& translation);

} // namespace DeskAnswer

} // namespace parlomat::server
