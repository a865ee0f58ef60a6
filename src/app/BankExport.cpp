#include "app/BankExport.h"

#include "app/DocumentOutput.h"
#include "details/DetailsCheck.h"
#include "document/BankExchange.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
const QString kDateForm = QStringLiteral("dd.MM.yyyy");
} // namespace

bool askOrderNumberAndDate(OrderNumberAndDate &value, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("orderNumberDialog"));
    dialog.setWindowTitle(QStringLiteral("Выгрузить в банк"));
    auto *layout = new QFormLayout(&dialog);
    auto *number = new QLineEdit(value.number, &dialog);
    number->setObjectName(QStringLiteral("orderNumber"));
    // Field 3 of the order: one to six digits, not zero.
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,5}")), number));
    number->setMaxLength(6);
    auto *date = new QDateEdit(&dialog);
    date->setObjectName(QStringLiteral("orderDate"));
    date->setDisplayFormat(kDateForm);
    date->setCalendarPopup(true);
    const QDate proposed = QDate::fromString(value.date, kDateForm);
    date->setDate(proposed.isValid() ? proposed : Clock::instance().today());
    layout->addRow(QStringLiteral("&Номер платежного поручения:"), number);
    layout->addRow(QStringLiteral("&Дата:"), date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Выгрузить..."));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto enable = [&] { buttons->button(QDialogButtonBox::Ok)->setEnabled(number->hasAcceptableInput()); };
    QObject::connect(number, &QLineEdit::textChanged, &dialog, enable);
    enable();
    dialog.setMinimumWidth(360);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value.number = number->text();
    value.date = date->date().toString(kDateForm);
    return true;
}

QString exportOrderToBank(const FillInput &input, const QStringList &problems, const QString &folder)
{
    const BankFields::PaymentOrderFields order = BankFields::paymentOrderFields(input, input.amount.value);
    if (const QStringList refused = BankExchange::orderProblems(order); !refused.isEmpty()) {
        QString text = QStringLiteral("Платежное поручение нельзя выгрузить в банк:\n");
        for (const QString &reason : refused)
            text += QStringLiteral("\n– ") + reason;
        prompts().error(text);
        return {};
    }
    if (!problems.isEmpty() && !prompts().question(DetailsCheck::printQuestion(problems)))
        return {};

    Prompts::FileRequest request;
    request.title = QStringLiteral("Выгрузить в банк");
    request.filters = {QStringLiteral("Файл обмена с банком (*.txt)")};
    request.proposedName = QDir(folder).filePath(BankExchange::proposedFileName(order));
    request.defaultSuffix = QStringLiteral("txt");
    const Prompts::FileAnswer answer = prompts().saveFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return {};
    const QString path = savedFilePath(answer.path, QStringLiteral("txt"));
    if (path.isEmpty())
        return {};
    try {
        BankExchange::write(path, {order}, Clock::instance().now());
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
        return {};
    }
    return path;
}
