#include "document/OrderBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
const QString kDateForm = QStringLiteral("dd.MM.yyyy");
}

OrderBox::OrderBox(QWidget *parent) : QGroupBox(QStringLiteral(" Платежное поручение "), parent)
{
    setObjectName(QStringLiteral("OrderBox"));
    edNumber = new QLineEdit(this);
    edNumber->setObjectName(QStringLiteral("edOrderNumber"));
    // Banks take up to six digits, and no 0.
    edNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([1-9][0-9]{0,5})?")), edNumber));
    edNumber->setPlaceholderText(QStringLiteral("не указан"));
    edNumber->setToolTip(QStringLiteral("Номер поручения (поле 3), до шести цифр; можно оставить пустым"));
    edNumber->setMaximumWidth(90);
    edDate = new QLineEdit(this);
    edDate->setObjectName(QStringLiteral("edOrderDate"));
    edDate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(\\d{0,2}(\\.\\d{0,2}(\\.\\d{0,4})?)?)?")), edDate));
    edDate->setPlaceholderText(QStringLiteral("не указана"));
    edDate->setToolTip(QStringLiteral("Дата поручения (поле 4), ДД.ММ.ГГГГ: день заполнения, пока не введена "
                                      "другая; можно оставить пустой"));
    edDate->setMaximumWidth(110);

    auto *row = new QHBoxLayout(this);
    auto *numberLabel = new QLabel(QStringLiteral("№"), this);
    numberLabel->setBuddy(edNumber);
    auto *dateLabel = new QLabel(QStringLiteral("Дата"), this);
    dateLabel->setBuddy(edDate);
    row->addWidget(numberLabel);
    row->addWidget(edNumber);
    row->addSpacing(12);
    row->addWidget(dateLabel);
    row->addWidget(edDate);
    row->addStretch();

    connect(edDate, &QLineEdit::textEdited, this, [this] { m_followsFill = false; });
    connect(edNumber, &QLineEdit::editingFinished, this, &OrderBox::committed);
    connect(edDate, &QLineEdit::editingFinished, this, &OrderBox::committed);
}

QString OrderBox::number() const
{
    return edNumber->text().trimmed();
}

QString OrderBox::date(const QDate &fillDay)
{
    if (m_followsFill)
        edDate->setText(fillDay.toString(kDateForm));
    return edDate->text().trimmed();
}

void OrderBox::setNumber(const QString &number)
{
    edNumber->setText(number.trimmed());
}

void OrderBox::setDate(const QString &date)
{
    m_followsFill = false;
    edDate->setText(date.trimmed());
}
