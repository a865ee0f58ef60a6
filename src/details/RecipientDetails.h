#pragma once

#include "details/DetailsField.h"
#include "details/DetailsValue.h"

#include <QList>
#include <QStringView>

// The recipient's details: the body to which the duty is paid and the account that receives
// it. The members are named after the keys of the details files; fields() lists them in the
// order of the details window's rows.
struct RecipientDetails {
    DetailsValue type;
    DetailsValue name_court;
    DetailsValue instant;
    DetailsValue dest;
    DetailsValue bank_name;
    DetailsValue numer;
    DetailsValue bik;
    DetailsValue destINN;
    DetailsValue destKPP;
    DetailsValue kbk;
    DetailsValue OKATO;
    DetailsValue purpose;
    DetailsValue ks;
    DetailsValue autor;
    DetailsValue date_actual;

    // A default-constructed record holds no value in every field, as a directory without
    // recipients leaves it.
    bool operator==(const RecipientDetails &other) const = default;

    // What a run starts with: four blanks in every text field, DayZero as the date.
    static RecipientDetails initial();
    // Every text field the empty text, the date `today` (the clear command).
    static RecipientDetails cleared(const QDate &today);

    // The fifteen fields in the order of the details window's rows.
    static const QList<DetailsField<RecipientDetails>> &fields();
    // The field with this key (exact letter case), or null.
    static const DetailsField<RecipientDetails> *field(QStringView name);
};
