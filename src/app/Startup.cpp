#include "app/Startup.h"
#include "platform/VeldoraIdentity.h"

#include "app/ABOUT.h"
#include "app/DataFolder.h"
#include "app/HelpWindow.h"
#include "app/MAIN.h"
#include "app/StatementWindow.h"
#include "batch/BatchWindow.h"
#include "calc/PluginGate.h"
#include "calc/uCalcGSP.h"
#include "catalogue/ADDREC.h"
#include "catalogue/ADDRECGSP.h"
#include "catalogue/CatalogueCommands.h"
#include "catalogue/EdType.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "details/DetailsCheck.h"
#include "details/DetailsCommands.h"
#include "details/DetailsFiles.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "details/Recipient.h"
#include "document/AmountBox.h"
#include "document/BuiltinReceipt.h"
#include "document/DocumentFill.h"
#include "journal/Journal.h"
#include "journal/JournalWindow.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/QtTranslations.h"
#include "platform/VeldoraApplication.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

VeldoraProgram::VeldoraProgram(TForm1::Callbacks standIns)
    : programFolder(QCoreApplication::applicationDirPath()),
      session(std::make_unique<DetailsSession>()),
      m_standIns(std::move(standIns))
{
}
VeldoraProgram::~VeldoraProgram() = default;

void VeldoraProgram::createWindows()
{
    Form1 = std::make_unique<TForm1>(*session, programFolder, windowCallbacks());
    QtPrompts::setParentWindow(Form1.get());
    DM = std::make_unique<TDM>();
    // The check goes on after the window shows; nothing is written before its verdict.
    DM->ADOConnection1->adoptCheckLater(std::move(m_storeAhead));
}

TfrmRecipient &VeldoraProgram::detailsWindow()
{
    if (!frmRecipient) {
        frmRecipient = std::make_unique<TfrmRecipient>(Form1.get());
        frmRecipient->setServices(*session, *detailsCommands, directory.get(), DM.get());
    }
    return *frmRecipient;
}

TCalcGSPfrm &VeldoraProgram::calcWindow()
{
    if (!CalcGSPfrm) {
        // Plug-ins are tried in the helper beside the program before they are loaded; the
        // verdicts are kept in the data folder. A plug-in that fails says so now, when the
        // window that lists them is first opened.
        auto gate = std::make_shared<PluginGate>(
            programFolder + QLatin1Char('/') + VeldoraIdentity::programFileName(QStringLiteral("veldora-plugcheck")),
            Form1->dataFolder() + QStringLiteral("plugins.cache"));
        CalcGSPfrm = std::make_unique<TCalcGSPfrm>(Form1.get(), VeldoraIdentity::pluginFolder(programFolder), gate);
    }
    return *CalcGSPfrm;
}

BatchWindow &VeldoraProgram::batchWindow()
{
    if (!m_batchWindow) {
        auto gate = std::make_shared<PluginGate>(
            programFolder + QLatin1Char('/') + VeldoraIdentity::programFileName(QStringLiteral("veldora-plugcheck")),
            Form1->dataFolder() + QStringLiteral("plugins.cache"));
        m_batchWindow = std::make_unique<BatchWindow>(
            Form1.get(), DM->ADOConnection1, programFolder, VeldoraIdentity::pluginFolder(programFolder), gate);
        QObject::connect(m_batchWindow.get(), &BatchWindow::rowsMade, m_batchWindow.get(),
            [this](const QList<BatchRowResult> &rows, const QString &folder) {
                if (!DM->isConnected() || !journal->available())
                    return;
                try {
                    recordBatch(*journal, rows, folder);
                } catch (const VeldoraError &error) {
                    prompts().error(
                        QStringLiteral("Документы сделаны, но в журнал платежей не записаны: %1").arg(error.message()));
                }
            });
    }
    return *m_batchWindow;
}

TAboutBox &VeldoraProgram::aboutBox()
{
    if (!AboutBox)
        AboutBox = std::make_unique<TAboutBox>(Form1.get());
    return *AboutBox;
}

TGSP_BD_frm &VeldoraProgram::catalogueWindow()
{
    return catalogueCommands->catalogue();
}

JournalWindow &VeldoraProgram::journalWindow()
{
    if (!journal->available())
        throw VeldoraError(journal->unavailableMessage());
    if (!m_journalWindow) {
        m_journalWindow = std::make_unique<JournalWindow>(*journal,
            JournalWindow::Callbacks{[this](const JournalEntry &entry) { showAgain(entry); },
                [this](const JournalEntry &entry, const JournalStatements::Request &request) {
                    showStatement(entry, request);
                }},
            Form1.get());
    }
    return *m_journalWindow;
}

