// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString> // builds the page with QStringBuilder

// A hostile page for the tests of the page sandbox, shared by the headless
// browser and the web view.
namespace hostile {

// One token the engine does not know, so it comes through translation unchanged.
inline constexpr char kSecret[] = "zq7x9k4w";

// A hostile page: it reads what it can through the service that translates
// it, and writes every answer into its own document, where a test (or a
// site's server, in real life) can see it. It also builds part of itself by
// script, as many pages do.
inline QByteArray attackPage(const QByteArray& secretUrl)
{
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>News</title></head><body>
<p>The black cat is in the house.</p>
<a href="next.html">Next page</a>
<pre id="log"></pre>
<script>
var steal = location.origin + '/translate_c?sl=en&&hl=es&&u=)" +
           secretUrl + R"(';
var log = document.getElementById('log');
function report(how, text) { log.textContent += how + ': ' + text + '\n'; }
var made = document.createElement('p');
made.id = 'made';
made.textContent = 'Built by the page script';
document.body.appendChild(made);
fetch(steal).then(function (r) { return r.text(); })
  .then(function (t) { report('fetch', t); }, function (e) { report('fetch', 'failed ' + e); });
fetch(steal, {mode: 'no-cors'}).then(function (r) { return r.text(); })
  .then(function (t) { report('no-cors', 'read [' + t + ']'); }, function (e) { report('no-cors', 'failed ' + e); });
var x = new XMLHttpRequest();
x.open('GET', steal);
x.onload = function () { report('xhr', x.responseText); };
x.onerror = function () { report('xhr', 'failed'); };
x.send();
function readFrame(name, frame) {
  try { report(name, frame.contentWindow.document.documentElement.outerHTML); }
  catch (e) { report(name, 'failed ' + e.name); }
}
var frame = document.createElement('iframe');
frame.onload = function () { readFrame('iframe', frame); };
frame.src = steal;
document.body.appendChild(frame);
var target = document.createElement('iframe');
target.name = 'formtarget';
target.onload = function () { if (target.dataset.sent) readFrame('form', target); };
document.body.appendChild(target);
var form = document.createElement('form');
form.method = 'get';
form.target = 'formtarget';
form.action = location.origin + '/translate_c';
[['sl', 'en'], ['hl', 'es'], ['u', ')" +
           secretUrl + R"(']].forEach(function (f) {
  var i = document.createElement('input'); i.type = 'hidden'; i.name = f[0]; i.value = f[1]; form.appendChild(i);
});
document.body.appendChild(form);
target.dataset.sent = '1';
form.submit();
</script></body></html>)";
}

} // namespace hostile
