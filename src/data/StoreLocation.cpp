#include "data/StoreLocation.h"

#include "platform/VeldoraError.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

const QString Form = QStringLiteral("postgresql://[пользователь@]сервер[:порт]/база");

QString decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString encoded(const QString &part)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(part));
}

// Where a password written into the address lies: from after the colon that follows the user
// name up to the last "@" of the address (a password may hold "@", "/" or ":" itself). Empty
// when the address holds none.
std::pair<qsizetype, qsizetype> passwordSpan(const QString &text)
{
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return {0, 0};
    const qsizetype start = schemeEnd + 3;
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at < start)
        return {0, 0};
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at)
        return {0, 0};
    return {colon + 1, at - colon - 1};
}

[[noreturn]] void refuse(const QString &text, const QString &why)
{
    // No part of a password written into the address is repeated on the screen.
    QString shown = text;
    if (const auto [from, length] = passwordSpan(text); from > 0)
        shown.replace(from, length, QStringLiteral("***"));
    throw VeldoraError(
        QStringLiteral("Неверный адрес базы данных «%1»: %2. Нужен вид %3 или путь к файлу").arg(shown, why, Form));
}

} // namespace

bool StoreLocation::looksLikeUrl(const QString &text)
{
    // A scheme of two or more characters, a letter first, then "://". Checked by hand: the
    // program asks at every start, before the main window shows.
    const QString trimmed = text.trimmed();
    const qsizetype end = trimmed.indexOf(QLatin1String("://"));
    if (end < 2)
        return false;
    auto letter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    auto schemeChar = [&letter](QChar c) {
        return letter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
    const QStringView scheme = QStringView(trimmed).first(end);
    return letter(scheme.front()) && std::all_of(scheme.begin() + 1, scheme.end(), schemeChar);
}

StoreLocation StoreLocation::parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        throw VeldoraError(QStringLiteral("Не указано, где лежит база данных"));
    StoreLocation location;
    if (!looksLikeUrl(text)) {
        location.filePath = input;
        return location;
    }
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    const QString scheme = text.left(schemeEnd).toLower();
    if (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))
        refuse(text, QStringLiteral("неизвестный вид адреса «%1»").arg(scheme));
    location.engine = Engine::PostgreSQL;

    if (passwordSpan(text).first > 0)
        refuse(
            text, QStringLiteral("пароль в адресе не хранится; укажите его в ~/.pgpass или в переменной PGPASSWORD"));
    QString rest = text.mid(schemeEnd + 3);
    if (rest.contains(QLatin1Char('?')) || rest.contains(QLatin1Char('#')))
        refuse(text, QStringLiteral("параметры после «?» не поддерживаются; задайте их в файле службы libpq"));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        refuse(text, QStringLiteral("не указана база на сервере"));
    QString authority = rest.left(slash);
    const QString database = rest.mid(slash + 1);
    if (database.isEmpty() || database.contains(QLatin1Char('/')))
        refuse(text, QStringLiteral("не указана база на сервере"));
    location.database = decoded(database);

    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString user = authority.left(at);
        if (user.contains(QLatin1Char(':')))
            refuse(text,
                QStringLiteral("пароль в адресе не хранится; укажите его в ~/.pgpass или в переменной PGPASSWORD"));
        location.user = decoded(user);
        if (location.user.isEmpty())
            refuse(text, QStringLiteral("пустое имя пользователя"));
        authority = authority.mid(at + 1);
    }
    QString host = authority;
    // A port follows the last colon, unless the colon belongs to an IPv6 address in brackets.
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && authority.indexOf(QLatin1Char(']'), colon) < 0) {
        bool ok = false;
        const int port = authority.mid(colon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            refuse(text, QStringLiteral("неверный порт «%1»").arg(authority.mid(colon + 1)));
        location.port = port;
        host = authority.left(colon);
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    location.host = decoded(host);
    return location;
}

QString StoreLocation::text() const
{
    if (!isServer())
        return QDir::toNativeSeparators(filePath);
    QString url = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        url += encoded(user) + QLatin1Char('@');
    // An IPv6 address keeps its colons inside brackets.
    url += host.contains(QLatin1Char(':'))
        ? QLatin1Char('[') + QString::fromUtf8(QUrl::toPercentEncoding(host, ":")) + QLatin1Char(']')
        : encoded(host);
    if (port > 0)
        url += QLatin1Char(':') + QString::number(port);
    return url + QLatin1Char('/') + encoded(database);
}
