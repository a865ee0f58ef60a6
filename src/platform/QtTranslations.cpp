#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <utility>

namespace {
// Texts that Qt's Russian catalogue does not hold: the «Тип» column of the file dialogs names
// folders and drives in a context the catalogue of this Qt version does not know yet, so it
// read "Folder" beside every folder.
class MissingTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const std::array<std::pair<const char *, const char *>, 6> fileTypes = {{
            {"Folder", "Папка"},
            {"File Folder", "Папка с файлами"},
            {"Drive", "Диск"},
            {"Shortcut", "Ярлык"},
            {"Alias", "Псевдоним"},
            {"Unknown", "Неизвестно"},
        }};
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const auto &[english, russian] : fileTypes) {
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(russian);
        }
        return {};
    }
};
} // namespace

QStringList QtTranslations::catalogues()
{
    // qtbase holds the texts of the widgets, the print support and the core's messages; the
    // umbrella catalogue "qt" would also want those of modules the program does not use.
    return {QStringLiteral("qtbase")};
}

QStringList QtTranslations::folders(const QString &programFolder)
{
    QStringList result;
    if (!programFolder.isEmpty())
        result.append(QDir(programFolder).filePath(QStringLiteral("translations")));
    result.append(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return result;
}

int QtTranslations::install(const QString &programFolder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return 0;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    int installed = 0;
    for (const QString &catalogue : catalogues()) {
        for (const QString &folder : folders(programFolder)) {
            auto *translator = new QTranslator(app);
            if (translator->load(russian, catalogue, QStringLiteral("_"), folder)
                && QCoreApplication::installTranslator(translator)) {
                ++installed;
                break;
            }
            delete translator;
        }
    }
    QCoreApplication::installTranslator(new MissingTexts(app));
    return installed;
}

QString QtTranslations::systemMessage(const QString &reason)
{
    static const std::array<std::pair<const char *, const char *>, 14> known = {{
        {"No such file or directory", "нет такого файла или папки"},
        {"Permission denied", "нет доступа"},
        {"Too many open files", "открыто слишком много файлов"},
        {"No space left on device", "на диске нет места"},
        {"Is a directory", "это папка, а не файл"},
        {"Not a directory", "часть пути не является папкой"},
        {"Read-only file system", "диск доступен только для чтения"},
        {"File exists", "файл уже существует"},
        {"Disk quota exceeded", "превышена дисковая квота"},
        {"Input/output error", "ошибка ввода-вывода"},
        {"File name too long", "слишком длинное имя файла"},
        {"File too large", "файл слишком велик"},
        {"Operation not permitted", "операция не разрешена"},
        {"Unknown error", "неизвестная ошибка"},
    }};
    const QString trimmed = reason.trimmed();
    for (const auto &[english, russian] : known) {
        if (trimmed.compare(QLatin1String(english), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(russian);
    }
    return reason;
}
