#include "batch/SheetTable.h"

#include "batch/CsvReader.h"
#include "batch/XlsxFile.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>

namespace {
// A claims sheet is some megabytes at most; a larger file is not read into memory.
constexpr qint64 MaxSheetBytes = 512LL * 1024 * 1024;
} // namespace

SheetTable readSheetFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(QStringLiteral("Не удалось открыть файл «%1»: %2").arg(shown, file.errorString()));
    if (file.size() > MaxSheetBytes)
        throw VeldoraError(QStringLiteral("Файл «%1» слишком велик для таблицы заявлений.").arg(shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VeldoraError(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(shown, file.errorString()));
    try {
        if (bytes.startsWith("PK\x03\x04"))
            return XlsxFile::read(bytes);
        if (bytes.startsWith("\xD0\xCF\x11\xE0"))
            throw VeldoraError(
                QStringLiteral("Это книга Excel старого формата (.xls). Сохраните её как .xlsx или .csv."));
        return CsvReader::parse(bytes);
    } catch (const VeldoraError &error) {
        throw VeldoraError(QStringLiteral("%1: %2").arg(shown, error.message()));
    }
}
