#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

// Qt's model tester over a model for as long as this object lives, what it finds made a
// failure of the running test. One kind of report is left out: Qt 6.4's tester takes any rows
// inserted while a reset is under way (from the reset's announcement to the end of the
// handlers of modelReset) for a fault, but it asks for more rows there itself, in its own
// check of the reset, and so does a view, and our models read their rows by pages. Every
// reset would be reported. Everything else the tester finds, in a reset or not, is reported.
class ModelTester
{
public:
    explicit ModelTester(QAbstractItemModel *model)
    {
        m_tester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
        // Both after the tester's own handlers: the one of modelReset fetches.
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &m_guard, [] { s_inTestersReset = true; });
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_guard, [] { s_inTestersReset = false; });
        if (s_count++ == 0)
            s_previous = qInstallMessageHandler(&ModelTester::report);
    }
    ~ModelTester()
    {
        if (--s_count == 0) {
            qInstallMessageHandler(s_previous);
            s_inTestersReset = false;
        }
    }
    ModelTester(const ModelTester &) = delete;
    ModelTester &operator=(const ModelTester &) = delete;

private:
    static void report(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool fromTester = context.category && qstrcmp(context.category, "qt.modeltest") == 0;
        if (fromTester && message.startsWith(QLatin1String("FAIL!"))) {
            const bool fetchedInReset = s_inTestersReset && message.contains(QLatin1String("(changeInFlight)"));
            if (!fetchedInReset)
                QTest::qFail(qPrintable(message), context.file ? context.file : "", context.line);
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    QObject m_guard;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_inTestersReset = false;
    static inline int s_count = 0;
};
