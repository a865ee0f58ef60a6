#include "details/DetailsFillText.h"

#include "details/PayerDetails.h"
#include "details/RecipientDetails.h"

namespace {
// DayZero is the date of a field never set: the document shows no date for it, not 30.12.1899.
QString dateText(const DetailsValue &date)
{
    return date.isDate() && date.dayNumber() == 0.0 ? QString() : date.toText();
}
} // namespace

RecipientFillText recipientFillText(const RecipientDetails &r)
{
    return {r.name_court.toText(), r.instant.toText(), r.dest.toText(), r.bank_name.toText(), r.numer.toText(),
        r.ks.toText(), r.bik.toText(), r.destINN.toText(), r.destKPP.toText(), r.kbk.toText(), r.OKATO.toText(),
        r.purpose.toText(), dateText(r.date_actual), r.autor.toText()};
}

PayerFillText payerFillText(const PayerDetails &p)
{
    return {p.FIOplt.toText(), p.Adres.toText(), p.INN.toText(), p.numer.toText(), p.bik.toText(), p.KPP.toText(),
        p.bank_name.toText(), p.ks.toText(), p.UIN.toText(), p.kind.toText()};
}
