#include "details/PayerDetails.h"

namespace {
using Field = DetailsField<PayerDetails>;

Field text(const char *name, const char *row, const QString &caption, const char *column, const char *missing,
    DetailsValue PayerDetails::*member)
{
    return {QLatin1String(name), QLatin1String(row), caption, QLatin1String(column),
        DetailsValue::text(QLatin1String(missing)), false, member};
}
} // namespace

const QList<DetailsField<PayerDetails>> &PayerDetails::fields()
{
    using P = PayerDetails;
    static const QList<Field> list = {
        text("name_court", "EDIT1", QStringLiteral("Наименование"), "RCV_type", "", &P::name_court),
        text("FIOplt", "EDIT2", QStringLiteral("Плательщик (Ф.И.О)"), "RCV_name", "", &P::FIOplt),
        text("Adres", "EDIT3", QStringLiteral("Адрес плательщика"), "RCV_PLAddress", "", &P::Adres),
        text("bank_name", "EDIT4", QStringLiteral("Номер банка плательщика"), "RCV_PLNumBank", "", &P::bank_name),
        text("numer", "EDIT5", QStringLiteral("Номер лицевого счета"), "RCV_NumSchet", "0", &P::numer),
        text("bik", "EDIT6", QStringLiteral("БИК банка плательщика"), "RCV_BIK", "0", &P::bik),
        text("INN", "EDIT7", QStringLiteral("ИНН плательщика"), "RCV_INN", "0", &P::INN),
        text("KPP", "EDIT8", QStringLiteral("КПП плательщика"), "RCV_KPP", "0", &P::KPP),
        {QLatin1String("date_actual"), QLatin1String("DateTimePicker1"), QStringLiteral("Дата актуальности информации"),
            QLatin1String("RCV_DATE_Actuals"), DetailsValue::date(0.0), true, &P::date_actual},
        text("autor", "EDIT12", QStringLiteral("Автор информации"), "RCV_Autor", "", &P::autor),
        // The directory keeps these in columns that only recipients used so far: a payer's row
        // had them empty, and a recipient's row never reads a payer's field.
        text("ks", "EDIT9", QStringLiteral("Корр. счет банка плательщика"), "RCV_PORorSchet", "", &P::ks),
        text("UIN", "EDIT10", QStringLiteral("УИН (плательщику без ИНН)"), "RCV_POCodeBK", "", &P::UIN),
        text("kind", "cbKind", QStringLiteral("Вид плательщика"), "RCV_POInstanse", "", &P::kind),
    };
    return list;
}

const DetailsField<PayerDetails> *PayerDetails::field(QStringView name)
{
    for (const Field &f : fields()) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

PayerDetails PayerDetails::initial()
{
    PayerDetails record;
    for (const Field &f : fields())
        f.of(record) = f.isDate ? DetailsValue::date(0.0) : DetailsValue::text(QStringLiteral("    "));
    record.name_court = DetailsValue::noValue();
    return record;
}

PayerDetails PayerDetails::cleared(const QDate &today)
{
    PayerDetails record;
    for (const Field &f : fields())
        f.of(record) = f.isDate ? DetailsValue::date(today) : DetailsValue::text(QString());
    return record;
}
