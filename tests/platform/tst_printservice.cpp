// Printing without the print module beside the program: this test runs from a folder of its
// own, where there is none.
#include "platform/PrintService.h"
#include "platform/VeldoraError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

class TestPrintService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingModuleSaysSoEachTime()
    {
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/libveldora-print.so")));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                PrintService::instance();
                QFAIL("a service without its module");
            } catch (const VeldoraError &error) {
                QVERIFY2(error.message().startsWith(QStringLiteral("Печать недоступна: модуль печати ")),
                    qPrintable(error.message()));
                QVERIFY(error.message().contains(QStringLiteral("libveldora-print.so")));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintService)
#include "tst_printservice.moc"
