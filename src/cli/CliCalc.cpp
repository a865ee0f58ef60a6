#include "calc/PluginGate.h"
#include "calc/uGSPEnginee.h"
#include "cli/CliCommands.h"
#include "platform/Currency.h"
#include "platform/Money.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QLocale>

#include <optional>

namespace {

const char Usage[] = "Использование: veldora-cli calc [--dir ПАПКА] --country СТРАНА --version N [--sud I]\n"
                     "    [--instance I] [--face I] [--sum СУММА] [--mrot СУММА] [--opt I,J,...] [--no-text]\n"
                     "    [--options]\n";

// "1234.56", "1 234,56": the amount in rubles.
std::optional<Currency> parseAmount(const QString &text)
{
    return Money::parse(text);
}

std::optional<int> parsePosition(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString amountText(Currency value)
{
    return Money::plainText(value);
}

void printGroup(QTextStream &out, const char *name, bool enabled, const QString &caption, const QStringList &entries)
{
    out << name << ": " << (enabled ? "показывается" : "скрыто") << ", «" << caption << "»\n";
    for (int i = 0; i < entries.size(); ++i)
        out << "  " << i << ": " << entries.at(i) << '\n';
}

void printOptions(QTextStream &out, const GSPParamOption &o)
{
    printGroup(out, "Суд (--sud)", o.SudEnable, o.SudCaption, o.SudParams);
    printGroup(out, "Инстанция (--instance)", o.InstanceEnable, o.InstanceCaption, o.InstanceParams);
    printGroup(out, "Плательщик (--face)", o.FaceEnable, o.FaceCaption, o.FaceParams);
    out << "МРОТ (--mrot): " << (o.MROTEnable ? "показывается" : "скрыто") << ", «" << o.MROTCaption
        << "», по умолчанию " << amountText(o.MROTDefValue) << '\n';
    printGroup(out, "Прочие условия (--opt)", o.OtherOptionsEnable, o.OtherOptionsCaption, o.OtherOptionsParams);
}

int runCalc(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder = VeldoraIdentity::pluginFolder();
    QString country;
    std::optional<int> version;
    GSPCalculationData data;
    data.CalcString = true;
    data.CalcValue = true;
    std::optional<Currency> mrot;
    QList<int> ticked;
    bool showOptions = false;

    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--no-text")) {
            data.CalcString = false;
            continue;
        }
        if (arg == QLatin1String("--options")) {
            showOptions = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "Нет значения для " << arg << '\n' << Usage;
            return 2;
        }
        const QString value = args.at(++i);
        if (arg == QLatin1String("--dir")) {
            folder = value;
        } else if (arg == QLatin1String("--country")) {
            country = value;
        } else if (arg == QLatin1String("--sum") || arg == QLatin1String("--mrot")) {
            const std::optional<Currency> amount = parseAmount(value);
            if (!amount) {
                err << "Не сумма: " << value << '\n';
                return 2;
            }
            (arg == QLatin1String("--sum") ? data.Sum : mrot.emplace()) = *amount;
        } else if (arg == QLatin1String("--opt")) {
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const std::optional<int> position = parsePosition(part);
                if (!position) {
                    err << "Не номер флажка: " << part << '\n';
                    return 2;
                }
                ticked.append(*position);
            }
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("--sud")
            || arg == QLatin1String("--instance") || arg == QLatin1String("--face")) {
            const std::optional<int> position = parsePosition(value);
            if (!position) {
                err << "Не номер: " << value << " (" << arg << ")\n";
                return 2;
            }
            if (arg == QLatin1String("--version"))
                version = *position;
            else
                (arg == QLatin1String("--sud")               ? data.Sud
                        : arg == QLatin1String("--instance") ? data.Instance
                                                             : data.Face) = *position;
        } else {
            err << "Неизвестный аргумент: " << arg << '\n' << Usage;
            return 2;
        }
    }
    if (country.isEmpty() || !version) {
        err << "Нужны --country и --version\n" << Usage;
        return 2;
    }

    TGSPManager manager;
    manager.setModulesFindPath(folder);
    manager.setGate(std::make_shared<PluginGate>(PluginGate::defaultHelperPath(), QString()));
    const int usable = manager.FindModules();
    for (const TRejectedModule &rejected : manager.RejectedModules())
        err << TGSPManager::RejectionMessage(rejected) << '\n';
    if (usable == 0) {
        err << "В папке " << folder << " нет модулей расчета\n";
        return 1;
    }
    QStringList countries;
    manager.GetCountryList(countries);
    // The country as the list spells it, so that its versions are those the window offers.
    qsizetype countryIndex = countries.size() - 1;
    while (countryIndex >= 0 && countries.at(countryIndex).compare(country, Qt::CaseInsensitive) != 0)
        --countryIndex;
    if (countryIndex < 0) {
        err << "Нет страны «" << country << "». Есть: " << countries.join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    manager.SetCountryByIndex(static_cast<int>(countryIndex));
    QStringList versions;
    manager.GetVersionsList(versions);
    if (*version < 0 || *version >= versions.size()) {
        err << "Нет версии " << *version << " у страны «" << manager.Country() << "». Есть:\n";
        for (int i = 0; i < versions.size(); ++i)
            err << "  " << i << ": " << versions.at(i) << '\n';
        return 1;
    }
    manager.SetVersionByIndex(*version);
    if (auto *scripted = dynamic_cast<ScriptedPrompts *>(&prompts())) {
        for (const QString &message : scripted->messageTexts())
            err << message << '\n';
    }
    if (!manager.HasCalculator()) {
        err << "Модуль расчета не активирован\n";
        return 1;
    }

    const GSPParamOption &options = manager.GSPProperties();
    if (showOptions) {
        printOptions(out, options);
        return 0;
    }
    data.Mrot = mrot.value_or(options.MROTDefValue);
    const qsizetype boxes = options.OtherOptionsEnable ? options.OtherOptionsParams.size() : 0;
    data.OtherOpt = QList<bool>(boxes, false);
    for (const int position : std::as_const(ticked)) {
        if (position < 0 || position >= boxes) {
            err << "Нет флажка " << position << ": у этой версии их " << boxes << '\n';
            return 1;
        }
        data.OtherOpt[position] = true;
    }
    const GSPResult result = manager.Calculate(data);
    out << amountText(result.Value) << '\n';
    if (data.CalcString && !result.StringValue.isEmpty())
        out << result.StringValue << '\n';
    return 0;
}

} // namespace

QString cliCalcUsage()
{
    return QStringLiteral("calc [--dir ПАПКА] --country СТРАНА --version N [--sud I] [--instance I]\n"
                          "     [--face I] [--sum СУММА] [--mrot СУММА] [--opt I,J,...] [--no-text] [--options]\n"
                          "    расчет госпошлины модулем версии N (с 0) страны: сумма в первой строке, затем\n"
                          "    пояснение; --opt: номера отмеченных флажков (с 0), остальные сняты;\n"
                          "    --options: что модуль спрашивает, вместо расчета");
}

int cliCalcRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return runCalc(args, out, err);
}
