#include "platform/VeldoraApplication.h"

#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

VeldoraApplication::VeldoraApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool VeldoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(error);
    }
    return false;
}

void VeldoraApplication::showError(const std::exception &error)
{
    const auto *veldora = dynamic_cast<const VeldoraError *>(&error);
    const QString text = veldora ? veldora->message() : QString::fromLocal8Bit(error.what());
    prompts().error(text);
}
