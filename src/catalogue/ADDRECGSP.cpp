#include "catalogue/ADDRECGSP.h"

#include "catalogue/EditorRowGrid.h"
#include "data/DataSet.h"
#include "platform/Money.h"
#include "platform/MoneyEdit.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TypeField = QStringLiteral("Type");
const QString ConditionField = QStringLiteral("Condition");
const QString SubtypeField = QStringLiteral("Subtype");
const QString SummaField = QStringLiteral("Summa");
const QString SummaProField = QStringLiteral("SummaPro");
const QString PictField = QStringLiteral("Pict");
const QString MaxField = QStringLiteral("Max");
const QString MinField = QStringLiteral("Min");
const QString PayerField = QStringLiteral("Тип плательщика");
const QString PerUnitField = QStringLiteral("PerUnit");
const QString NameField = QStringLiteral("Name");

QComboBox *choiceBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QPlainTextEdit *memo(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);
    return box;
}

void setChoices(QComboBox *box, const QStringList &entries)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(entries);
    box->setCurrentText(text);
}

// An empty box is no value; text the money unit cannot read is refused.
QVariant amountOf(const MoneyEdit *box, const QString &caption)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<Currency> amount = Money::parse(text);
    if (!amount)
        throw VeldoraError(QStringLiteral("«%1»: «%2» не является числом").arg(caption, text));
    return QVariant::fromValue(*amount);
}

} // namespace

