#include "rtf/RtfTokenizer.h"

#include <QTest>

namespace {

// The tokens of `rtf`, written out one after another: { } \word \word-12 \~ 'e0 "text"
// bin"data". Like the reader, it skips the fallback after \uN by the last \ucN (1 at first).
QString tokens(const QByteArray &rtf)
{
    RtfTokenizer tokenizer(rtf);
    RtfToken token;
    QStringList out;
    int uc = 1;
    while (tokenizer.next(token)) {
        const QString text = QString::fromLatin1(token.text.toByteArray());
        switch (token.type) {
        case RtfToken::Type::GroupStart:
            out << QStringLiteral("{");
            break;
        case RtfToken::Type::GroupEnd:
            out << QStringLiteral("}");
            break;
        case RtfToken::Type::ControlWord:
            out << QString(QLatin1Char('\\')) + text
                    + (token.hasParameter ? QString::number(token.parameter) : QString());
            if (text == QLatin1String("uc"))
                uc = token.parameter;
            if (text == QLatin1String("u") && token.hasParameter)
                tokenizer.skipFallback(uc);
            break;
        case RtfToken::Type::ControlSymbol:
            out << (token.symbol == '\n' ? QStringLiteral("\\<LF>")
                                         : QString(QLatin1Char('\\')) + QLatin1Char(token.symbol));
            break;
        case RtfToken::Type::HexByte:
            out << QStringLiteral("'%1").arg(uchar(token.symbol), 2, 16, QLatin1Char('0'));
            break;
        case RtfToken::Type::Text:
            out << QLatin1Char('"') + text + QLatin1Char('"');
            break;
        case RtfToken::Type::Binary:
            out << QStringLiteral("bin\"") + text + QLatin1Char('"');
            break;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestRtfTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nested groups") << QByteArray("{\\rtf1{\\b bold}\r\nx}") << R"({ \rtf1 { \b "bold" } "x" })";
        QTest::newRow("word ends at a non-letter") << QByteArray("\\par\\b0;") << R"(\par \b0 ";")";
        QTest::newRow("only one space belongs to the word") << QByteArray("\\b  x") << R"(\b " x")";
        QTest::newRow("negative parameter") << QByteArray("\\li-720 x") << R"(\li-720 "x")";
        QTest::newRow("minus with no digits is text") << QByteArray("\\li-x") << R"(\li "-x")";
        QTest::newRow("parameter clamped") << QByteArray("\\fs99999999999999") << R"(\fs2147483647)";
        QTest::newRow("long word cut") << QByteArray("\\") + QByteArray(40, 'a')
                                       << QStringLiteral("\\") + QString(32, u'a');
        QTest::newRow("hex bytes") << QByteArray("\\'e0\\'C1x") << R"('e0 'c1 "x")";
        QTest::newRow("hex needs two digits") << QByteArray("\\'zz\\'4") << R"("zz" "4")";
        QTest::newRow("control symbols") << QByteArray("\\~\\*\\{\\\\\\-") << R"(\~ \* \{ \\ \-)";
        QTest::newRow("backslash and line break") << QByteArray("a\\\nb") << R"("a" \<LF> "b")";
        QTest::newRow("lone backslash at the end") << QByteArray("ab\\") << R"("ab")";

        QTest::newRow("\\u skips one character") << QByteArray("\\u1071?x") << R"(\u1071 "x")";
        QTest::newRow("\\uc1") << QByteArray("\\uc1\\u1071 ?\\u1072?") << R"(\uc1 \u1071 \u1072)";
        QTest::newRow("\\uc2 skips two hex bytes") << QByteArray("\\uc2\\u1071\\'e0\\'e1x") << R"(\uc2 \u1071 "x")";
        QTest::newRow("\\uc2 skips inside text") << QByteArray("\\uc2\\u1071abc") << R"(\uc2 \u1071 "c")";
        QTest::newRow("\\uc0 skips nothing") << QByteArray("\\uc0\\u1071?") << R"(\uc0 \u1071 "?")";
        QTest::newRow("negative \\u") << QByteArray("\\u-3913?x") << R"(\u-3913 "x")";
        QTest::newRow("a control word is one character") << QByteArray("\\u1071\\par x") << R"(\u1071 "x")";
        QTest::newRow("a control symbol is one character") << QByteArray("\\u1071\\~x") << R"(\u1071 "x")";
        QTest::newRow("bare line breaks are no characters") << QByteArray("\\u1071\r\n?x") << R"(\u1071 "x")";
        QTest::newRow("a group ends the skipping") << QByteArray("\\uc3\\u1071?{x}") << R"(\uc3 \u1071 { "x" })";
        QTest::newRow("\\u with no number skips nothing") << QByteArray("\\u x") << R"(\u "x")";

        QTest::newRow("\\bin takes its bytes raw") << QByteArray("\\bin3 {}\\x") << R"(bin"{}\" "x")";
        QTest::newRow("\\bin beyond the end") << QByteArray("\\bin10 ab") << R"(bin"ab")";
        QTest::newRow("\\bin0") << QByteArray("\\bin0 x") << R"(bin"" "x")";
        QTest::newRow("\\bin with no number is a word") << QByteArray("\\bin x") << R"(\bin "x")";
        QTest::newRow("\\bin as a fallback") << QByteArray("\\u1071\\bin2 abc") << R"(\u1071 "c")";
    }

    void tokens()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(::tokens(rtf), expected);
    }

    // appendText() after a text token takes the bytes the following Text and HexByte tokens
    // would have carried, and leaves the rest to next().
    void textRuns_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QString>("rest");
        QTest::newRow("hex and text") << QByteArray("a\\'e0\\'E1 b\r\nc\\par x") << QByteArray("a\xe0\xe1 bc")
                                      << QStringLiteral("\\par \"x\"");
        QTest::newRow("up to a group") << QByteArray("a\\'e0{b}") << QByteArray("a\xe0") << QStringLiteral("{ \"b\" }");
        QTest::newRow("invalid escape") << QByteArray("a\\'zz") << QByteArray("a") << QStringLiteral("\"zz\"");
        QTest::newRow("escape cut off") << QByteArray("a\\'e") << QByteArray("a") << QStringLiteral("\"e\"");
        QTest::newRow("symbol") << QByteArray("a\\~b") << QByteArray("a") << QStringLiteral("\\~ \"b\"");
        QTest::newRow("in a fallback") << QByteArray("\\u1046 ab\\'e0c") << QByteArray()
                                       << QStringLiteral("\"b\" 'e0 \"c\"");
    }

