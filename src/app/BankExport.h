#pragma once

#include "document/FillInput.h"

#include <QString>
#include <QStringList>

class QWidget;

// "Выгрузить в банк...": the payment order of the main window as a file of the bank's client
// program (BankExchange), with the number and date the user gives it.

struct OrderNumberAndDate {
    QString number;
    QString date; // ДД.ММ.ГГГГ
};

// The small window that asks for them, `value` proposed; false when the user cancels.
bool askOrderNumberAndDate(OrderNumberAndDate &value, QWidget *parent);

// Exports the order `input` describes through the prompts: an order the bank cannot read at
// all is refused with the reason, details with `problems` are exported only when the user
// agrees to the question printing asks, and the file is asked for (an existing one replaced
// only when the user said so), proposed in `folder`. Returns the file written; empty when
// nothing was (cancelled or failed; the user has been told why).
QString exportOrderToBank(const FillInput &input, const QStringList &problems, const QString &folder);
