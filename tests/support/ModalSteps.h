#pragma once

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `steps` from inside the modal window (or popup) that the next call opens, as a person
// would act in it. A check that fails inside `steps` returns from them early and would leave
// the window waiting for a click that never comes: the test would hang instead of failing.
// So when a check has failed, every modal window and popup still open is closed, the modal
// call returns, and the test ends with the failure the check reported. A passing run is left
// exactly as the steps leave it.
//
//     onModal(&dialog, [&] { QVERIFY(dialog.okButton->isEnabled()); dialog.okButton->click(); });
//     QCOMPARE(dialog.exec(), int(QDialog::Accepted));
inline void onModal(QObject *context, std::function<void()> steps)
{
    QTimer::singleShot(0, context, [steps = std::move(steps)] {
        steps();
        if (!QTest::currentTestFailed())
            return;
        // A window may refuse to close (a question of its own); hiding it still ends its loop.
        for (int left = 16; left > 0; --left) {
            QWidget *open = QApplication::activePopupWidget();
            if (!open)
                open = QApplication::activeModalWidget();
            if (!open)
                break;
            if (!open->close())
                open->hide();
        }
    });
}