    void textRuns()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, run);
        QFETCH(QString, rest);
        RtfTokenizer tokenizer(rtf);
        RtfToken token;
        QVERIFY(tokenizer.next(token));
        std::string bytes;
        if (token.type == RtfToken::Type::ControlWord) {
            tokenizer.skipFallback(1); // the fallback of \u: its first character is dropped
        } else {
            QCOMPARE(token.type, RtfToken::Type::Text);
            bytes.assign(token.text.data(), size_t(token.text.size()));
        }
        tokenizer.appendText(bytes);
        QCOMPARE(QByteArray::fromStdString(bytes), run);
        QStringList after;
        while (tokenizer.next(token)) {
            switch (token.type) {
            case RtfToken::Type::Text:
                after << QLatin1Char('"') + QString::fromLatin1(token.text.toByteArray()) + QLatin1Char('"');
                break;
            case RtfToken::Type::HexByte:
                after << QStringLiteral("'%1").arg(uchar(token.symbol), 2, 16, QLatin1Char('0'));
                break;
            case RtfToken::Type::ControlWord:
                after << QLatin1Char('\\') + QString::fromLatin1(token.text.toByteArray());
                break;
            case RtfToken::Type::ControlSymbol:
                after << QString(QLatin1Char('\\')) + QLatin1Char(token.symbol);
                break;
            case RtfToken::Type::GroupStart:
                after << QStringLiteral("{");
                break;
            case RtfToken::Type::GroupEnd:
                after << QStringLiteral("}");
                break;
            case RtfToken::Type::Binary:
                after << QStringLiteral("bin");
                break;
            }
        }
        QCOMPARE(after.join(QLatin1Char(' ')), rest);
    }
};

QTEST_GUILESS_MAIN(TestRtfTokenizer)
#include "tst_rtftokenizer.moc"
