// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ModeCatalog.h"
#include "server/LanguageCodes.h"
#include "server/PairGraph.h"

#include <QDir>
#include <QSet>
#include <QTest>

using parlomat::server::ModeCatalog;

using parlomat::server::PairGraph;
namespace LanguageCodes = parlomat::server::LanguageCodes;

namespace {

// Mode names as Debian's Apertium pair packages install them, variants and
// stage modes included.
const char* const kDebianModes[] = {"afr-nld",
                                    "bel-rus",
                                    "bul-mkd",
                                    "cat-eng",
                                    "cat-eng_US",
                                    "cat-fra",
                                    "cat-ita",
                                    "cat-por",
                                    "cat-por_BR",
                                    "cat-spa",
                                    "dan-nno",
                                    "dan-nob",
                                    "dan-swe",
                                    "eco-es-fr",
                                    "en-gl",
                                    "eng-cat",
                                    "eng-cat_valencia",
                                    "eng-hbs",
                                    "eng-hbs_BS",
                                    "eng-hbs_HR",
                                    "eng-hbs_SR",
                                    "eng-spa",
                                    "es-fr",
                                    "es-gl",
                                    "es-pt",
                                    "es-pt_BR",
                                    "fr-es",
                                    "fra-cat",
                                    "gl-en",
                                    "gl-es",
                                    "gl-pt-latin1",
                                    "gl-pt",
                                    "hbs-eng",
                                    "hbs-mkd-pretransfer",
                                    "hbs-mkd",
                                    "hbs-slv",
                                    "hin-urd",
                                    "ind-zlm",
                                    "isl-eng",
                                    "isl-swe",
                                    "ita-cat",
                                    "ita-spa",
                                    "mkd-bul",
                                    "mkd-eng",
                                    "mkd-hbs_BS",
                                    "mkd-hbs_HR",
                                    "mkd-hbs_SR",
                                    "nld-afr",
                                    "nno-dan",
                                    "nno-nno_e",
                                    "nno-nob",
                                    "nno-swe",
                                    "nob-dan",
                                    "nob-nno",
                                    "nob-swe",
                                    "por-cat",
                                    "pt-es",
                                    "pt-gl",
                                    "ro-es",
                                    "rus-bel",
                                    "rus-ukr",
                                    "slv-hbs",
                                    "slv-hbs_HR",
                                    "slv-hbs_SR",
                                    "spa-cat",
                                    "spa-cat_valencia",
                                    "spa-eng",
                                    "spa-ita",
                                    "swe-dan",
                                    "swe-isl",
                                    "swe-nno",
                                    "swe-nob",
                                    "ukr-rus",
                                    "urd-hin",
                                    "zlm-ind"};

// Builds a fresh graph from every name in kDebianModes, in list order. Each test row calls it
// again, so no row sees state left by another.
PairGraph debianGraph()
{
    PairGraph graph;
    for (const char* mode : kDebianModes)
        graph.addMode(QString::fromLatin1(mode));
    return graph;
}

} // namespace

class tst_PairGraph : public QObject
{
    Q_OBJECT
private slots:
    void mapsApertiumCodes_data();
    void mapsApertiumCodes();
    void choosesChains_data();
    void choosesChains();
    void installedPairsCoverTheLists();
};

