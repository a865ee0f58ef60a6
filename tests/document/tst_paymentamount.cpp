// The amount a document carries: taken from the amount box, rounded to kopecks once, and shown
// alike in figures, in words and in the bank's fields.
#include "document/AmountBox.h"
#include "document/CalcEdit.h"
#include "document/DocumentFill.h"
#include "document/FillInput.h"
#include "richtext/RichDocument.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class TestPaymentAmount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    // Typed with three or four decimals, the amount is rounded once (halves to the even
    // neighbour) and its figures, its words and the bank's figures and words agree.
    void threeFormsAgree_data()
    {
        QTest::addColumn<Currency>("typed");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("bankFigures");
        // 1 234,995: a half kopeck above an odd count goes up, into the rubles.
        QTest::newRow("1 234,995") << Currency(12349950) << QStringLiteral("1\u00A0235,00р.")
                                   << QStringLiteral("1235 ( одна тысяча двести тридцать пять ) рублей")
                                   << QStringLiteral("1235-00");
        QTest::newRow("1 234,9949") << Currency(12349949) << QStringLiteral("1\u00A0234,99р.")
                                    << QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 99 коп.")
                                    << QStringLiteral("1234-99");
        QTest::newRow("1,9999") << Currency(19999) << QStringLiteral("2,00р.") << QStringLiteral("2 ( два ) рубля")
                                << QStringLiteral("2-00");
        // A half kopeck above an even count stays.
        QTest::newRow("0,125") << Currency(1250) << QStringLiteral("0,12р.")
                               << QStringLiteral("0 ( ноль ) рублей 12 коп.") << QStringLiteral("0-12");
    }

    void threeFormsAgree()
    {
        QFETCH(Currency, typed);
        QFETCH(QString, figures);
        QFETCH(QString, words);
        QFETCH(QString, bankFigures);

        QTemporaryDir program;
        QVERIFY(program.isValid());
        QFile rtf(program.filePath(QStringLiteral("kvit3.rtf")));
        QVERIFY(rtf.open(QIODevice::WriteOnly));
        rtf.write("{\\rtf1 #SUM#|#SOMPR#|#SUMBANK#\\par}");
        rtf.close();

        AmountBox box;
        box.cxRadioButton12->setChecked(true);
        box.cxCalcEdit1->setValue(typed);
        FillInput input;
        input.documentKind = ReceiptKind;
        input.amount = box.paymentAmount();

        RichDocument document;
        DocumentFill fill(document, program.path());
        fill.ReplaceAll(input);
        const QStringList parts = document.plainText().trimmed().split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), figures);
        QCOMPARE(parts.at(1), words);
        QCOMPARE(parts.at(2), bankFigures);
        QCOMPARE(fill.PaymentAmountValue(), input.amount.value);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPaymentAmount test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paymentamount.moc"
