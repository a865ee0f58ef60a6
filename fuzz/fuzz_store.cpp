// The store as outside input: a LIKE pattern typed by the user, and a store file that may
// hold anything. Neither may crash, hang or run away with memory.
//
// The first byte picks the reader: even, the LIKE matcher on "pattern\ntext"; odd, the rest
// is written to a file that is opened as a store and read whole through the data sets.

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "platform/UnicodeLike.h"
#include "platform/VeldoraError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void fuzzLike(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString pattern = cut < 0 ? text : text.left(cut);
    const QString subject = cut < 0 ? QString() : text.mid(cut + 1);
    UnicodeLike::match(pattern, subject, QLatin1Char('!'));
    UnicodeLike::match(pattern, subject);
}

void fuzzStoreFile(const QByteArray &input)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(input);
    file.close();

    TDM dm;
    try {
        dm.openStore(path);
        for (DataSet *ds : {dm.adsMain, dm.ADODataSet1, dm.ADODataSet2, dm.ADODataSet3, dm.ADODataSet4}) {
            for (int row = 0; row < ds->recordCount(); ++row) {
                ds->moveTo(row);
                for (const QString &field : ds->fieldNames()) {
                    try {
                        ds->asString(field);
                        ds->asFloat(field);
                        ds->asDateTime(field);
                    } catch (const VeldoraError &) {
                        // A value that does not read as its column's kind is reported.
                    }
                }
            }
        }
    } catch (const VeldoraError &) {
        // A file that is no store is refused with a message.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_store";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0)
        fuzzLike(input);
    else
        fuzzStoreFile(input);
    return 0;
}
