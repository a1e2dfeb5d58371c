// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ServicesConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::ServicesConfig;

class tst_ServicesConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedDefaultsPointAtLocalService();
    void dataFolderOverridesKeyByKey();
};

void tst_ServicesConfig::shippedDefaultsPointAtLocalService()
{
    QTemporaryDir data;
    const ServicesConfig config(QStringLiteral(PARLOMAT_BIN_DIR), data.path());
    QCOMPARE(config.translationEndpoint().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(config.endpointIsLocalService());
    QCOMPARE(config.timeOutMs(), 50000);
    QVERIFY(!config.textField().isEmpty());
}

// A Services.ini in the data folder replaces only the keys it names; the endpoint changes while
// the other keys keep their shipped values.
void tst_ServicesConfig::dataFolderOverridesKeyByKey()
{
    QTemporaryDir data;
    QFile file(data.filePath(QStringLiteral("Services.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[translation]\nendpoint=http://example.invalid:81/t\n");
    file.close();
    const ServicesConfig config(QStringLiteral(PARLOMAT_BIN_DIR), data.path());
    QCOMPARE(config.translationEndpoint(), QUrl(QStringLiteral("http://example.invalid:81/t")));
    QVERIFY(!config.endpointIsLocalService());
    QCOMPARE(config.sourceField(), QStringLiteral("sl")); // still the shipped value
}

QTEST_GUILESS_MAIN(tst_ServicesConfig)
#include "tst_ServicesConfig.moc"
