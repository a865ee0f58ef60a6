#include "document/CalculationSheet.h"

namespace CalculationSheet {

namespace {
bool calculated(const FillInput &input)
{
    return input.amountSource == AmountSource::Calculated && !input.calculation.explanation.trimmed().isEmpty();
}
} // namespace

QString sourceText(const FillInput &input)
{
    switch (input.amountSource) {
    case AmountSource::None:
        return QStringLiteral("Сумма госпошлины не указана.");
    case AmountSource::Typed:
        return QStringLiteral("Сумма введена вручную; расчет программой не выполнялся.");
    case AmountSource::Catalogue:
        return QStringLiteral("Сумма взята из списка госпошлин; расчет программой не выполнялся.");
    case AmountSource::Calculated:
        break;
    }
    return calculated(input) ? QStringLiteral("Сумма рассчитана программой по приведенному расчету.")
                             : QStringLiteral("Сумма задана по умолчанию; расчет программой не выполнялся.");
}

QList<BankFields::Placeholder> placeholders(const FillInput &input)
{
    const bool withCalculation = calculated(input);
    QString explanation = withCalculation ? input.calculation.explanation.trimmed() : QString();
    // Lines of one paragraph: the placeholder's paragraph keeps its formats for all of them.
    explanation.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    explanation.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    explanation.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return {
        {QStringLiteral("#CASE#"), input.caseNumber},
        {QStringLiteral("#PRICE#"), withCalculation ? input.calculation.claimPrice : QString()},
        {QStringLiteral("#RULES#"), withCalculation ? input.calculation.rules : QString()},
        {QStringLiteral("#EXPLAIN#"), explanation},
        {QStringLiteral("#SOURCE#"), sourceText(input)},
        {QStringLiteral("#SHEETDATE#"), input.sheetDate},
    };
}

} // namespace CalculationSheet