// Each row gives an Apertium code and a variant suffix, with the desk codes and rank expected for
// them. In these rows an exact standard variant such as _HR or _SR expects rank 0, a plain code
// expects 1, and Nynorsk and the Valencian spelling expect 2.
void tst_PairGraph::mapsApertiumCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("desk");
    QTest::addColumn<int>("rank");
    QTest::newRow("two letters") << "en"
                                 << "" << QStringList{"en"} << 1;
    QTest::newRow("three letters") << "spa"
                                   << "" << QStringList{"es"} << 1;
    // A plain hbs code with no variant maps to both hr and sr, in that order.
    QTest::newRow("Serbo-Croatian serves two") << "hbs"
                                               << "" << QStringList{"hr", "sr"} << 1;
    QTest::newRow("Croatian standard") << "hbs"
                                       << "_HR" << QStringList{"hr"} << 0;
    QTest::newRow("Serbian standard") << "hbs"
                                      << "_SR" << QStringList{"sr"} << 0;
    // The expected list is empty here, so the rank of 1 in this row is never compared.
    QTest::newRow("Bosnian is not listed") << "hbs"
                                           << "_BS" << QStringList{} << 1;
    QTest::newRow("Bokmal") << "nob"
                            << "" << QStringList{"no"} << 1;
    // Both nob and nno map to no. Their ranks, 1 and 2, are what the Danish-Norwegian chain row
    // below relies on.
    QTest::newRow("Nynorsk") << "nno"
                             << "" << QStringList{"no"} << 2;
    QTest::newRow("Danish-Norwegian code") << "nor"
                                           << "" << QStringList{"no"} << 1;
    QTest::newRow("Malay") << "zlm"
                           << "" << QStringList{"ms"} << 1;
    QTest::newRow("Indonesian") << "ind"
                                << "" << QStringList{"id"} << 1;
    QTest::newRow("Macedonian") << "mkd"
                                << "" << QStringList{"mk"} << 1;
    QTest::newRow("Icelandic") << "isl"
                               << "" << QStringList{"is"} << 1;
    QTest::newRow("Galician") << "gl"
                              << "" << QStringList{"gl"} << 1;
    QTest::newRow("Romanian") << "ro"
                              << "" << QStringList{"ro"} << 1;
    QTest::newRow("Belarusian") << "bel"
                                << "" << QStringList{"be"} << 1;
    QTest::newRow("Ukrainian") << "ukr"
                               << "" << QStringList{"uk"} << 1;
    QTest::newRow("Slovenian") << "slv"
                               << "" << QStringList{"sl"} << 1;
    QTest::newRow("Bulgarian") << "bul"
                               << "" << QStringList{"bg"} << 1;
    QTest::newRow("Afrikaans") << "afr"
                               << "" << QStringList{"af"} << 1;
    QTest::newRow("Dutch") << "nld"
                           << "" << QStringList{"nl"} << 1;
    QTest::newRow("Hindi") << "hin"
                           << "" << QStringList{"hi"} << 1;
    QTest::newRow("spelling variant") << "cat"
                                      << "_valencia" << QStringList{"ca"} << 2;
    // Codes with no desk mapping come back unchanged as the single desk code, rather than as an
    // empty list.
    QTest::newRow("Urdu keeps its code") << "urd" << "" << QStringList{"urd"} << 1;
    QTest::newRow("Occitan keeps its code") << "oci" << "" << QStringList{"oci"} << 1;
}

void tst_PairGraph::mapsApertiumCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, variant);
    QFETCH(QStringList, desk);
    QFETCH(int, rank);
    const parlomat::server::ApertiumLanguage language = parlomat::server::deskLanguagesOf(code, variant);
    QCOMPARE(language.deskCodes, desk);
    // The rank is checked only when some desk code is expected, which leaves rows like Bosnian
    // free to carry any rank.
    if (!desk.isEmpty())
        QCOMPARE(language.rank, rank);
}

