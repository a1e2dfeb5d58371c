// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ModeCatalog.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace parlomat::server;

class tst_ModeCatalog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void routes_data();
    void routes();
    void listsBridgedDirectionsAsSuch();

private:
    // Holds the directory of mode files for the whole test case; it is filled once in initTestCase
    // and removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_ModeCatalog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Mode names as installed pairs spell them: two- and three-letter codes,
    // regional variants, and modes that are no translation direction.
    for (const char* name : {"eng-spa", "spa-eng", "fr-es", "es-pt", "es-pt_BR", "cat-eng_US", "eco-fr-es",
                             "nob-nno", "eng-cat", "ita-spa"}) {
        // Only the file name changes from one mode to the next, and every file gets the same
        // single line, so the expected routes below follow from the names written here.
        QFile f(m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".mode")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("cat\n");
    }
}

void tst_ModeCatalog::routes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QString>("via");
    // Direct routes have one mode and an empty via; asking for "en" to "es" must find "eng-spa",
    // so two-letter requests match three-letter mode codes.
    QTest::newRow("three-letter") << "en"
                                  << "es" << QStringList{"eng-spa"} << "";
    QTest::newRow("two-letter") << "fr"
                                << "es" << QStringList{"fr-es"} << "";
    // Both "es-pt" and "es-pt_BR" are installed; the plain mode is expected, not the regional one.
    QTest::newRow("plain mode before its variant") << "es"
                                                   << "pt" << QStringList{"es-pt"} << "";
    // "cat-eng_US" is the only Catalan-to-English mode, so its regional variant is taken.
    QTest::newRow("variant when alone") << "ca"
                                        << "en" << QStringList{"cat-eng_US"} << "";
    // Bokmal and Nynorsk are both the lists' Norwegian: no direction of its own.
    QTest::newRow("norwegian standards") << "no"
                                         << "nno" << QStringList{} << "";
    // No fr-en mode exists, so the route chains "fr-es" and "spa-eng" with via "es": the bridge
    // joins a two-letter and a three-letter spelling of Spanish.
    QTest::newRow("bridge through spanish") << "fr"
                                            << "en" << QStringList{"fr-es", "spa-eng"} << "es";
    QTest::newRow("bridge from italian") << "it"
                                         << "pt" << QStringList{"ita-spa", "es-pt"} << "es";
    // Nothing runs from Spanish to Catalan, so English is the bridge: "spa-eng" then "eng-cat".
    QTest::newRow("bridge through english") << "es"
                                            << "ca" << QStringList{"spa-eng", "eng-cat"} << "en";
    // No mode starts from Portuguese, so no chain can begin and the route is empty.
    QTest::newRow("nothing chains") << "pt"
                                    << "fr" << QStringList{} << "";
    QTest::newRow("unknown language") << "de"
                                      << "en" << QStringList{} << "";
    // The same language on both sides gives an empty route, not a mode.
    QTest::newRow("same language") << "en"
                                   << "en" << QStringList{} << "";
}

void tst_ModeCatalog::routes()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, modes);
    QFETCH(QString, via);
    // A fresh catalog is built from the directory for each row, so rows share no state.
    const ModeCatalog catalog(m_dir.path());
    const ModeCatalog::Route r = catalog.route(source, target);
    QCOMPARE(r.modes, modes);
    QCOMPARE(r.via, via);
}

void tst_ModeCatalog::listsBridgedDirectionsAsSuch()
{
    const ModeCatalog catalog(m_dir.path());
    // Each entry names its direction in "pair" as source_target codes; "via" stays null for a
    // direct direction.
    const QJsonArray pairs = catalog.toJson();
    QJsonObject direct, bridged;
    for (const QJsonValue& v : pairs) {
        const QJsonObject o = v.toObject();
        if (o.value("pair").toString() == QLatin1String("en_es"))
            direct = o;
        if (o.value("pair").toString() == QLatin1String("fr_en"))
            bridged = o;
        // No entry may lead a language to itself; "nob-nno" must not become a
        // Norwegian-to-Norwegian entry.
        QVERIFY(o.value("source").toString() != o.value("target").toString());
    }
    QVERIFY(direct.value("via").isNull());
    QCOMPARE(bridged.value("via").toString(), QStringLiteral("es"));
    QCOMPARE(bridged.value("modes").toArray().size(), 2);
    // Direct directions come first.
    QVERIFY(pairs.first().toObject().value("via").isNull());
    QVERIFY(!pairs.last().toObject().value("via").isNull());
}

QTEST_GUILESS_MAIN(tst_ModeCatalog)
#include "tst_ModeCatalog.moc"
