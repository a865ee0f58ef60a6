// Printing without the print module beside the program: this test runs from a folder of its
// own, where there is none.
#include "platform/PrintService.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

class TestPrintService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingModuleSaysSoEachTime()
    {
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') + VeldoraIdentity::printModuleFileName()));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                PrintService::instance();
                QFAIL("a service without its module");
            } catch (const VeldoraError &error) {
                const QString expected =
                    QStringLiteral("Печать недоступна: нет модуля печати %1. Переустановите программу.")
                        .arg(QDir::toNativeSeparators(
                            QCoreApplication::applicationDirPath() + QLatin1Char('/') + VeldoraIdentity::printModuleFileName()));
                QCOMPARE(error.message(), expected);
            }
        }
    }

    void moduleThatDoesNotLoadSaysWhy()
    {
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + VeldoraIdentity::printModuleFileName();
        QFile bogus(path);
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("not a library");
        bogus.close();
        const auto removing = qScopeGuard([&] { QFile::remove(path); });
        try {
            PrintService::instance();
            QFAIL("a service from a file that is no library");
        } catch (const VeldoraError &error) {
            const QString start = QStringLiteral("Печать недоступна: модуль печати %1 не загружается (")
                                      .arg(QDir::toNativeSeparators(path));
            QVERIFY2(error.message().startsWith(start), qPrintable(error.message()));
            QVERIFY(error.message().endsWith(QStringLiteral("). Переустановите программу.")));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintService)
#include "tst_printservice.moc"
