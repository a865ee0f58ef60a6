#include "details/RecipientDetails.h"

namespace {
using Field = DetailsField<RecipientDetails>;

Field text(const char *name, const char *row, const QString &caption, const char *column, const char *missing,
    DetailsValue RecipientDetails::*member)
{
    return {QLatin1String(name), QLatin1String(row), caption, QLatin1String(column),
        DetailsValue::text(QLatin1String(missing)), false, member};
}
} // namespace

const QList<DetailsField<RecipientDetails>> &RecipientDetails::fields()
{
    using R = RecipientDetails;
    static const QList<Field> list = {
        text("type", "edType", QStringLiteral("Тип реквизитов"), "RCV_type", "", &R::type),
        text("name_court", "edName_court", QStringLiteral("Наименование органа"), "RCV_name", "", &R::name_court),
        text("instant", "cbInstant", QStringLiteral("Инстанция"), "RCV_POInstanse", "", &R::instant),
        text("dest", "edDest", QStringLiteral("Наименование получателя"), "RCV_POname", "", &R::dest),
        text("bank_name", "edBank_name", QStringLiteral("Наименование банка получателя"), "RCV_POBankName", "",
            &R::bank_name),
        text("numer", "edNumer", QStringLiteral("Казначейский счёт"), "RCV_NumSchet", "0", &R::numer),
        text("bik", "edBik", QStringLiteral("БИК банка получателя"), "RCV_BIK", "0", &R::bik),
        text("destINN", "edDestINN", QStringLiteral("ИНН получателя"), "RCV_INN", "0", &R::destINN),
        text("destKPP", "edDestKPP", QStringLiteral("КПП получателя"), "RCV_KPP", "0", &R::destKPP),
        text("kbk", "edKBK", QStringLiteral("Код бюджетной классификации"), "RCV_POCodeBK", "0", &R::kbk),
        text("OKATO", "edOKATO", QStringLiteral("ОКТМО"), "RCV_PO_OKATO", "0", &R::OKATO),
        text("purpose", "edPurpose", QStringLiteral("Пример назначения платежа"), "RCV_POPrimer", "", &R::purpose),
        text("ks", "edKs", QStringLiteral("Единый казначейский счёт (ЕКС)"), "RCV_PORorSchet", "0", &R::ks),
        text("autor", "edAutor", QStringLiteral("Автор информации"), "RCV_Autor", "", &R::autor),
        {QLatin1String("date_actual"), QLatin1String("edDate_actual"), QStringLiteral("Дата актуальности информации"),
            QLatin1String("RCV_DATE_Actuals"), DetailsValue::date(0.0), true, &R::date_actual},
    };
    return list;
}

const DetailsField<RecipientDetails> *RecipientDetails::field(QStringView name)
{
    for (const Field &f : fields()) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

RecipientDetails RecipientDetails::initial()
{
    RecipientDetails record;
    for (const Field &f : fields())
        f.of(record) = f.isDate ? DetailsValue::date(0.0) : DetailsValue::text(QStringLiteral("    "));
    return record;
}

RecipientDetails RecipientDetails::cleared(const QDate &today)
{
    RecipientDetails record;
    for (const Field &f : fields())
        f.of(record) = f.isDate ? DetailsValue::date(today) : DetailsValue::text(QString());
    return record;
}
