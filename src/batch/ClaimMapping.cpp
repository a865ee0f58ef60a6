#include "batch/ClaimMapping.h"

#include "platform/VeldoraError.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

struct FieldNames {
    ClaimField field;
    const char *key;
    const char *caption;
    // Header names that mean the field, already normalised.
    std::initializer_list<const char *> names;
};

const FieldNames fieldNames[] = {
    {ClaimField::Number, "number", "№", {"№", "№пп", "пп", "номер", "номерпп", "нпп"}},
    {ClaimField::Court, "court", "Суд", {"суд", "наименованиесуда", "судназвание", "судебныйучасток"}},
    {ClaimField::CourtCode, "court_code", "Код суда", {"кодсуда", "судкод"}},
    {ClaimField::RecipientFile, "recipient_file", "Файл реквизитов суда",
        {"файлреквизитов", "файлреквизитовсуда", "реквизитысуда", "файлсуда"}},
    {ClaimField::Recipient, "recipient", "Получатель", {"получатель", "наименованиеполучателя", "получательплатежа"}},
    {ClaimField::RecipientInn, "recipient_inn", "ИНН получателя", {"иннполучателя"}},
    {ClaimField::RecipientKpp, "recipient_kpp", "КПП получателя", {"кппполучателя"}},
    {ClaimField::RecipientAccount, "recipient_account", "Счет получателя",
        {"счетполучателя", "номерсчетаполучателя", "казначейскийсчет"}},
    {ClaimField::RecipientBank, "recipient_bank", "Банк получателя", {"банкполучателя", "наименованиебанкаполучателя"}},
    {ClaimField::RecipientBik, "recipient_bik", "БИК получателя", {"бикполучателя", "бикбанкаполучателя"}},
    {ClaimField::RecipientCorrAccount, "recipient_ks", "Корр. счет получателя",
        {"корсчет", "коррсчет", "кс", "корреспондентскийсчет", "единыйказначейскийсчет", "екс"}},
    {ClaimField::Kbk, "kbk", "КБК", {"кбк", "кодбюджетнойклассификации"}},
    {ClaimField::Oktmo, "oktmo", "ОКТМО", {"октмо", "окато"}},
    {ClaimField::Purpose, "purpose", "Назначение платежа", {"назначение", "назначениеплатежа"}},
    {ClaimField::Payer, "payer", "Плательщик",
        {"плательщик", "фио", "фиоплательщика", "наименованиеплательщика", "плательщикфио", "истец", "заявитель",
            "взыскатель"}},
    {ClaimField::PayerAddress, "address", "Адрес", {"адрес", "адресплательщика"}},
    {ClaimField::PayerInn, "inn", "ИНН", {"инн", "иннплательщика"}},
    {ClaimField::PayerKpp, "kpp", "КПП", {"кпп", "кппплательщика"}},
    {ClaimField::PayerAccount, "account", "Счет плательщика",
        {"счет", "счетплательщика", "лицевойсчет", "расчетныйсчет", "номерсчета", "номерлицевогосчета"}},
    {ClaimField::PayerBank, "bank", "Банк плательщика", {"банк", "банкплательщика"}},
    {ClaimField::PayerBik, "bik", "БИК плательщика", {"бик", "бикплательщика", "бикбанка", "бикбанкаплательщика"}},
    {ClaimField::Price, "price", "Цена иска",
        {"ценаиска", "суммаиска", "цена", "суммадолга", "суммазадолженности", "суммаковзысканию", "сумматребований",
            "ценаискаруб", "суммаискаруб"}},
    {ClaimField::CourtKind, "court_kind", "Вид суда", {"видсуда", "типсуда"}},
    {ClaimField::Instance, "instance", "Инстанция", {"инстанция"}},
    {ClaimField::PayerKind, "payer_kind", "Вид плательщика", {"видплательщика", "типплательщика"}},
    {ClaimField::ClaimKind, "claim_kind", "Вид заявления",
        {"видзаявления", "заявление", "видтребования", "судебныйприказ", "приказ"}},
    {ClaimField::Ticks, "ticks", "Особые случаи", {"особыеслучаи", "условия", "льгота"}},
    {ClaimField::CaseNumber, "case", "Дело",
        {"дело", "номердела", "№дела", "делономер", "номерзаявления", "ссылка", "номерссылки"}},
    {ClaimField::DocumentKind, "kind", "Вид документа", {"виддокумента", "документ", "типдокумента"}},
    {ClaimField::PaymentDate, "date", "Дата платежа", {"датаплатежа", "дата", "датаоплаты"}},
};
static_assert(std::size(fieldNames) == ClaimFieldCount);

