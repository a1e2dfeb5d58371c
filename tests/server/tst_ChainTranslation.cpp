// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/server/CleanResponseCopy.h"
#include "tests/server/ServiceClient.h"
#include "server/TranslationService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using parlomat::server::TranslationService;

namespace {

// What the same chain of cold `apertium -u` commands makes of the text, each
// command reading the previous one's output.
QString coldChain(const QStringList& modes, const QString& text)
{
    // The text enters the chain as UTF-8, and each hop's output becomes the next hop's input.
    QByteArray data = text.toUtf8();
    for (const QString& mode : modes) {
        QProcess p;
        // The -u flag keeps apertium from marking unknown words.
        p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), mode});
        p.write(data);
        p.closeWriteChannel();
        // On a timeout this returns a message that cannot match the service's text, so the compare
        // fails and names the stuck mode.
        if (!p.waitForFinished(120000))
            return QStringLiteral("<apertium %1 did not finish>").arg(mode);
        data = p.readAllStandardOutput();
    }
    // Trimmed, so a line break at the end of the command's output does not count against the
    // service.
    return QString::fromUtf8(data).trimmed();
}

} // namespace

// Directions with no pair of their own translate through a chain of
// installed pairs, and say which.
class tst_ChainTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void translatesAsTheSameChainOfCommands_data();
    void translatesAsTheSameChainOfCommands();
    void listsEachDirectionWithItsChain();

private:
    std::unique_ptr<TranslationService> m_service;
    std::unique_ptr<ServiceClient> m_client;
};

void tst_ChainTranslation::initTestCase()
{
    // Every pair of all three chains must be present; skipping in initTestCase skips the whole
    // class.
    for (const char* mode : {"isl-eng", "eng-spa", "es-fr", "slv-hbs_HR", "hbs-eng"}) {
        if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/%1.mode").arg(QLatin1String(mode))))
            QSKIP("the Apertium pairs of the chains are not installed");
    }
    // Port 0 lets the system pick a free port, and the client reads the port back from ports().
    m_service = std::make_unique<TranslationService>(TranslationService::Options{});
    QString error;
    QVERIFY2(m_service->listen(0, &error), qPrintable(error));
    m_client = std::make_unique<ServiceClient>(m_service->ports().first());
}

void tst_ChainTranslation::translatesAsTheSameChainOfCommands_data()
{
    QTest::addColumn<QString>("sl");
    QTest::addColumn<QString>("tl");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Icelandic to French, three hops")
        << "is"
        << "fr" << QStringList{"isl-eng", "eng-spa", "es-fr"}
        << "Hundurinn borðar brauð. Ég sá gamla manninn og hundinn hans í garðinum.";
    QTest::newRow("Slovenian to Spanish, three hops")
        << "sl"
        << "es" << QStringList{"slv-hbs_HR", "hbs-eng", "eng-spa"} << "Pes je v hiši. Mačka spi.";
    QTest::newRow("Icelandic to Spanish, two hops")
        << "is"
        << "es" << QStringList{"isl-eng", "eng-spa"} << "Hundurinn borðar brauð.";
}

void tst_ChainTranslation::translatesAsTheSameChainOfCommands()
{
    QFETCH(QString, sl);
    QFETCH(QString, tl);
    QFETCH(QStringList, modes);
    QFETCH(QString, text);
    // The catalog must choose exactly the expected hops before the outputs are compared.
    QCOMPARE(m_service->catalog().route(sl, tl).modes, modes);
    const ServiceClient::Reply r = m_client->translate(text, sl, tl);
    QCOMPARE(r.status, 200);
    // cleanResponseCopy applies the desk's clean-up to the body, so the comparison is made on the
    // text the desk would show.
    QCOMPARE(cleanResponseCopy(QString::fromUtf8(r.body)), coldChain(modes, text));
}

void tst_ChainTranslation::listsEachDirectionWithItsChain()
{
    const ServiceClient::Reply r = m_client->get("/pairs");
    QCOMPARE(r.status, 200);
    const QJsonArray pairs = QJsonDocument::fromJson(r.body).array();
    QJsonObject threeHops;
    for (const QJsonValue& v : pairs) {
        // Directions are named with an underscore, as in is_fr.
        if (v.toObject().value("pair").toString() == QLatin1String("is_fr"))
            threeHops = v.toObject();
    }
    // The chain lists all four languages from source to target, one more than its three modes.
    QCOMPARE(threeHops.value("chain").toArray().toVariantList(),
             QVariantList(
                 {QStringLiteral("is"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr")}));
    QCOMPARE(threeHops.value("modes").toArray().size(), 3);
}

QTEST_GUILESS_MAIN(tst_ChainTranslation)
#include "tst_ChainTranslation.moc"

