#pragma once

#include "details/DetailsField.h"
#include "details/DetailsValue.h"

#include <QList>
#include <QStringView>

// The payer's details. The members are named after the keys of the details files; fields()
// lists them in the order of the details window's rows. `name_court` is the payer's name,
// `FIOplt` the person's full name.
struct PayerDetails {
    DetailsValue name_court;
    DetailsValue FIOplt;
    DetailsValue Adres;
    DetailsValue bank_name;
    DetailsValue numer;
    DetailsValue bik;
    DetailsValue INN;
    DetailsValue KPP;
    DetailsValue date_actual;
    DetailsValue autor;
    // Added after the original ten; a details file or a directory row of earlier versions
    // has none of them and reads them as empty.
    DetailsValue ks;   // correspondent account of the payer's bank (field 12 of the order)
    DetailsValue UIN;  // the accrual's identifier, for a payer with no ИНН (field 22)
    DetailsValue kind; // "ИП" for an individual entrepreneur; empty: told by the ИНН

    // A default-constructed record holds no value in every field.
    bool operator==(const PayerDetails &other) const = default;

    // What a run starts with: four blanks in every text field but `name_court`, which holds
    // no value; DayZero as the date.
    static PayerDetails initial();
    // Every text field the empty text (`name_court` too), the date `today`.
    static PayerDetails cleared(const QDate &today);

    // The fields in the order of the details window's rows.
    static const QList<DetailsField<PayerDetails>> &fields();
    // The field with this key (exact letter case), or null.
    static const DetailsField<PayerDetails> *field(QStringView name);
};
