#pragma once

#include "app/MAIN.h"
#include "data/StoreConnection.h"
#include "document/DocumentFill.h"
#include "document/FillInput.h"
#include "journal/JournalEntry.h"
#include "journal/JournalStatements.h"

#include <QStringList>

#include <memory>

class CatalogueCommands;
class DetailsCommands;
class DetailsFiles;
class DetailsSession;
class Directory;
class HelpWindow;
class Journal;
class JournalWindow;
class TAboutBox;
class BatchWindow;
class TCalcGSPfrm;
class TDM;
class TGSP_BD_frm;
class TfrmRecipient;

// Every window and the data module, created once and destroyed in the reverse order of their
// declaration at the end of the run. The main window and the data module are made at start;
// the windows it opens (the details, the calculation, the about box, and through the catalogue
// commands the catalogue and its editors) when first asked for, so that a start lays out only
// what shows. The details of the run come first and go last; the services that work on the
// windows come after them and go first.
class VeldoraProgram
{
public:
    // `standIns` are main-window callbacks a test puts in place of the program's own (the
    // store, the details readers, the order's number, the details' check); those left empty
    // are the program's.
    explicit VeldoraProgram(TForm1::Callbacks standIns = {});
    ~VeldoraProgram();
    VeldoraProgram(const VeldoraProgram &) = delete;
    VeldoraProgram &operator=(const VeldoraProgram &) = delete;

    // Creates the windows, wires the commands and runs the command-line step. Throws
    // VeldoraError on failure.
    void start(const QStringList &arguments);
    // start() in its two steps, for measuring them apart: the windows, services and commands;
    // then the command line with the store, the details files and the first fill.
    void createAll();
    void loadFromParam(const QStringList &arguments);
    // "Справка" (F1): the user guide.
    void showHelp();

    // The windows the main window opens, each made when first asked for (after createAll).
    TfrmRecipient &detailsWindow();
    TCalcGSPfrm &calcWindow();
    TAboutBox &aboutBox();
    BatchWindow &batchWindow();
    TGSP_BD_frm &catalogueWindow();
    JournalWindow &journalWindow(); // made when first asked for

    // Writes the document of the main window down in the journal, which never stops a
    // document: a failure is told and the document stays made.
    void recordDocument(JournalEntry::Way way, const QString &file);
    // The journal's «Повторить»: its entry's details, amount, kind and case in the main window.
    void showAgain(const JournalEntry &entry);
    // A statement of the journal, shown with printing and PDF.
    void showStatement(const JournalEntry &entry, const JournalStatements::Request &request);

    // Where the templates, the seed store and Plugins/ lie: the program's own folder unless a
    // test points elsewhere before start().
    QString programFolder;
    std::unique_ptr<DetailsSession> session;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TfrmRecipient> frmRecipient; // made by detailsWindow()
    std::unique_ptr<TDM> DM;
    std::unique_ptr<TAboutBox> AboutBox;        // made by aboutBox()
    std::unique_ptr<BatchWindow> m_batchWindow; // made by batchWindow()
    std::unique_ptr<TCalcGSPfrm> CalcGSPfrm;    // made by calcWindow()
    std::unique_ptr<HelpWindow> helpWindow;     // created by the first "Справка"

    std::unique_ptr<DetailsFiles> detailsFiles;
    std::unique_ptr<DetailsCommands> detailsCommands;
    std::unique_ptr<Directory> directory;
    std::unique_ptr<CatalogueCommands> catalogueCommands;
    std::unique_ptr<Journal> journal;
    std::unique_ptr<JournalWindow> m_journalWindow;

private:
    void createWindows();
    void createServices();
    void wireCommands();
    TForm1::Callbacks windowCallbacks();
    void connectStore(bool connect);
    void wireCatalogueWindow(TGSP_BD_frm &window);
    // The first fill, when start-up made none; the built-in receipt, filled, when even the
    // template cannot be read.
    void showSampleUnlessFilled();

    const TForm1::Callbacks m_standIns;
    bool m_documentLoaded = false;
    bool m_journalMissingTold = false;
    std::shared_ptr<StoreConnection::IntegrityAhead> m_storeAhead;
};

// The whole run: application, start-up, message loop, shut-down. Returns the exit code.
int runVeldora(int argc, char **argv);
