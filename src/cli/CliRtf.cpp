#include "cli/CliCommands.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

QString cliRtfUsage()
{
    return QStringLiteral("rtf text ФАЙЛ\n"
                          "    текст документа RTF: абзац в строке, ячейки таблицы через табуляцию,\n"
                          "    строка таблицы в строке\n"
                          "rtf pdf ФАЙЛ ВЫХОД.pdf\n"
                          "    документ RTF в PDF, страница в страницу, как его печатает программа");
}

int cliRtfRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const bool text = args.size() == 2 && args[0] == QLatin1String("text");
    const bool pdf = args.size() == 3 && args[0] == QLatin1String("pdf");
    if (!text && !pdf) {
        err << "Использование: veldora-cli rtf text ФАЙЛ | veldora-cli rtf pdf ФАЙЛ ВЫХОД.pdf\n";
        return 2;
    }
    RichDocument document;
    // The text alone needs no face: the font database is not even opened.
    document.load(RtfReader::readFile(args[1], text ? RtfFaces::AsWritten : RtfFaces::Available));
    if (text)
        out << document.plainText();
    else
        document.exportPdf(args[2]);
    return 0;
}

bool cliRtfNeedsFonts(const QStringList &args)
{
    return args.value(0) != QLatin1String("text");
}
