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

void applyFillText(RecipientDetails &r, const RecipientFillText &t)
{
    const auto text = [](const QString &value) { return DetailsValue::text(value); };
    r.name_court = text(t.name_court);
    r.instant = text(t.instant);
    r.dest = text(t.dest);
    r.bank_name = text(t.bank_name);
    r.numer = text(t.numer);
    r.ks = text(t.ks);
    r.bik = text(t.bik);
    r.destINN = text(t.destINN);
    r.destKPP = text(t.destKPP);
    r.kbk = text(t.kbk);
    r.OKATO = text(t.OKATO);
    r.purpose = text(t.purpose);
    r.autor = text(t.autor);
    if (const std::optional<QDate> day = DetailsValue::parseDate(t.date_actual))
        r.date_actual = DetailsValue::date(*day);
}

void applyFillText(PayerDetails &p, const PayerFillText &t)
{
    const auto text = [](const QString &value) { return DetailsValue::text(value); };
    p.FIOplt = text(t.FIOplt);
    p.Adres = text(t.Adres);
    p.INN = text(t.INN);
    p.numer = text(t.numer);
    p.bik = text(t.bik);
    p.KPP = text(t.KPP);
    p.bank_name = text(t.bank_name);
    p.ks = text(t.ks);
    p.UIN = text(t.UIN);
    p.kind = text(t.kind);
}
