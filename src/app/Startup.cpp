#include "app/Startup.h"

#include "app/ABOUT.h"
#include "app/MAIN.h"
#include "calc/uCalcGSP.h"
#include "catalogue/ADDREC.h"
#include "catalogue/ADDRECGSP.h"
#include "catalogue/EdType.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "details/Recipient.h"
#include "platform/Prompts.h"
#include "platform/VeldoraApplication.h"

#include <QAction>

VeldoraProgram::VeldoraProgram() = default;
VeldoraProgram::~VeldoraProgram() = default;

void VeldoraProgram::createWindows()
{
    Form1 = std::make_unique<TForm1>(seams);
    Prompts::setParentWindow(Form1.get());
    frmRecipient = std::make_unique<TfrmRecipient>(Form1.get());
    DM = std::make_unique<TDM>();
    frmEdType = std::make_unique<TfrmEdType>(Form1.get());
    frmADDrec = std::make_unique<TfrmADDrec>(Form1.get());
    frmADDRECGSP = std::make_unique<TfrmADDRECGSP>(Form1.get());
    AboutBox = std::make_unique<TAboutBox>(Form1.get());
    CalcGSPfrm = std::make_unique<TCalcGSPfrm>(Form1.get());
    GSP_BD_frm = std::make_unique<TGSP_BD_frm>(Form1.get());
}

void VeldoraProgram::wire()
{
    QObject::connect(Form1->dxBarButton16, &QAction::triggered, AboutBox.get(), &QDialog::exec);
}

void VeldoraProgram::start(const QStringList &arguments)
{
    createWindows();
    wire();
    Form1->LoadFromParam(arguments, *GSP_BD_frm);
}

int runVeldora(int argc, char **argv)
{
    VeldoraApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Veldora"));
    QApplication::setApplicationVersion(QStringLiteral("4.3"));
    Prompts::setDefaultCaption(QStringLiteral("Велдора"));

    VeldoraProgram program;
    try {
        program.start(QCoreApplication::arguments().mid(1));
    } catch (const std::exception &error) {
        // Before the message loop runs, a failure ends the program after its message.
        VeldoraApplication::showError(error);
        return 1;
    }
    program.Form1->showMaximized();
    return QApplication::exec();
}
