#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler is shown to the user and
// the program goes on, instead of ending it.
class VeldoraApplication final : public QApplication
{
    Q_OBJECT
public:
    VeldoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the message of an error that escaped a handler.
    static void showError(const std::exception &error);
};
