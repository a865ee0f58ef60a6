#include "tests/support/PgTestServer.h"

#include "data/StoreLocation.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace PgTestServer {

namespace {

QAtomicInt counter;

} // namespace

bool wanted()
{
    return qEnvironmentVariable("VELDORA_TEST_ENGINE") == QLatin1String("postgresql");
}

QString adminLocation()
{
    const QString info = qEnvironmentVariable("VELDORA_TEST_PG");
    if (info.isEmpty())
        throw std::runtime_error("VELDORA_TEST_PG is not set: run the test through ctest, which starts the server");
    QFile file(info);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("no test server: %1 is missing (did pg_server_start fail?)").arg(info).toStdString());
    const QString location = QString::fromUtf8(file.readAll()).trimmed();
    if (!location.startsWith(QLatin1String("postgresql://")))
        throw std::runtime_error(QStringLiteral("no test server location in %1").arg(info).toStdString());
    return location;
}

void adminExec(const QString &sql)
{
    const StoreLocation who = StoreLocation::parse(adminLocation());
    const QString name = QStringLiteral("pgtest-admin-%1").arg(counter.fetchAndAddRelaxed(1));
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(who.host);
        db.setUserName(who.user);
        if (who.port > 0)
            db.setPort(who.port);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                failure = query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(sql, failure).toStdString());
}

QString freshDatabase(const QString &tag)
{
    QString name = QStringLiteral("t%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(counter.fetchAndAddRelaxed(1))
                       .arg(tag.isEmpty() ? QStringLiteral("store") : tag);
    name = name.toLower();
    adminExec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    StoreLocation location = StoreLocation::parse(adminLocation());
    location.database = name;
    return location.text();
}

} // namespace PgTestServer