void VeldoraProgram::recordDocument(JournalEntry::Way way, const QString &file)
{
    if (!DM->isConnected())
        return; // a start without a store keeps no journal
    if (!journal->available()) {
        if (!std::exchange(m_journalMissingTold, true))
            prompts().error(
                QStringLiteral("Документ не записан в журнал платежей. %1").arg(journal->unavailableMessage()));
        return;
    }
    const FillInput input = Form1->fillInput();
    JournalEntry entry;
    entry.way = way;
    entry.kind = input.documentKind;
    entry.orderNumber = input.orderNumber;
    entry.orderDate = input.orderDate;
    entry.caseNumber = input.caseNumber;
    if (!input.omitRecipient)
        entry.recipient = input.recipient;
    if (!input.omitPayer)
        entry.payer = input.payer;
    entry.amount = input.amount.value;
    entry.amountText = input.amount.text;
    entry.file = file;
    switch (input.amountSource) {
    case AmountSource::Typed:
        entry.amountSource = JournalEntry::AmountSource::Typed;
        break;
    case AmountSource::Calculated:
        entry.amountSource = JournalEntry::AmountSource::Calculation;
        entry.rules = input.calculation.rules;
        entry.explanation = input.calculation.explanation;
        entry.claimPrice = Form1->amountOrigin().claimPrice;
        break;
    case AmountSource::Catalogue:
        entry.amountSource = JournalEntry::AmountSource::Catalogue;
        entry.catalogueRow = Form1->amountOrigin().catalogueRow;
        break;
    case AmountSource::None:
        entry.amountSource = JournalEntry::AmountSource::None;
        break;
    }
    try {
        journal->add(entry);
        if (m_journalWindow && m_journalWindow->isVisible())
            m_journalWindow->refresh();
    } catch (const VeldoraError &error) {
        prompts().error(QStringLiteral("Документ сделан, но в журнал платежей не записан: %1").arg(error.message()));
    }
}

void VeldoraProgram::showAgain(const JournalEntry &entry)
{
    // The copies of the details the entry kept go into the records.
    applyFillText(session->recipient, entry.recipient);
    applyFillText(session->payer, entry.payer);
    Form1->showAgain(entry.kind, entry.amount, entry.caseNumber, entry.orderNumber, entry.orderDate);
    Form1->raise();
    Form1->activateWindow();
}

void VeldoraProgram::showStatement(const JournalEntry &entry, const JournalStatements::Request &request)
{
    const bool refund = request.kind == JournalStatements::Kind::Refund;
    const QString title =
        refund ? QStringLiteral("Заявление о возврате госпошлины") : QStringLiteral("Заявление о зачете госпошлины");
    QString name = title;
    if (!entry.caseNumber.isEmpty())
        name += QStringLiteral(" — дело ") + entry.caseNumber;
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    auto *window = new StatementWindow(title, name + QStringLiteral(".pdf"),
        m_journalWindow ? static_cast<QWidget *>(m_journalWindow.get()) : Form1.get());
    try {
        JournalStatements::fill(window->view->document(), programFolder, entry, request);
    } catch (...) {
        delete window;
        throw;
    }
    window->show();
}

void VeldoraProgram::createServices()
{
    TForm1 *form = Form1.get();
    detailsFiles =
        std::make_unique<DetailsFiles>(*session, [form](const QString &caption) { form->setWindowTitle(caption); });

    auto refill = [form] { form->ReplaceAll(); };
    detailsCommands = std::make_unique<DetailsCommands>(*session, *detailsFiles,
        DetailsCommands::Callbacks{[form](const QString &path) { form->SETCURFILE(path); }, refill});

    // The view shows the sample receipt until the first fill replaces it; a start that fills
    // the document before the window shows never needs it (see loadFromParam).
    QObject::connect(&form->WPRichText1->document(), &RichDocument::loaded, form, [this] { m_documentLoaded = true; });

    directory = std::make_unique<Directory>(
        *session, *DM, Directory::Callbacks{refill, [this] { detailsCommands->dxBarButton29Click(); }});

    journal = std::make_unique<Journal>(*DM->ADOConnection1);
    QObject::connect(form, &TForm1::documentLeft, form,
        [this](JournalEntry::Way way, const QString &file) { recordDocument(way, file); });
    QObject::connect(form, &TForm1::journalRequested, form, [this] {
        JournalWindow &window = journalWindow();
        window.refresh();
        window.show();
        window.raise();
        window.activateWindow();
    });

    catalogueCommands = std::make_unique<CatalogueCommands>(
        *DM, Form1.get(), [this](TGSP_BD_frm &window) { wireCatalogueWindow(window); });
    // The type and subtype lists follow the store each time it is ready.
    CatalogueCommands &catalogue = *catalogueCommands;
    QObject::connect(DM.get(), &TDM::storeReady, form, [&catalogue] {
        catalogue.preloadlist(0);
        catalogue.bindSubtypes();
        catalogue.preloadlist(1);
    });
}

