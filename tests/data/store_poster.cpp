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

namespace {
bool post(DataSet &list, const char *what, const QString &name, QTextStream &out)
{
    try {
        list.post();
        out << "POSTED " << what << ' ' << name << '\n';
        return true;
    } catch (const VeldoraError &error) {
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
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(args.at(4).toInt()));
        DataSet list(store, QStringLiteral("ADODataSet4"));
        list.setCommandText(TDM::recipientsCommand());
        list.open();
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            const QString name = args.at(2) + QLatin1Char('-') + QString::number(i);
            list.insert();
            list.setString(QStringLiteral("RCV_name"), name);
            list.setString(QStringLiteral("RCV_Autor"), QStringLiteral("0"));
            if (!post(list, "insert", name, out))
                continue;
            list.edit();
            list.setString(QStringLiteral("RCV_Autor"), QStringLiteral("1"));
            post(list, "edit", name, out);
            out.flush();
        }
    } catch (const VeldoraError &error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    return 0;
}
