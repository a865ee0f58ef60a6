#include "catalogue/ADDREC.h"

#include "data/DataSet.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString CommentsField = QStringLiteral("Comments");
}

TfrmADDrec::TfrmADDrec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmADDrec"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    Label1->setBuddy(cxDBTextEdit1);
    Label2 = new QLabel(QStringLiteral("&Комментарий"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cxDBMemo1 = new QPlainTextEdit(this);
    cxDBMemo1->setObjectName(QStringLiteral("cxDBMemo1"));
    cxDBMemo1->setTabChangesFocus(true);
    Label2->setBuddy(cxDBMemo1);
    cxButton2 = new QPushButton(QStringLiteral("ОК"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setDefault(true);
    cxButton1 = new QPushButton(QStringLiteral("Отмена"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxDBTextEdit1, 1, 0);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(cxDBMemo1, 3, 0, 3, 1);
    grid->addWidget(cxButton2, 1, 1);
    grid->addWidget(cxButton1, 2, 1, Qt::AlignTop);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);
    setFixedSize(344, 266);
    setCaptionText(QStringLiteral("Тип госпошлины"));

    connect(cxButton1, &QPushButton::clicked, this, &TfrmADDrec::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmADDrec::cxButton2Click);
}

TfrmADDrec::~TfrmADDrec() = default;

void TfrmADDrec::bind(DataSet *dataSet, const QString &nameField)
{
    m_dataSet = dataSet;
    m_nameField = nameField;
}

void TfrmADDrec::setCaptionText(const QString &caption)
{
    Label1->setText(caption);
    setWindowTitle(caption);
}

void TfrmADDrec::load()
{
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    cxDBTextEdit1->setText(m_dataSet->asString(m_nameField));
    cxDBMemo1->setPlainText(m_dataSet->asString(CommentsField));
    cxDBTextEdit1->setFocus();
    cxDBTextEdit1->selectAll();
}

void TfrmADDrec::cxButton1Click()
{
    done(ResultCancel);
}

void TfrmADDrec::cxButton2Click()
{
    if (!m_dataSet)
        return;
    try {
        const QString name = cxDBTextEdit1->text();
        const QString comments = cxDBMemo1->toPlainText();
        m_dataSet->setValue(m_nameField, name.isEmpty() ? QVariant() : QVariant(name));
        m_dataSet->setValue(CommentsField, comments.isEmpty() ? QVariant() : QVariant(comments));
        m_dataSet->post();
    } catch (const VeldoraError &error) {
        // The row stays pending and the editor open, showing the row as it now stands (read
        // again when another seat changed it meanwhile).
        if (m_dataSet->state() == DataSet::State::Edit || m_dataSet->state() == DataSet::State::Insert)
            load();
        const QtPrompts::ScopedParent owner(this);
        prompts().error(error.message());
        return;
    }
    done(ResultOk);
}