TfrmADDRECGSP::TfrmADDRECGSP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmADDRECGSP"));
    setWindowTitle(QStringLiteral("Редактирование записи о госпошлине"));
    // The rows scroll: the long texts of a rate read in their own rows, which grow with them.
    resize(652, 385);

    cxDBVerticalGrid1 = new EditorRowGrid(172, this);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    QWidget *rows = cxDBVerticalGrid1->viewport();

    cxDBVerticalGrid1DBEditorRow1 = choiceBox(rows);
    cxDBVerticalGrid1DBEditorRow2 = memo(rows);
    cxDBVerticalGrid1DBEditorRow3 = choiceBox(rows);
    cxDBVerticalGrid1DBEditorRow4 = new MoneyEdit(MoneyEdit::Style::Number, rows);
    cxDBVerticalGrid1DBEditorRow5 = new MoneyEdit(MoneyEdit::Style::Number, rows);
    cxDBVerticalGrid1DBEditorRow6 = new QLineEdit(rows);
    cxDBVerticalGrid1DBEditorRow7 = new MoneyEdit(MoneyEdit::Style::Number, rows);
    cxDBVerticalGrid1DBEditorRow8 = new MoneyEdit(MoneyEdit::Style::Number, rows);
    cxDBVerticalGrid1DBEditorRow10 = new QLineEdit(rows);
    cxDBVerticalGrid1DBEditorRow11 = new QLineEdit(rows);
    cxDBVerticalGrid1DBEditorRow9 = memo(rows);

    // A condition starts two lines high, the description 107 pixels; both grow with their text.
    const int twoLines = 2 * QFontMetrics(font()).lineSpacing() + 12;
    const QList<std::tuple<QWidget *, const char *, QString, int>> captioned = {
        {cxDBVerticalGrid1DBEditorRow1, "cxDBVerticalGrid1DBEditorRow1", QStringLiteral("Тип госпошлины"), 0},
        {cxDBVerticalGrid1DBEditorRow2, "cxDBVerticalGrid1DBEditorRow2", QStringLiteral("Дополнительное условие"),
            twoLines},
        {cxDBVerticalGrid1DBEditorRow3, "cxDBVerticalGrid1DBEditorRow3", QStringLiteral("Подтип госпошлины"), 0},
        {cxDBVerticalGrid1DBEditorRow4, "cxDBVerticalGrid1DBEditorRow4", QStringLiteral("Сумма в рублях"), 0},
        {cxDBVerticalGrid1DBEditorRow5, "cxDBVerticalGrid1DBEditorRow5", QStringLiteral("Сумма в процентах от МРОТ"),
            0},
        {cxDBVerticalGrid1DBEditorRow6, "cxDBVerticalGrid1DBEditorRow6", QStringLiteral("Картинка"), 0},
        {cxDBVerticalGrid1DBEditorRow7, "cxDBVerticalGrid1DBEditorRow7", QStringLiteral("Сумма, не более"), 0},
        {cxDBVerticalGrid1DBEditorRow8, "cxDBVerticalGrid1DBEditorRow8", QStringLiteral("Сумма, не менее"), 0},
        {cxDBVerticalGrid1DBEditorRow10, "cxDBVerticalGrid1DBEditorRow10", PayerField, 0},
        {cxDBVerticalGrid1DBEditorRow11, "cxDBVerticalGrid1DBEditorRow11", QStringLiteral("За единицу (f.e. лист)"), 0},
        {cxDBVerticalGrid1DBEditorRow9, "cxDBVerticalGrid1DBEditorRow9", QStringLiteral("Описание госпошлины"), 107},
    };
    for (const auto &[editor, name, caption, height] : captioned) {
        editor->setObjectName(QLatin1String(name));
        cxDBVerticalGrid1->addRow(caption, editor, height);
    }

    cxButton1 = new QPushButton(QStringLiteral("ОК"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setDefault(true);
    cxButton2 = new QPushButton(QStringLiteral("Отмена"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxDBVerticalGrid1, 1);
    layout->addLayout(buttons);
    QWidget::setTabOrder(cxDBVerticalGrid1DBEditorRow9, cxButton1);
    QWidget::setTabOrder(cxButton1, cxButton2);

    connect(cxButton1, &QPushButton::clicked, this, &TfrmADDRECGSP::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmADDRECGSP::cxButton2Click);
}

TfrmADDRECGSP::~TfrmADDRECGSP() = default;

void TfrmADDRECGSP::setTypeChoices(const QStringList &types)
{
    setChoices(cxDBVerticalGrid1DBEditorRow1, types);
}

void TfrmADDRECGSP::setSubtypeChoices(const QStringList &subtypes)
{
    setChoices(cxDBVerticalGrid1DBEditorRow3, subtypes);
}

void TfrmADDRECGSP::load()
{
    if (!m_dataSet)
        return;
    const DataSet &row = *m_dataSet;
    auto amount = [&row](MoneyEdit *box, const QString &field) {
        if (row.isNull(field))
            box->clearValue();
        else
            box->setValue(row.asCurrency(field));
    };
    cxDBVerticalGrid1DBEditorRow1->setCurrentText(row.asString(TypeField));
    cxDBVerticalGrid1DBEditorRow2->setPlainText(row.asString(ConditionField));
    cxDBVerticalGrid1DBEditorRow3->setCurrentText(row.asString(SubtypeField));
    amount(cxDBVerticalGrid1DBEditorRow4, SummaField);
    amount(cxDBVerticalGrid1DBEditorRow5, SummaProField);
    cxDBVerticalGrid1DBEditorRow6->setText(row.asString(PictField));
    amount(cxDBVerticalGrid1DBEditorRow7, MaxField);
    amount(cxDBVerticalGrid1DBEditorRow8, MinField);
    cxDBVerticalGrid1DBEditorRow10->setText(row.asString(PayerField));
    cxDBVerticalGrid1DBEditorRow11->setText(row.asString(PerUnitField));
    cxDBVerticalGrid1DBEditorRow9->setPlainText(row.asString(NameField));
    cxDBVerticalGrid1->restoreRowHeights();
    cxDBVerticalGrid1->scrollToTop();
    cxDBVerticalGrid1DBEditorRow1->setFocus();
}

void TfrmADDRECGSP::check() const
{
    const std::optional<Currency> low = cxDBVerticalGrid1DBEditorRow8->optionalValue();
    const std::optional<Currency> high = cxDBVerticalGrid1DBEditorRow7->optionalValue();
    if (low && high && *low > *high)
        throw VeldoraError(QStringLiteral("«Сумма, не менее» (%1) больше, чем «Сумма, не более» (%2)")
                               .arg(Money::numberText(*low), Money::numberText(*high)));
}

void TfrmADDRECGSP::write()
{
    DataSet &row = *m_dataSet;
    // An empty text box is no value at all, as in a row that was never filled.
    auto text = [&row](const QString &field, const QString &value) {
        row.setValue(field, value.isEmpty() ? QVariant() : QVariant(value));
    };
    auto amount = [&row](const QString &field, const QVariant &value) {
        if (value.isValid())
            row.setCurrency(field, value.value<Currency>());
        else
            row.clearField(field);
    };
    const QVariant summa = amountOf(cxDBVerticalGrid1DBEditorRow4, QStringLiteral("Сумма в рублях"));
    const QVariant summaPro = amountOf(cxDBVerticalGrid1DBEditorRow5, QStringLiteral("Сумма в процентах от МРОТ"));
    const QVariant max = amountOf(cxDBVerticalGrid1DBEditorRow7, QStringLiteral("Сумма, не более"));
    const QVariant min = amountOf(cxDBVerticalGrid1DBEditorRow8, QStringLiteral("Сумма, не менее"));
    check();
    text(TypeField, cxDBVerticalGrid1DBEditorRow1->currentText());
    text(ConditionField, cxDBVerticalGrid1DBEditorRow2->toPlainText());
    text(SubtypeField, cxDBVerticalGrid1DBEditorRow3->currentText());
    amount(SummaField, summa);
    amount(SummaProField, summaPro);
    text(PictField, cxDBVerticalGrid1DBEditorRow6->text());
    amount(MaxField, max);
    amount(MinField, min);
    text(PayerField, cxDBVerticalGrid1DBEditorRow10->text());
    text(PerUnitField, cxDBVerticalGrid1DBEditorRow11->text());
    text(NameField, cxDBVerticalGrid1DBEditorRow9->toPlainText());
}

void TfrmADDRECGSP::cxButton1Click()
{
    if (!m_dataSet)
        return;
    try {
        write();
    } catch (const VeldoraError &error) {
        // Nothing was written: the boxes keep what the user typed.
        const QtPrompts::ScopedParent owner(this);
        prompts().error(error.message());
        return;
    }
    try {
        m_dataSet->post();
    } catch (const VeldoraError &error) {
        // The row stays pending and the editor open: the user corrects it or cancels. When
        // another seat changed the row meanwhile, it was read again with the user's changes
        // on top; the boxes show that, so that a second OK does not put back old values.
        load();
        const QtPrompts::ScopedParent owner(this);
        prompts().error(error.message());
        return;
    }
    done(ResultOk);
}

void TfrmADDRECGSP::cxButton2Click()
{
    done(ResultCancel);
}
