#include "platform/PrintService.h"

#include "platform/VeldoraError.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

using Entry = PrintService *(*)(int version);

PrintService *load()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libveldora-print.so"));
    // Loaded for the rest of the run (QLibrary's destructor leaves it so): the printers and
    // dialogs it makes are its code.
    static QLibrary library;
    library.setFileName(path);
    const auto entry = reinterpret_cast<Entry>(library.resolve("veldoraPrintService"));
    PrintService *service = entry ? entry(PrintService::InterfaceVersion) : nullptr;
    if (!service) {
        const QString reason = library.isLoaded() ? QStringLiteral("не той версии") : library.errorString();
        throw VeldoraError(QCoreApplication::translate("PrintService",
            "Печать недоступна: модуль печати %1 (%2). "
            "Переустановите программу.")
                               .arg(QDir::toNativeSeparators(path), reason));
    }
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
