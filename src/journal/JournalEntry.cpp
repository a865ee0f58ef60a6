#include "journal/JournalEntry.h"

#include <QDir>
#include <QtGlobal>

const QStringList &JournalEntry::statuses()
{
    static const QStringList list{QStringLiteral("подготовлен"), QStringLiteral("оплачен"),
        QStringLiteral("приложен к делу"), QStringLiteral("к возврату"), QStringLiteral("возвращен"),
        QStringLiteral("зачтен")};
    return list;
}

QString JournalEntry::wayName(Way way)
{
    switch (way) {
    case Way::Print:
        return QStringLiteral("печать");
    case Way::Pdf:
        return QStringLiteral("PDF");
    case Way::Bank:
        return QStringLiteral("выгрузка в банк");
    case Way::Batch:
        return QStringLiteral("пакет");
    }
    return {};
}

QString JournalEntry::sourceName(AmountSource source)
{
    switch (source) {
    case AmountSource::None:
        return QStringLiteral("без суммы");
    case AmountSource::Typed:
        return QStringLiteral("введена вручную");
    case AmountSource::Calculation:
        return QStringLiteral("расчет госпошлины");
    case AmountSource::Catalogue:
        return QStringLiteral("список госпошлины");
    case AmountSource::Batch:
        return QStringLiteral("расчет в пакете");
    }
    return {};
}

QString JournalEntry::kindName(int kind)
{
    switch (kind) {
    case ReceiptKind:
        return QStringLiteral("Квитанция");
    case PaymentOrderKind:
        return QStringLiteral("Платежное поручение");
    case 2:
        return QStringLiteral("Расчет госпошлины");
    default:
        return QStringLiteral("Документ");
    }
}

QString JournalEntry::wayKey(Way way)
{
    switch (way) {
    case Way::Print:
        return QStringLiteral("print");
    case Way::Pdf:
        return QStringLiteral("pdf");
    case Way::Bank:
        return QStringLiteral("bank");
    case Way::Batch:
        return QStringLiteral("batch");
    }
    return {};
}

JournalEntry::Way JournalEntry::wayOf(const QString &key)
{
    for (Way way : {Way::Print, Way::Pdf, Way::Bank, Way::Batch})
        if (wayKey(way) == key)
            return way;
    return Way::Print;
}

QString JournalEntry::sourceKey(AmountSource source)
{
    switch (source) {
    case AmountSource::None:
        return QStringLiteral("none");
    case AmountSource::Typed:
        return QStringLiteral("typed");
    case AmountSource::Calculation:
        return QStringLiteral("calculation");
    case AmountSource::Catalogue:
        return QStringLiteral("catalogue");
    case AmountSource::Batch:
        return QStringLiteral("batch");
    }
    return {};
}

JournalEntry::AmountSource JournalEntry::sourceOf(const QString &key)
{
    for (AmountSource source : {AmountSource::None, AmountSource::Typed, AmountSource::Calculation,
             AmountSource::Catalogue, AmountSource::Batch})
        if (sourceKey(source) == key)
            return source;
    return AmountSource::None;
}

QString JournalEntry::systemUser()
{
    for (const char *name : {"USERNAME", "USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    // Without the usual variables (a service, a bare shell): the home folder's name.
    const QString home = QDir::home().dirName();
    return home.isEmpty() ? QStringLiteral("?") : home;
}
