// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/HttpRequestParser.h"
#include "server/HttpResponse.h"

#include <QByteArray>
#include <QString>

namespace parlomat::server {

// A translated page keeps its scripts and is served from the service's own
// address, where every other answer of the service lives too. Two walls keep
// such a page from reading anything through the service:
//  - every page answer runs in an opaque origin of its own (a sandbox without
//    same-origin), so the page can read neither another answer nor the service;
//  - the service does not answer what a browser asks for on a page's behalf
//    from another origin (fetch, XHR, images, scripts), only navigations:
//    following a link, a form or a frame into the service is how translated
//    pages work, and what a navigation loads the page cannot read.
// Requests without any of the browser's fetch headers (the desk, command
// line tools) are not affected.
namespace PageIsolation {

// Headers every answer to a page address carries.
void isolate(HttpResponse& answer);

// Whether a browser request may be answered. `ownOrigin` is the service's
// address as the browser used it ("http://127.0.0.1:PORT"). On refusal, `why`
// gets one line for the answer.
bool admits(const common::HttpRequestParser::Request& request, const QByteArray& ownOrigin, QString* why);

} // namespace PageIsolation
} // namespace parlomat::server
