// A copy of the program posting to a shared store, for tst_twocopies: N times, inserts a
// recipient named TAG-i and then edits it, through the program's own data set. Every post is
// reported on stdout as "POSTED insert|edit TAG-i" or "REFUSED insert|edit TAG-i: message".
//   store_poster STORE TAG N BUSY_TIMEOUT_MS
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "platform/VeldoraError.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {
// Starts, fills and posts one change; a store busy at any step is a refused post, reported.
bool post(DataSet &list, const char *what, const QString &name, const std::function<void()> &change, QTextStream &out)
{
    try {
        change();
        list.post();
        out << "POSTED " << what << ' ' << name << '\n';
        return true;
    } catch (const VeldoraError &error) {
        if (list.state() != DataSet::State::Browse)
            list.cancel();
        out << "REFUSED " << what << ' ' << name << ": " << error.message() << '\n';
        return false;
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    QTextStream out(stdout);
    try {
        // Connect with the program's own patience, then post with a short one, so that some
        // posts meet the other copy's write and are refused.
        StoreConnection store;
        store.open(args.at(1));
        DataSet list(store, QStringLiteral("ADODataSet4"));
        list.setCommandText(TDM::recipientsCommand());
        list.open();
        // (A server orders the writes itself and keeps no such wait.)
        if (!store.isServer())
            QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(args.at(4).toInt()));
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            const QString name = args.at(2) + QLatin1Char('-') + QString::number(i);
            const bool inserted = post(
                list, "insert", name,
                [&] {
                    list.insert();
                    list.setString(QStringLiteral("RCV_name"), name);
                    list.setString(QStringLiteral("RCV_Autor"), QStringLiteral("0"));
                },
                out);
            if (inserted) {
                post(
                    list, "edit", name,
                    [&] {
                        list.edit();
                        list.setString(QStringLiteral("RCV_Autor"), QStringLiteral("1"));
                    },
                    out);
            }
            out.flush();
        }
    } catch (const VeldoraError &error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    return 0;
}
