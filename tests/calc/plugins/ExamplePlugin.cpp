// A calculator plug-in: 4 % of the claim price, at least 400 and at most 60 000 rubles,
// halved when the box "Половина ставки" is ticked.
#include "GSPCalcPlugin.h"

#include <algorithm>
#include <stdexcept>

class ExampleCalculator final : public gsp::Calculator
{
public:
    gsp::PlugInfo plugInfo() override
    {
        gsp::PlugInfo info;
        info.ver = u"1.0";
        info.countryInter = u"Пример";
        info.versionInfo = u"Четыре процента";
        info.dateActBegin = 2024;
        info.dateActEnd = GSP_DATE_ACT_UNLIMITED; // shown as "Не ограничено"
        info.currencyLetterCode = "RUB";
        return info;
    }

    gsp::ParamOption paramOption() override
    {
        gsp::ParamOption options;
        options.face = {true, u" Плательщик ", {u"Юридическое лицо", u"Физическое лицо"}};
        options.otherOptions = {true, u" Льготы ", {u"Половина ставки"}};
        return options;
    }

    gsp::Result calculate(const gsp::CalculationData &data) override
    {
        if (data.sum < 0)
            throw std::invalid_argument("Цена иска не может быть отрицательной");
        const gsp::Currency low = 400 * gsp::CurrencyScale;
        const gsp::Currency high = 60000 * gsp::CurrencyScale;
        gsp::Currency duty = std::clamp<gsp::Currency>(data.sum / 25, low, high);
        if (data.option(0))
            duty /= 2;
        gsp::Result result{duty, {}};
        if (data.calcString)
            result.stringValue = u"4 % от цены иска, не менее 400 и не более 60 000 руб.";
        return result;
    }
};

GSP_DECLARE_CALCULATOR(ExampleCalculator)
