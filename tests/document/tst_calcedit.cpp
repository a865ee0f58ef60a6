// The box of a typed amount with its drop-down calculator: the arithmetic, and the keys that
// open it, hand its result over and leave the box as it was.
#include "document/CalcEdit.h"
#include "document/CalcPopup.h"
#include "document/PocketCalculator.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestCalcEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    // Keys as a person presses them, from a start value, and what the display then shows.
    void arithmetic_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("error");
        QTest::newRow("left to right") << Q_INT64_C(0) << QStringLiteral("2+3*4=") << QStringLiteral("20") << false;
        QTest::newRow("from the box's value")
            << Q_INT64_C(15000000) << QStringLiteral("*2=") << QStringLiteral("3000") << false;
        QTest::newRow("decimals") << Q_INT64_C(0) << QStringLiteral("0,1+0,2=") << QStringLiteral("0,3") << false;
        // 100 / 3 = 33.3333 (ten-thousandths), halves to even elsewhere.
        QTest::newRow("quotient rounded")
            << Q_INT64_C(0) << QStringLiteral("100/3=") << QStringLiteral("33,3333") << false;
        QTest::newRow("product rounded") << Q_INT64_C(0) << QStringLiteral("0,0005*0,5=") << QStringLiteral("0,0002")
                                         << false;
        QTest::newRow("operation changed") << Q_INT64_C(0) << QStringLiteral("9+-4=") << QStringLiteral("5") << false;
        QTest::newRow("typed anew after =") << Q_INT64_C(0) << QStringLiteral("2+2=7") << QStringLiteral("7") << false;
        QTest::newRow("five decimals cut")
            << Q_INT64_C(0) << QStringLiteral("1,23456") << QStringLiteral("1,2345") << false;
        QTest::newRow("division by zero") << Q_INT64_C(0) << QStringLiteral("5/0=") << QStringLiteral("Ошибка") << true;
        QTest::newRow("beyond the box") << Q_INT64_C(0) << QStringLiteral("99999999999999*99999999999999=")
                                        << QStringLiteral("Ошибка") << true;
        QTest::newRow("a key after an error starts anew")
            << Q_INT64_C(0) << QStringLiteral("5/0=8") << QStringLiteral("8") << false;
    }

    void arithmetic()
    {
        QFETCH(qint64, start);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(bool, error);
        PocketCalculator calculator(start);
        using Op = PocketCalculator::Operation;
        for (const QChar c : keys) {
            if (c.isDigit())
                calculator.digit(c.digitValue());
            else if (c == QLatin1Char(','))
                calculator.decimalMark();
            else if (c == QLatin1Char('='))
                calculator.equals();
            else
                calculator.operation(Op(c.toLatin1()));
        }
        QCOMPARE(calculator.display(), display);
        QCOMPARE(calculator.hasError(), error);
        QCOMPARE(calculator.value().has_value(), !error);
    }

    // F4 and Alt+Down drop the calculator down; "=" puts its result into the box, which then
    // reports the amount committed as when it is left.
    void resultGoesIntoTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("byEnter"); // else by "="
        QTest::newRow("F4, then =") << int(Qt::Key_F4) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+Down, then Enter") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
    }

    void resultGoesIntoTheBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, byEnter);
        CalcEdit box;
        box.setValue(Currency(1000) * CurrencyScale);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy committed(&box, &QLineEdit::editingFinished);
        QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        auto *popup = box.findChild<CalcPopup *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->displayText(), QStringLiteral("1000"));
        QTest::keyClicks(popup, QStringLiteral("*2,5"));
        if (byEnter)
            QTest::keyClick(popup, Qt::Key_Return);
        else
            QTest::keyClicks(popup, QStringLiteral("="));
        QCOMPARE(box.value(), Currency(2500) * CurrencyScale);
        QCOMPARE(box.text(), QStringLiteral("2\u00A0500,00р."));
        QVERIFY(committed.count() >= 1);
        QTRY_VERIFY(!box.findChild<CalcPopup *>());
    }

    // Escape closes the calculator and the box keeps its value; the button at the end of the
    // box opens it too.
    void escapeLeavesTheBox()
    {
        CalcEdit box;
        box.setValue(Currency(1234) * CurrencyScale);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.calculatorAction()->trigger();
        auto *popup = box.findChild<CalcPopup *>();
        QVERIFY(popup);
        QTest::keyClicks(popup, QStringLiteral("+1"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(box.value(), Currency(1234) * CurrencyScale);
        QTRY_VERIFY(!box.findChild<CalcPopup *>());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestCalcEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calcedit.moc"