const FieldNames &namesOf(ClaimField field)
{
    return fieldNames[std::size_t(field)];
}

} // namespace

namespace ClaimFields {

QString key(ClaimField field)
{
    return QLatin1String(namesOf(field).key);
}

QString caption(ClaimField field)
{
    return QString::fromUtf8(namesOf(field).caption);
}

std::optional<ClaimField> byKey(const QString &keyOrCaption)
{
    const QString wanted = keyOrCaption.trimmed();
    for (const FieldNames &names : fieldNames) {
        if (wanted.compare(QLatin1String(names.key), Qt::CaseInsensitive) == 0
            || ClaimMapping::normalised(wanted) == ClaimMapping::normalised(QString::fromUtf8(names.caption)))
            return names.field;
    }
    return std::nullopt;
}

} // namespace ClaimFields

QString ClaimMapping::normalised(const QString &name)
{
    QString result;
    for (const QChar c : name.toLower()) {
        if (c == u'ё')
            result.append(u'е');
        else if (c.isLetterOrNumber() || c == u'№')
            result.append(c);
    }
    return result;
}

ClaimMapping ClaimMapping::recognise(const QStringList &header)
{
    ClaimMapping mapping;
    for (qsizetype column = 0; column < header.size(); ++column) {
        const QString name = normalised(header.at(column));
        if (name.isEmpty())
            continue;
        for (const FieldNames &names : fieldNames) {
            if (mapping.column(names.field) >= 0)
                continue;
            for (const char *known : names.names) {
                if (name == QString::fromUtf8(known)) {
                    mapping.setColumn(names.field, int(column));
                    break;
                }
            }
        }
    }
    return mapping;
}

ClaimMapping ClaimMapping::applyMap(const QString &map, const QStringList &header, ClaimMapping base)
{
    static const QRegularExpression separators(QStringLiteral("[;\\n\\r]"));
    for (const QString &entry : map.split(separators, Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw VeldoraError(
                QStringLiteral("Соответствие «%1»: нужна запись вида поле=Заголовок.").arg(entry.trimmed()));
        const QString fieldName = entry.left(equals).trimmed();
        const QString headerName = entry.mid(equals + 1).trimmed();
        const std::optional<ClaimField> field = ClaimFields::byKey(fieldName);
        if (!field)
            throw VeldoraError(QStringLiteral("Соответствие «%1»: нет поля «%2».").arg(entry.trimmed(), fieldName));
        if (headerName.isEmpty()) {
            base.setColumn(*field, -1);
            continue;
        }
        qsizetype column = header.indexOf(headerName);
        if (column < 0) {
            const QString wanted = normalised(headerName);
            for (column = 0; column < header.size() && normalised(header.at(column)) != wanted; ++column) {
            }
        }
        if (column >= header.size())
            throw VeldoraError(
                QStringLiteral("Соответствие «%1»: в таблице нет столбца «%2».").arg(entry.trimmed(), headerName));
        base.setColumn(*field, int(column));
    }
    return base;
}

QString ClaimMapping::toMap(const QStringList &header) const
{
    QStringList entries;
    for (int f = 0; f < ClaimFieldCount; ++f) {
        const int c = m_columns[std::size_t(f)];
        entries.append(ClaimFields::key(ClaimField(f)) + QLatin1Char('=')
            + (c >= 0 && c < header.size() ? header.at(c) : QString()));
    }
    return entries.join(QLatin1Char('\n'));
}

QString ClaimMapping::headerSetKey(const QStringList &header)
{
    QStringList names;
    for (const QString &name : header)
        names.append(normalised(name));
    return QString::fromLatin1(
        QCryptographicHash::hash(names.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
}