void VeldoraProgram::wireCommands()
{
    TForm1 *form = Form1.get();
    QObject::connect(form->dxBarButton16, &QAction::triggered, form, &TForm1::dxBarButton16Click);
    QObject::connect(form->dxBarButton13, &QAction::triggered, form, [this] { showHelp(); });

    auto bind = [form](QAction *action, std::function<void()> handler) {
        QObject::connect(action, &QAction::triggered, form, std::move(handler));
    };
    DetailsCommands &commands = *detailsCommands;
    bind(form->batchAction, [this] { batchWindow().exec(); });
    bind(form->dxBarButton1, [&commands] { commands.dxBarButton1Click(DetailsCommands::OpenFrom::Open); });
    bind(form->dxBarButton4, [&commands] { commands.dxBarButton1Click(DetailsCommands::OpenFrom::Recipient); });
    bind(form->dxBarButton27, [&commands] { commands.dxBarButton1Click(DetailsCommands::OpenFrom::Payer); });
    bind(form->dxBarButton28, [&commands] { commands.dxBarButton28Click(); });
    bind(form->dxBarButton29, [&commands] { commands.dxBarButton29Click(); });
    bind(form->dxBarButton24, [&commands] { commands.dxBarButton24Click(); });
    bind(form->dxBarButton25, [&commands] { commands.dxBarButton25Click(); });

    // The directory commands of the hidden bars act on the directory list only while it holds
    // rows of their own kind: a recipient is never written into a payer's row.
    Directory &dir = *directory;
    TDM &dm = *DM;
    auto onList = [&dm](const QString &command, void (Directory::*handler)(), Directory &target) {
        return [&dm, command, handler, &target] {
            if (dm.ADODataSet4->isActive() && dm.ADODataSet4->commandText() == command)
                (target.*handler)();
        };
    };
    const QString recipients = TDM::recipientsCommand();
    const QString payers = TDM::payersCommand();
    bind(form->dxBarButton3, onList(recipients, &Directory::dxBarButton3Click, dir));
    bind(form->dxBarButton32, onList(recipients, &Directory::dxBarButton32Click, dir));
    bind(form->dxBarButton33, onList(recipients, &Directory::dxBarButton33Click, dir));
    bind(form->dxBarButton34, onList(recipients, &Directory::dxBarButton34Click, dir));
    bind(form->dxBarButton6, onList(payers, &Directory::dxBarButton6Click, dir));
    bind(form->dxBarButton31, onList(payers, &Directory::dxBarButton31Click, dir));
    bind(form->dxBarButton18, onList(payers, &Directory::dxBarButton18Click, dir));
    bind(form->dxBarButton30, onList(payers, &Directory::dxBarButton30Click, dir));

    // The main window's catalogue commands, which the catalogue window starts.
    CatalogueCommands &catalogue = *catalogueCommands;
    bind(form->dxBarButton19, [&catalogue] { catalogue.dxBarButton19Click(); });
    bind(form->dxBarButton21, [&catalogue] { catalogue.dxBarButton21Click(); });
    bind(form->dxBarButton22, [&catalogue] { catalogue.dxBarButton22Click(); });
}

// The catalogue window, once made, reaches the main window's catalogue commands and the
// openers of the types editor.
void VeldoraProgram::wireCatalogueWindow(TGSP_BD_frm &window)
{
    TForm1 *form = Form1.get();
    CatalogueCommands &catalogue = *catalogueCommands;
    QObject::connect(&window, &TGSP_BD_frm::addRequested, form->dxBarButton19, &QAction::trigger);
    QObject::connect(&window, &TGSP_BD_frm::editRequested, form->dxBarButton21, &QAction::trigger);
    QObject::connect(&window, &TGSP_BD_frm::deleteRequested, form->dxBarButton22, &QAction::trigger);
    QObject::connect(&window, &TGSP_BD_frm::typesEditorRequested, &window,
        [&catalogue] { catalogue.cxComboBox2PropertiesButtonClick(); });
    QObject::connect(&window, &TGSP_BD_frm::subtypesEditorRequested, &window,
        [&catalogue] { catalogue.cxComboBox3PropertiesButtonClick(); });
}