// Each row names the desk codes at both ends and the whole expected path. Languages lists the
// source, each bridge and the target, and modes lists one mode per hop, so for a chain that is
// found there is always one more language than there are modes. Empty lists mean no chain.
void tst_PairGraph::choosesChains_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("modes");
    QTest::newRow("direct") << "en"
                            << "es" << QStringList{"en", "es"} << QStringList{"eng-spa"};
    // Both spa-cat and spa-cat_valencia reach ca, and the unsuffixed mode is the one expected.
    QTest::newRow("plain mode before a spelling variant")
        << "es"
        << "ca" << QStringList{"es", "ca"} << QStringList{"spa-cat"};
    // Both cat-eng and cat-eng_US reach en, and again the unsuffixed mode wins.
    QTest::newRow("plain mode before a regional variant")
        << "ca"
        << "en" << QStringList{"ca", "en"} << QStringList{"cat-eng"};
    // Both eng-hbs and eng-hbs_HR reach hr. The mode whose variant names hr exactly (rank 0) is
    // expected over the plain hbs mode (rank 1).
    QTest::newRow("Croatian target takes its own standard")
        << "en"
        << "hr" << QStringList{"en", "hr"} << QStringList{"eng-hbs_HR"};
    QTest::newRow("Serbian target takes its own standard")
        << "mk"
        << "sr" << QStringList{"mk", "sr"} << QStringList{"mkd-hbs_SR"};
    // No mode starts at an sr-only variant, so the plain hbs source of hbs-slv stands in for
    // Serbian.
    QTest::newRow("Serbo-Croatian source serves Serbian")
        << "sr"
        << "sl" << QStringList{"sr", "sl"} << QStringList{"hbs-slv"};
    // Both dan-nob and dan-nno reach no. The expected dan-nob is the one whose target has the
    // lower rank (1 against 2).
    QTest::newRow("Norwegian from Danish") << "da"
                                           << "no" << QStringList{"da", "no"} << QStringList{"dan-nob"};
    // Two two-hop chains exist here, fr-es then spa-eng and fra-cat then cat-eng. The row expects
    // the chain bridging through es.
    QTest::newRow("bridge through Spanish before English")
        << "fr"
        << "en" << QStringList{"fr", "es", "en"} << QStringList{"fr-es", "spa-eng"};
    QTest::newRow("bridge through English")
        << "is"
        << "es" << QStringList{"is", "en", "es"} << QStringList{"isl-eng", "eng-spa"};
    // There is no shorter chain from is to fr in the list, so three modes are chained. The hops
    // are is to en, en to es, and es to fr.
    QTest::newRow("three hops") << "is"
                                << "fr" << QStringList{"is", "en", "es", "fr"}
                                << QStringList{"isl-eng", "eng-spa", "es-fr"};
    // The first hop goes through the _HR variant, so the bridge language is recorded as hr rather
    // than sr.
    QTest::newRow("three hops from Slovenian")
        << "sl"
        << "es" << QStringList{"sl", "hr", "en", "es"} << QStringList{"slv-hbs_HR", "hbs-eng", "eng-spa"};
    // From be the modes reach only ru and uk, so no chain to es exists and both lists stay empty.
    QTest::newRow("no chain within three hops") << "be"
                                                << "es" << QStringList{} << QStringList{};
    // No mode in kDebianModes touches de, so there is nothing to start a chain from.
    QTest::newRow("unknown language") << "de"
                                      << "en" << QStringList{} << QStringList{};
    // A source equal to its target yields an empty chain rather than a zero-hop one.
    QTest::newRow("same language") << "en"
                                   << "en" << QStringList{} << QStringList{};
}

void tst_PairGraph::choosesChains()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, modes);
    // Each row builds its own graph with debianGraph(), so chain() is always asked about the same
    // fixed set of modes.
    const PairGraph::Chain chain = debianGraph().chain(source, target);
    QCOMPARE(chain.languages, languages);
    QCOMPARE(chain.modes, modes);
}

// The packages the set-up installs must reach most of the desk's lists.
void tst_PairGraph::installedPairsCoverTheLists()
{
    // The catalog reads the modes actually installed on this machine, unlike the fixed Debian list
    // above. A missing hbs-eng mode file is taken as the sign that the extended set is absent, and
    // the test skips rather than fails.
    const ModeCatalog catalog;
    if (!QFile::exists(catalog.modeFile(QStringLiteral("hbs-eng"))))
        QSKIP("the extended set of Apertium pairs is not installed");
    const QList<ModeCatalog::Route> routes = catalog.routes();
    QSet<QString> languages;
    int direct = 0, listed = 0;
    for (const ModeCatalog::Route& r : routes) {
        // The hop bound is checked on every route, including routes whose languages fall outside
        // the lists.
        QVERIFY(r.modes.size() <= PairGraph::MaxHops);
        // Only directions between languages of the desk's lists count.
        if (LanguageCodes::englishName(r.source) == r.source || LanguageCodes::englishName(r.target) == r.target)
            continue;
        // For counting, englishName() returning its input unchanged marks a code that has no entry
        // in the lists.
        ++listed;
        languages.insert(r.source);
        languages.insert(r.target);
        // A route with a single mode is a direct pair; longer routes are chained through bridge
        // languages.
        direct += r.modes.size() == 1 ? 1 : 0;
        // A chain holds both endpoints plus each bridge. For example, is to en to es has 2 modes
        // and 3 languages.
        QCOMPARE(r.chain.size(), r.modes.size() + 1);
    }
    // QSet::size() returns qsizetype, so it is cast to qlonglong to match %lld.
    qInfo("%d directions (%d direct) among %lld languages of the lists", listed, direct,
          qlonglong(languages.size()));
    // The bounds of 150 directions and 20 languages are the minimum coverage the installed
    // packages must give.
    QVERIFY2(listed >= 150, qPrintable(QString::number(listed)));
    QVERIFY2(languages.size() >= 20, qPrintable(QString::number(languages.size())));
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(tst_PairGraph)
#include "tst_PairGraph.moc"

