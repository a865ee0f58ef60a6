#pragma once

#include "app/StartupSeams.h"

#include <QStringList>

#include <memory>

class TAboutBox;
class TCalcGSPfrm;
class TDM;
class TForm1;
class TGSP_BD_frm;
class TfrmADDRECGSP;
class TfrmADDrec;
class TfrmEdType;
class TfrmRecipient;

// Every window and the data module, created once in this order and destroyed in the reverse
// order at the end of the run (members are destroyed in reverse order of declaration).
class VeldoraProgram
{
public:
    VeldoraProgram();
    ~VeldoraProgram();
    VeldoraProgram(const VeldoraProgram &) = delete;
    VeldoraProgram &operator=(const VeldoraProgram &) = delete;

    // Creates the windows and runs the command-line step. Throws VeldoraError on failure.
    void start(const QStringList &arguments);

    StartupSeams seams;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TfrmRecipient> frmRecipient;
    std::unique_ptr<TDM> DM;
    std::unique_ptr<TfrmEdType> frmEdType;
    std::unique_ptr<TfrmADDrec> frmADDrec;
    std::unique_ptr<TfrmADDRECGSP> frmADDRECGSP;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TCalcGSPfrm> CalcGSPfrm;
    std::unique_ptr<TGSP_BD_frm> GSP_BD_frm;

private:
    void createWindows();
    void wire();
};

// The whole run: application, start-up, message loop, shut-down. Returns the exit code.
int runVeldora(int argc, char **argv);