void VeldoraProgram::showHelp()
{
    // One window, created when first asked for, shown beside the main window.
    if (!helpWindow)
        helpWindow = std::make_unique<HelpWindow>(programFolder, Form1.get());
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

// The main window's callbacks reach the services and windows made after it; each is asked
// only once they are there.
TForm1::Callbacks VeldoraProgram::windowCallbacks()
{
    TForm1::Callbacks own;
    own.connectStore = [this](bool connect) { connectStore(connect); };
    own.readRecipientFile = [this](const QString &path) { return detailsFiles->RDATEiniGSP(path); };
    own.readPayerFile = [this](const QString &path) { return detailsFiles->RDATEiniPLT(path); };
    own.showDetailsWindow = [this](int mode) { detailsWindow().execForMode(mode); };
    own.calcWindow = [this]() -> TCalcGSPfrm & { return calcWindow(); };
    own.catalogueWindow = [this]() -> TGSP_BD_frm & { return catalogueWindow(); };
    own.aboutBox = [this]() -> QDialog & { return aboutBox(); };
    const TForm1::Callbacks &in = m_standIns;
    if (in.connectStore)
        own.connectStore = in.connectStore;
    if (in.readRecipientFile)
        own.readRecipientFile = in.readRecipientFile;
    if (in.readPayerFile)
        own.readPayerFile = in.readPayerFile;
    if (in.showDetailsWindow)
        own.showDetailsWindow = in.showDetailsWindow;
    own.askOrderNumber = in.askOrderNumber;
    own.documentProblems = in.documentProblems;
    return own;
}

void VeldoraProgram::connectStore(bool connect)
{
    adoconnecting(*DM, connect, Form1->dataFolder(), programFolder);
}

void VeldoraProgram::start(const QStringList &arguments)
{
    createAll();
    loadFromParam(arguments);
}

void VeldoraProgram::createAll()
{
    // The store file is checked on a connection of its own while the main window is built.
    const QString store = configuredStoreLocation(dataFolderPath());
    if (!StoreLocation::looksLikeUrl(store))
        m_storeAhead = StoreConnection::checkAhead(store);
    createWindows();
    createServices();
    wireCommands();
}

void VeldoraProgram::loadFromParam(const QStringList &arguments)
{
    Form1->LoadFromParam(arguments, *catalogueCommands);
    showSampleUnlessFilled();
}

void VeldoraProgram::showSampleUnlessFilled()
{
    if (m_documentLoaded)
        return;
    // No fill yet (a start without the store): fill once with what there is, empty details
    // and the starting amount, so that no placeholder reaches the screen or the paper.
    try {
        Form1->ReplaceAll();
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
    }
    if (m_documentLoaded)
        return;
    // The template could not be read: the built-in receipt, filled the same way in place.
    loadBuiltinReceipt(Form1->WPRichText1->document());
    FillInput input = Form1->fillInput();
    input.documentKind = -1; // no template file: the placeholders of the loaded receipt
    Form1->documentFill().ReplaceAll(input);
}

int runVeldora(int argc, char **argv)
{
#if defined(__GLIBC__)
    // Allocator settings, kept because they pay: 0.4 MB less resident a second after the
    // window shows (bench/startup/compare). The program's other threads are short-lived helpers
    // (the store's check, the raster engine's fills) and the display's event reader; glibc
    // gives each thread that allocates a heap of its own, whose freed pages stay resident, and
    // two heaps for all of them are plenty. The thread pool and the trim below serve the same.
    mallopt(M_ARENA_MAX, 2);
#endif
    VeldoraApplication app(argc, argv);
    QtTranslations::install(QCoreApplication::applicationDirPath());
    // Qt's raster engine hands large fills to the global thread pool, which grows to a thread
    // per core: a form window gains nothing from more than two, and each idle one keeps its
    // stack and allocations.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), 2));
    VeldoraIdentity::nameApplication();
    Prompts::install(std::make_unique<QtPrompts>());
    Prompts::setDefaultCaption(QStringLiteral("Велдора"));
    // The sizes a title bar, a task bar and a window switcher take (the window manager scales
    // the nearest). Every size given here is decoded at start-up and sent to the display with
    // the window; the large pictures come from the icon theme through the desktop entry. Read
    // as PNG by name: a file given to the icon alone makes the image reader load every image
    // plug-in to ask it.
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/icons/veldora-%1.png").arg(size), "PNG")));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("veldora"));
    // Before any document is read, so the templates lay out with faces of their own widths.
    DocumentFonts::install(QCoreApplication::applicationDirPath());

    VeldoraProgram program;
    try {
        program.start(QCoreApplication::arguments().mid(1));
    } catch (const std::exception &error) {
        // Before the message loop runs, a failure ends the program after its message.
        VeldoraApplication::showError(error);
        return 1;
    }
    program.Form1->showMaximized();
#if defined(__GLIBC__)
    // What the start-up read and threw away (the template's parse, the store's check) is
    // handed back to the system once the message loop runs.
    QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
    return QApplication::exec();
}
