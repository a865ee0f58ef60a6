#include "calc/uGSPEnginee.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliModules.h"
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

// Every value given for the option (the last counts), or false with the one that is not a
// number, or not an amount, named.
bool readPositions(const CliArguments &arguments, const QString &option, int &target, QTextStream &err)
{
    for (const QString &value : arguments.values(option)) {
        const std::optional<int> position = parsePosition(value);
        if (!position) {
            err << "Не номер: " << value << " (--" << option << ")\n";
            return false;
        }
        target = *position;
    }
    return true;
}

bool readAmounts(const CliArguments &arguments, const QString &option, Currency &target, QTextStream &err)
{
    for (const QString &value : arguments.values(option)) {
        const std::optional<Currency> amount = parseAmount(value);
        if (!amount) {
            err << "Не сумма: " << value << '\n';
            return false;
        }
        target = *amount;
    }
    return true;
}

int runCalc(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliArguments arguments({QStringLiteral("dir"), QStringLiteral("country"), QStringLiteral("version"),
                               QStringLiteral("sud"), QStringLiteral("instance"), QStringLiteral("face"),
                               QStringLiteral("sum"), QStringLiteral("mrot"), QStringLiteral("opt")},
        {QStringLiteral("no-text"), QStringLiteral("options")}, 0);
    if (!arguments.parse(args)) {
        err << (arguments.valueMissing() ? "Нет значения для " : "Неизвестный аргумент: ") << arguments.failedArgument()
            << '\n'
            << Usage;
        return 2;
    }
    const QString folder = arguments.valueOr(QStringLiteral("dir"), VeldoraIdentity::pluginFolder());
    const QString country = arguments.value(QStringLiteral("country"));
    const bool showOptions = arguments.isSet(QStringLiteral("options"));
    GSPCalculationData data;
    data.CalcString = !arguments.isSet(QStringLiteral("no-text"));
    data.CalcValue = true;

    Currency mrot = 0;
    if (!readAmounts(arguments, QStringLiteral("sum"), data.Sum, err)
        || !readAmounts(arguments, QStringLiteral("mrot"), mrot, err))
        return 2;
    QList<int> ticked;
    for (const QString &value : arguments.values(QStringLiteral("opt"))) {
        for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<int> position = parsePosition(part);
            if (!position) {
                err << "Не номер флажка: " << part << '\n';
                return 2;
            }
            ticked.append(*position);
        }
    }
    int version = -1;
    if (!readPositions(arguments, QStringLiteral("version"), version, err)
        || !readPositions(arguments, QStringLiteral("sud"), data.Sud, err)
        || !readPositions(arguments, QStringLiteral("instance"), data.Instance, err)
        || !readPositions(arguments, QStringLiteral("face"), data.Face, err))
        return 2;
    if (country.isEmpty() || !arguments.isSet(QStringLiteral("version"))) {
        err << "Нужны --country и --version\n" << Usage;
        return 2;
    }

    TGSPManager manager;
    const int usable = findCliModules(manager, folder, err);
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
    if (version < 0 || version >= versions.size()) {
        err << "Нет версии " << version << " у страны «" << manager.Country() << "». Есть:\n";
        for (int i = 0; i < versions.size(); ++i)
            err << "  " << i << ": " << versions.at(i) << '\n';
        return 1;
    }
    manager.SetVersionByIndex(version);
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
    data.Mrot = arguments.isSet(QStringLiteral("mrot")) ? mrot : options.MROTDefValue;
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
