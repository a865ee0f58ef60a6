// Calculator plug-ins for the tests, one source built once per variant (TEST_VARIANT).
// Each answers in a way the tests can check: Value is a simple function of the request, and
// the explanation echoes the request. Every request, with or without an explanation, is also
// written to a log that the tests read through GSPTestRequests.
#include "GSPCalcPlugin.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#ifndef TEST_VARIANT
#error TEST_VARIANT must be set
#endif

namespace {

enum Variant {
    Alpha = 1,
    Beta = 2,
    Gamma = 3,
    Broken = 4,
    Other = 5
};

std::string &requestLog()
{
    static std::string log;
    return log;
}
int liveObjects = 0;
bool failQuery = false;

std::string describe(const gsp::CalculationData &data)
{
    std::string opt;
    for (const bool ticked : data.otherOpt)
        opt += ticked ? '1' : '0';
    char text[256];
    std::snprintf(text, sizeof text, "sud=%d instance=%d face=%d opt=%s sum=%lld mrot=%lld calcString=%d calcValue=%d",
        data.sud, data.instance, data.face, opt.empty() ? "-" : opt.c_str(), static_cast<long long>(data.sum),
        static_cast<long long>(data.mrot), data.calcString ? 1 : 0, data.calcValue ? 1 : 0);
    return text;
}

class TestCalculator final : public gsp::Calculator
{
public:
    TestCalculator() { ++liveObjects; }
    ~TestCalculator() override { --liveObjects; }

    gsp::PlugInfo plugInfo() override
    {
        gsp::PlugInfo info;
        info.ver = u"0.1";
        info.date = 45000;
        info.currencyLetterCode = "RUB";
        switch (TEST_VARIANT) {
        case Alpha:
            info = fill(info, u"Testland", u"Alpha", 2010, 9999);
            break;
        case Beta:
            info = fill(info, u"Testland", u"Beta DateActEnd", 2020, 9998);
            break;
        case Gamma:
            info = fill(info, u"TESTLAND", u"Gamma", 2015, 2016);
            break;
        case Broken:
            info = fill(info, u"Errorland", u"Broken", 2000, 9999);
            break;
        default:
            info = fill(info, u"Otherland", u"Other", 2001, 9999);
            break;
        }
        return info;
    }

    gsp::ParamOption paramOption() override
    {
        gsp::ParamOption o;
        switch (TEST_VARIANT) {
        case Alpha:
            o.sud = {true, u" Суд (тест) ", {u"Суд А", u"Суд Б"}};
            o.instance = {true, u" Инстанция (тест) ", {u"Первая", u"Вторая", u"Третья"}};
            o.face = {true, u" Плательщик (тест) ", {u"Организация", u"Гражданин"}};
            o.mrotEnable = true;
            o.mrotCaption = u"МРОТ, руб.";
            o.mrotDefValue = 100 * gsp::CurrencyScale;
            o.otherOptions = {true, u" Льготы (тест) ", {u"Опция 1", u"Опция 2", u"Опция 3"}};
            break;
        case Beta:
            o.sud = {false, u"Скрытый суд", {u"Не показывать"}};
            o.instance = {true, u" Пустая инстанция ", {}};
            o.face = {true, u" Плательщик (бета) ", {u"Первый", u"Второй", u"Третий"}};
            o.mrotDefValue = 555000; // 55.5
            o.otherOptions = {true, u" Одна опция ", {u"Единственная"}};
            break;
        case Other:
            // Asks the program's translation, which it may or may not have been given.
            o.face = {true, translate(u"Кто платит", true), {u"Истец", u"Ответчик"}};
            o.otherOptions = {true, u" Прочее ", {u"Раз", u"Два"}};
            break;
        default:
            break;
        }
        return o;
    }

    gsp::Result calculate(const gsp::CalculationData &data) override
    {
        requestLog() += describe(data) + '\n';
        gsp::Result r;
        switch (TEST_VARIANT) {
        case Alpha: {
            // 4 % of the price, 100 more for each ticked box.
            int ticked = 0;
            for (const bool t : data.otherOpt)
                ticked += t ? 1 : 0;
            r.value = data.sum / 25 + ticked * 100 * gsp::CurrencyScale;
            break;
        }
        case Beta:
            r.value = data.sum / 50;
            break;
        case Gamma:
            r.value = 7 * gsp::CurrencyScale;
            break;
        case Broken:
            throw std::runtime_error("Сбой в модуле: деление на ноль");
        default:
            r.value = data.sum / 10;
            break;
        }
        if (data.calcString)
            r.stringValue = gsp::fromUtf8(describe(data)) + u"\nвторая строка";
        return r;
    }

private:
    static gsp::PlugInfo fill(gsp::PlugInfo info, const char16_t *country, const char16_t *version, int begin, int end)
    {
        info.countryInter = country;
        info.versionInfo = version;
        info.dateActBegin = begin;
        info.dateActEnd = end;
        return info;
    }
};

} // namespace

extern "C" GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf)
{
    if (Intf != nullptr)
        *Intf = failQuery ? nullptr : gsp::detail::Object::create<TestCalculator>();
}

// Hooks for the tests only; the program never looks them up.
extern "C" GSP_EXPORT const char *GSPTestRequests()
{
    return requestLog().c_str();
}

extern "C" GSP_EXPORT void GSPTestClear()
{
    requestLog().clear();
}

extern "C" GSP_EXPORT int GSPTestLiveObjects()
{
    return liveObjects;
}

extern "C" GSP_EXPORT void GSPTestFailQuery(int fail)
{
    failQuery = fail != 0;
}
