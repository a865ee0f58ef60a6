#include "catalogue/uGSP_BD_frm.h"

#include "platform/ListFile.h"
#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TGSP_BD_frm::TGSP_BD_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GSP_BD_frm"));
    setWindowTitle(QStringLiteral("Редактирование базы ставок госпошлины"));
    resize(773, 472);

    auto *searchBox = new QGroupBox(QStringLiteral("Поиск по всей базе"), this);
    cxcombobox1 = new QComboBox(searchBox);
    cxcombobox1->setObjectName(QStringLiteral("cxcombobox1"));
    cxcombobox1->setEditable(true);
    cxcombobox1->setInsertPolicy(QComboBox::NoInsert);
    cxcombobox1->setMinimumWidth(199);
    cxcombobox1->addItem(QStringLiteral("Все"));
    cxcombobox1->setCurrentText(QStringLiteral("Все"));
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->addWidget(cxcombobox1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchBox);
    layout->addStretch();

    connect(cxcombobox1->lineEdit(), &QLineEdit::editingFinished, this,
            &TGSP_BD_frm::searchConfirmed);
    connect(cxcombobox1, &QComboBox::activated, this, &TGSP_BD_frm::searchConfirmed);
}

TGSP_BD_frm::~TGSP_BD_frm()
{
    FormDestroy();
}

void TGSP_BD_frm::loadSearchHistory(const QString &dataFolder)
{
    m_historyFile = dataFolder + QStringLiteral("settings/lastsearch");
    const ListFileContent content = readListFile(m_historyFile);
    m_history.assign(content.entries, content.encoding);
    showHistory();
}

void TGSP_BD_frm::FormDestroy()
{
    if (m_historyFile.isEmpty())
        return;
    const QString file = std::exchange(m_historyFile, QString());
    try {
        writeListFile(file, m_history.entries(), m_history.encoding());
    } catch (const VeldoraError &error) {
        // At the end of the run there is no handler above us; tell the user and go on.
        prompts().error(error.message());
    }
}

void TGSP_BD_frm::searchConfirmed()
{
    const QString text = cxcombobox1->currentText();
    if (m_history.remember(text))
        showHistory();
}

void TGSP_BD_frm::showHistory()
{
    const QString text = cxcombobox1->currentText();
    const QSignalBlocker blocker(cxcombobox1);
    cxcombobox1->clear();
    cxcombobox1->addItems(m_history.entries());
    cxcombobox1->setCurrentText(text);
}
