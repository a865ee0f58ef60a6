#include "RuCalculator.h"

#include "RuDuty.h"

double oleDate(int year, int month, int day)
{
    // Days from 1 March of year 0, so that the leap day falls at the end of the year.
    auto days = [](int y, int m, int d) {
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yearOfEra = y - era * 400;
        const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra;
    };
    return double(days(year, month, day) - days(1899, 12, 30));
}

gsp::PlugInfo RuCalculator::plugInfo()
{
    gsp::PlugInfo info;
    info.ver = gsp::fromUtf8(m_rules.pluginVersion);
    info.date = oleDate(m_rules.editionYear, m_rules.editionMonth, m_rules.editionDay);
    info.countryInter = u"Россия";
    info.versionInfo = gsp::fromUtf8(m_inputs == Inputs::FurtherKinds ? m_rules.kindsVersionInfo : m_rules.versionInfo);
    info.dateActBegin = m_rules.dateActBegin;
    info.dateActEnd = m_rules.dateActEnd;
    info.currencyLetterCode = "RUB";
    return info;
}

std::u16string RuCalculator::label(const std::string &text) const
{
    const std::u16string original = gsp::fromUtf8(text);
    std::u16string translated = translate(original);
    return translated.empty() ? original : translated;
}

gsp::ParamOption RuCalculator::paramOption()
{
    const ruduty::OptionTexts &texts = ruduty::optionTexts();
    auto choice = [this](const std::string &caption, const std::vector<std::string> &entries) {
        gsp::Choice c;
        c.enable = true;
        c.caption = label(caption);
        for (const std::string &entry : entries)
            c.params.push_back(label(entry));
        return c;
    };
    gsp::ParamOption options;
    if (m_inputs == Inputs::FurtherKinds) {
        const ruduty::KindOptionTexts kinds = ruduty::kindOptionTexts(m_rules);
        options.sud = choice(kinds.kindCaption, kinds.kinds);
        // Each kind belongs to one court and one instance: the instance choice is not asked.
        options.instance = choice(texts.instanceCaption, texts.instances);
        options.instance.enable = false;
        options.face = choice(texts.payerCaption, texts.payers);
        options.mrotEnable = false;
        options.mrotCaption = u"МРОТ";
        options.mrotDefValue = 0;
        options.otherOptions = choice(kinds.ticksCaption, kinds.ticks);
        return options;
    }
    options.sud = choice(texts.courtCaption, texts.courts);
    options.instance = choice(texts.instanceCaption, texts.instances);
    options.face = choice(texts.payerCaption, texts.payers);
    // Court duty has been fixed in roubles since 2005; the minimum wage plays no part.
    options.mrotEnable = false;
    options.mrotCaption = u"МРОТ";
    options.mrotDefValue = 0;
    options.otherOptions = choice(texts.ticksCaption, ruduty::tickTexts(m_rules));
    return options;
}

gsp::Result RuCalculator::calculate(const gsp::CalculationData &data)
{
    ruduty::Request request;
    request.furtherKinds = m_inputs == Inputs::FurtherKinds;
    if (request.furtherKinds)
        request.kind = data.sud;
    else
        request.court = data.sud;
    request.instance = data.instance;
    request.payer = data.face;
    request.ticks = data.otherOpt;
    request.price = data.sum;
    request.wantText = data.calcString;
    const ruduty::Answer answer = ruduty::calculate(m_rules, request);
    gsp::Result result;
    result.value = answer.value;
    if (data.calcString)
        result.stringValue = gsp::fromUtf8(answer.text);
    return result;
}
