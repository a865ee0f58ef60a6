#include "platform/PrintService.h"

#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using Entry = PrintService *(*)(int version);

QString unavailable(const char *reason, const QString &path, const QString &detail = QString())
{
    return QCoreApplication::translate("PrintService", "Печать недоступна: %1. Переустановите программу.")
        .arg(QCoreApplication::translate("PrintService", reason).arg(QDir::toNativeSeparators(path), detail));
}

PrintService *load()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(VeldoraIdentity::printModuleFileName());
    if (!QFileInfo::exists(path))
        throw VeldoraError(unavailable(QT_TRANSLATE_NOOP("PrintService", "нет модуля печати %1"), path));
    // Loaded for the rest of the run (QLibrary's destructor leaves it so): the printers and
    // dialogs it makes are its code.
    static QLibrary library;
    library.setFileName(path);
    if (!library.load()) {
        throw VeldoraError(unavailable(
            QT_TRANSLATE_NOOP("PrintService", "модуль печати %1 не загружается (%2)"), path, library.errorString()));
    }
    const auto entry = reinterpret_cast<Entry>(library.resolve("veldoraPrintService"));
    PrintService *service = entry ? entry(PrintService::InterfaceVersion) : nullptr;
    if (!service)
        throw VeldoraError(
            unavailable(QT_TRANSLATE_NOOP("PrintService", "модуль печати %1 не от этой версии программы"), path));
    return service;
}

} // namespace

void PrintService::PrinterDeleter::operator()(QPrinter *printer) const
{
    // Made by the module, so deleted by it.
    if (printer)
        instance().deletePrinter(printer);
}

PrintService &PrintService::instance()
{
    static PrintService *service = nullptr;
    if (!service)
        service = load();
    return *service;
}
