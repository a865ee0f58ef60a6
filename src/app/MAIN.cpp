#include "app/MAIN.h"

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "catalogue/uGSP_BD_frm.h"
#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The extension of a path: from the last dot of its file name on, the dot included.
QString extensionOf(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot) : QString();
}

QGroupBox *framedBox(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setMinimumWidth(335);
    return box;
}
} // namespace

TForm1::TForm1(StartupSeams &seams, QWidget *parent) : QMainWindow(parent), m_seams(seams)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Велдора"));
    resize(818, 635);
    createCommands();
    createLayout();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    // The left pane shows its single page without a tab.
    pageControl->tabBar()->hide();
    m_dataFolder = dataFolderPath();
    ensureFolder(m_dataFolder);
}

void TForm1::createCommands()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));

    dxBarButton1 = fileMenu->addAction(QStringLiteral("Открыть"));
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    dxBarButton1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    dxBarButton1->setShortcutContext(Qt::WindowShortcut);
    dxBarButton1->setToolTip(QStringLiteral("Открыть"));
    dxBarButton1->setStatusTip(QStringLiteral("Открыть существующий файл"));

    fileMenu->addSeparator();
    dxBarMRUListItem1 = fileMenu->addMenu(QStringLiteral("Переоткрыть"));
    dxBarMRUListItem1->setObjectName(QStringLiteral("dxBarMRUListItem1"));

    dxBarButton17 = fileMenu->addAction(QStringLiteral("Настройка принтера"));
    dxBarButton17->setObjectName(QStringLiteral("dxBarButton17"));
    dxBarButton26 = fileMenu->addAction(QStringLiteral("Печать..."));
    dxBarButton26->setObjectName(QStringLiteral("dxBarButton26"));

    fileMenu->addSeparator();
    dxBarButton5 = fileMenu->addAction(QStringLiteral("Выход"));
    dxBarButton5->setObjectName(QStringLiteral("dxBarButton5"));
    connect(dxBarButton5, &QAction::triggered, this, &TForm1::dxBarButton5Click);

    helpMenu = menuBar()->addMenu(QStringLiteral("&Помощь"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    dxBarButton13 = helpMenu->addAction(QStringLiteral("Справка"));
    dxBarButton13->setObjectName(QStringLiteral("dxBarButton13"));
    helpMenu->addSeparator();
    dxBarButton16 = helpMenu->addAction(QStringLiteral("О программе"));
    dxBarButton16->setObjectName(QStringLiteral("dxBarButton16"));

    for (QAction *action : {dxBarButton17, dxBarButton26, dxBarButton5, dxBarButton13, dxBarButton16}) {
        action->setStatusTip(action->text());
        action->setToolTip(action->text());
    }
}

void TForm1::createLayout()
{
    pageControl = new QTabWidget;
    pageControl->setObjectName(QStringLiteral("PageControl1"));
    pageControl->setMinimumWidth(383);
    QFont paneFont(QStringLiteral("Tahoma"));
    paneFont.setPointSize(8);
    pageControl->setFont(paneFont);

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);

    auto *payerBox = framedBox(QStringLiteral(" Плательщик "), page);
    auto *payerLayout = new QVBoxLayout(payerBox);
    auto *payerLabel = new QLabel(QStringLiteral("Кто платит"), payerBox);
    cxButtonEdit1 = new QLineEdit(payerBox);
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    payerLabel->setBuddy(cxButtonEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("не указывать плательщика"), payerBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    payerLayout->addWidget(payerLabel);
    payerLayout->addWidget(cxButtonEdit1);
    payerLayout->addWidget(CheckBox1);

    auto *recipientBox = framedBox(QStringLiteral(" Получатель "), page);
    auto *recipientLayout = new QVBoxLayout(recipientBox);
    auto *recipientLabel = new QLabel(QStringLiteral("Куда платит"), recipientBox);
    cxButtonEdit2 = new QLineEdit(recipientBox);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    recipientLabel->setBuddy(cxButtonEdit2);
    CheckBox2 = new QCheckBox(QStringLiteral("не указывать получателя"), recipientBox);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    recipientLayout->addWidget(recipientLabel);
    recipientLayout->addWidget(cxButtonEdit2);
    recipientLayout->addWidget(CheckBox2);

    amountBox = framedBox(QStringLiteral(" Сумма платежа "), page);
    amountBox->setObjectName(QStringLiteral("amountBox"));
    new QVBoxLayout(amountBox);

    pageLayout->addWidget(payerBox);
    pageLayout->addWidget(recipientBox);
    pageLayout->addWidget(amountBox);
    pageLayout->addStretch();
    pageControl->addTab(page, QString());

    auto *documentPlaceholder = new QWidget;
    documentPlaceholder->setObjectName(QStringLiteral("documentPlaceholder"));

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(pageControl);
    splitter->addWidget(documentPlaceholder);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({383, 435});
    setCentralWidget(splitter);

    hintPanel = new QLabel;
    hintPanel->setObjectName(QStringLiteral("hintPanel"));
    hintPanel->setMinimumWidth(200);
    statusBar()->addWidget(hintPanel);
    connect(statusBar(), &QStatusBar::messageChanged, hintPanel, &QLabel::setText);
}

void TForm1::setDocumentView(QWidget *widget)
{
    QWidget *old = splitter->widget(1);
    splitter->replaceWidget(1, widget);
    delete old;
}

void TForm1::LoadFromParam(const QStringList &arguments, TGSP_BD_frm &catalogue)
{
    const CommandLineDecision decision = decideCommandLine(joinArguments(arguments));
    for (const QString &text : decision.messages)
        prompts().message({{}, text, Prompts::Ok, Prompts::Icon::None, Prompts::Ok});

    m_seams.adoconnecting(decision.connect);

    bool read = false;
    if (decision.readRecipient)
        read = m_seams.RDATEiniGSP(decision.recipientFile) || read;
    if (decision.readPayer)
        read = m_seams.RDATEiniPLT(decision.payerFile) || read;
    if (read)
        m_seams.refreshDocument();

    const QString lastFile = m_dataFolder + QStringLiteral("settings/lastfile");
    const QString lastSearch = m_dataFolder + QStringLiteral("settings/lastsearch");
    // A first start finds neither the folder nor the files: begin with empty lists.
    ensureListFile(lastFile);
    ensureListFile(lastSearch);
    m_recent.load(lastFile);
    rebuildRecentMenu();
    catalogue.loadSearchHistory(m_dataFolder);
}

void TForm1::SETCURFILE(const QString &filePath)
{
    m_recent.append(filePath);
    rebuildRecentMenu();
}

void TForm1::LASTFILE1Click(int index)
{
    if (index < 0 || index >= m_recent.entries().size())
        return;
    const QString path = m_recent.entries().at(index);
    if (extensionOf(path) == QLatin1String(".gsp")) {
        m_seams.RDATEiniGSP(path);
        m_seams.setCurFileGSP(path);
    } else {
        m_seams.RDATEiniPLT(path);
        m_seams.setCurFilePLT(path);
    }
    m_seams.refreshDocument();
}

void TForm1::rebuildRecentMenu()
{
    dxBarMRUListItem1->clear();
    const QStringList &entries = m_recent.entries();
    for (int i = 0; i < entries.size(); ++i) {
        QAction *action = dxBarMRUListItem1->addAction(RecentFiles::menuText(i, entries.at(i)));
        action->setStatusTip(entries.at(i));
        connect(action, &QAction::triggered, this, [this, i] { LASTFILE1Click(i); });
    }
    dxBarMRUListItem1->setEnabled(!entries.isEmpty());
}

void TForm1::dxBarButton5Click()
{
    close();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    m_seams.applyZoom();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::FormClose()
{
    m_seams.adoconnecting(false);
}

void TForm1::FormDestroy()
{
    try {
        m_recent.save();
    } catch (const VeldoraError &error) {
        // Nothing above us at the end of the run: tell the user; the old file stays as it was.
        prompts().error(error.message());
    }
}
