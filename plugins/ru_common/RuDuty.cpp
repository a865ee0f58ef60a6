#include "RuDuty.h"

namespace ruduty {

namespace {

// Exact amounts are kept in units of 1e-10 rouble: a price in ten-thousandths times a rate in
// ten-thousandths gives 1e-8, and a percentage of that still comes out whole. Duties are
// capped far below the 9.2e8 roubles this unit can hold.
using Exact = std::int64_t;
constexpr Exact kExactPerCurrency = 1000000;
constexpr Exact kExactPerRouble = kExactPerCurrency * kCurrencyPerRouble;
constexpr Exact kExactMax = std::numeric_limits<Exact>::max();

Exact exactFromCurrency(Currency amount)
{
    return amount * kExactPerCurrency;
}

// п. 6 ст. 52 НК РФ: less than 50 kopecks is dropped, 50 kopecks and more make a rouble.
std::int64_t roundToRoubles(Exact amount)
{
    if (amount >= 0)
        return (amount + kExactPerRouble / 2) / kExactPerRouble;
    return -((-amount + kExactPerRouble / 2) / kExactPerRouble);
}

const char kNbsp[] = "\xC2\xA0";

std::string money(Exact amount)
{
    return formatFixed(amount, 10, 2);
}
std::string price(Currency amount)
{
    return formatFixed(amount, 4, 2);
}
std::string whole(Currency amount)
{
    return formatFixed(amount, 4, 0) + kNbsp + "руб.";
}
std::string percent(int rate)
{
    return formatFixed(rate, 2, 0) + kNbsp + "%";
}
std::string percentInt(int value)
{
    return std::to_string(value) + kNbsp + "%";
}
// Ends a sentence without doubling the point of a trailing "руб.".
std::string sentence(std::string text)
{
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

std::string subpoint(int number, const char *article)
{
    return "пп." + std::string(kNbsp) + std::to_string(number) + " п." + kNbsp + "1 " + article;
}

struct ScaleResult {
    bool positive = false;
    std::size_t bracket = 0;
    Exact raw = 0;         // before the minimum and maximum; unset when tooLarge
    bool tooLarge = false; // raw did not fit the exact unit
    Exact value = 0;
    bool minimumApplied = false;
    bool maximumApplied = false;
    bool failed = false; // too large and no maximum to stop at
};

ScaleResult evaluate(const PropertyScale &scale, Currency claim)
{
    ScaleResult r;
    if (claim <= 0 || scale.brackets.empty())
        return r;
    r.positive = true;
    // Brackets meet without a gap, so a price with kopecks between "до N" and "от N+1"
    // belongs to the lower one: comparing with the inclusive upper bound is enough.
    while (r.bracket + 1 < scale.brackets.size() && claim > scale.brackets[r.bracket].upTo)
        ++r.bracket;
    const Bracket &b = scale.brackets[r.bracket];
    const Exact base = exactFromCurrency(b.base);
    const Currency excess = claim > b.over ? claim - b.over : 0;
    const Exact factor = Exact(b.rate) * 100;
    if (factor > 0 && excess > (kExactMax - base) / factor)
        r.tooLarge = true;
    else
        r.raw = base + excess * factor;

    const Exact maximum = exactFromCurrency(scale.maximum);
    const Exact minimum = exactFromCurrency(scale.minimum);
    if (r.tooLarge) {
        if (scale.maximum <= 0) {
            r.failed = true;
            return r;
        }
        r.value = maximum;
        r.maximumApplied = true;
        return r;
    }
    r.value = r.raw;
    if (scale.maximum > 0 && r.value > maximum) {
        r.value = maximum;
        r.maximumApplied = true;
    }
    if (scale.minimum > 0 && r.value < minimum) {
        r.value = minimum;
        r.minimumApplied = true;
    }
    return r;
}

// Collects the explanation only when the caller asked for it.
class Text
{
public:
    explicit Text(bool wanted) : m_wanted(wanted) { }
    void line(const std::string &text)
    {
        if (!m_wanted)
            return;
        if (!m_text.empty())
            m_text += '\n';
        m_text += text;
    }
    bool wanted() const { return m_wanted; }
    std::string take() { return std::move(m_text); }

private:
    bool m_wanted;
    std::string m_text;
};

class Calculation
{
public:
    Calculation(const DutyRules &rules, const Request &request)
        : m_rules(rules), m_request(request), m_text(request.wantText)
    {
    }

    Answer run();
    // The plug-in of the further kinds: request.kind is a position in DutyRules::kinds.
    Answer runKind();

private:
    // A calculation inside another (the duty a refund is taken from): without the line of
    // the edition, which the outer one has written already.
    Calculation(const DutyRules &rules, const Request &request, bool nested)
        : m_rules(rules), m_request(request), m_text(request.wantText), m_nested(nested)
    {
    }
    // The exemptions ticked, in the order of the boxes; the kinds' plug-in shows them all.
    std::vector<const ExemptionRule *> tickedExemptions(bool kindsPlugin) const;
    // Nothing to pay: the exemptions ticked, or a refusal when one does not fit `court`.
    Answer exemptions(const std::vector<const ExemptionRule *> &ticked, int court);
    Answer refund();
    Answer kindScale(const CourtRules &court, const KindRule &kind);
    bool ticked(Tick tick) const
    {
        return std::size_t(tick) < m_request.ticks.size() && m_request.ticks[std::size_t(tick)];
    }
    Currency byPayer(const ByPayer &amount) const
    {
        return m_request.payer == Person ? amount.person : amount.organisation;
    }
    std::string byPayerText(const ByPayer &amount) const
    {
        if (amount.person == amount.organisation)
            return whole(amount.person);
        return "для физических лиц " + whole(amount.person) + ", для организаций " + whole(amount.organisation);
    }

    Answer refuse(const std::string &reason);
    // Nothing to pay by law: the reason with its article, and the zero result.
    Answer exempt(const std::string &reason);
    Answer finish(Exact amount);
    Answer property(const CourtRules &court);
    Answer courtOrder(const CourtRules &court);
    Answer nonProperty(const CourtRules &court);
    Answer divorce(const CourtRules &court);
    Answer complaint(const CourtRules &court, const ComplaintRule &rule, const char *name);
    Answer higherInstance(const CourtRules &court);
    // A payer of point 2 of the exemption article with a claim the threshold does not limit.
    Answer exemptPayerFixedClaim(const CourtRules &court);
    std::string exemptionPoints(const CourtRules &court) const
    {
        return "п. 2 и 3 " + std::string(court.exemptionArticle);
    }
    // Adds the lines of the property scale; returns why the price gives no duty, or nothing.
    std::string scaleLines(const CourtRules &court, Currency claim, ScaleResult &result);

    const DutyRules &m_rules;
    const Request &m_request;
    Text m_text;
    bool m_nested = false;
};

Answer Calculation::refuse(const std::string &reason)
{
    m_text.line("Госпошлина не рассчитана: " + reason);
    m_text.line("Результат: 0" + std::string(kNbsp) + "руб.");
    return Answer{0, m_text.take()};
}

Answer Calculation::exempt(const std::string &reason)
{
    m_text.line(reason);
    m_text.line("Госпошлина не уплачивается.");
    m_text.line("Результат: 0" + std::string(kNbsp) + "руб.");
    return Answer{0, m_text.take()};
}

Answer Calculation::finish(Exact amount)
{
    const std::int64_t rounded = roundToRoubles(amount);
    m_text.line("Точная сумма: " + money(amount) + kNbsp + "руб.");
    m_text.line("Госпошлина с округлением до полного рубля (п." + std::string(kNbsp)
        + "6 ст. 52 НК РФ): " + formatFixed(rounded, 0, 0) + kNbsp + "руб.");
    return Answer{rounded * kCurrencyPerRouble, m_text.take()};
}

std::string Calculation::scaleLines(const CourtRules &court, Currency claim, ScaleResult &r)
{
    r = evaluate(court.scale, claim);
    if (!r.positive)
        return "цена иска " + price(claim) + kNbsp
            + "руб.; госпошлина по цене иска исчисляется только при цене больше нуля.";
    if (r.failed)
        return "цена иска " + price(claim) + kNbsp + "руб. слишком велика для расчёта.";
    const PropertyScale &scale = court.scale;
    const Bracket &b = scale.brackets[r.bracket];
    const bool last = r.bracket + 1 == scale.brackets.size();

    std::string range;
    if (scale.brackets.size() == 1)
        range = "при любой цене иска";
    else if (r.bracket == 0)
        range = "до " + whole(b.upTo);
    else if (last)
        range = "свыше " + whole(scale.brackets[r.bracket - 1].upTo);
    else
        range = "свыше " + formatFixed(scale.brackets[r.bracket - 1].upTo, 4, 0) + " до " + whole(b.upTo);

    std::string rule;
    if (b.rate == 0)
        rule = whole(b.base);
    else if (b.base == 0 && b.over == 0)
        rule = percent(b.rate) + " цены иска";
    else
        rule = whole(b.base) + " плюс " + percent(b.rate) + " суммы, превышающей " + whole(b.over);
    if (scale.minimum > 0 && (r.bracket == 0 || r.minimumApplied))
        rule += ", но не менее " + whole(scale.minimum);
    if (scale.maximum > 0 && (last || r.maximumApplied))
        rule += ", но не более " + whole(scale.maximum);
    m_text.line(sentence("Цена иска " + price(claim) + kNbsp + "руб.; " + range + ": " + rule));
    for (const ScaleNote &note : scale.notes) {
        if (note.first <= r.bracket && r.bracket <= note.last)
            m_text.line(note.text);
    }

    const Exact base = exactFromCurrency(b.base);
    std::string formula;
    if (b.rate == 0) {
        formula = "В этом интервале госпошлина не зависит от цены иска: " + money(base) + kNbsp + "руб.";
    } else if (b.base == 0 && b.over == 0) {
        formula = percent(b.rate) + " × " + price(claim);
        if (!r.tooLarge)
            formula += " = " + money(r.raw) + kNbsp + "руб.";
    } else {
        formula = money(base) + " + " + percent(b.rate) + " × (" + price(claim) + " − " + price(b.over) + ")";
        if (!r.tooLarge)
            formula += " = " + money(base) + " + " + money(r.raw - base) + " = " + money(r.raw) + kNbsp + "руб.";
    }
    if (r.tooLarge)
        formula += " — больше " + whole(scale.maximum);
    m_text.line(formula);

    if (r.maximumApplied)
        m_text.line("Это больше наибольшего размера: применяется " + money(r.value) + kNbsp + "руб.");
    if (r.minimumApplied)
        m_text.line("Это меньше наименьшего размера: применяется " + money(r.value) + kNbsp + "руб.");
    return {};
}

Answer Calculation::property(const CourtRules &court)
{
    m_text.line("Исковое заявление имущественного характера, подлежащее оценке: " + subpoint(1, court.article) + ".");
    ScaleResult r;
    if (const std::string reason = scaleLines(court, m_request.price, r); !reason.empty())
        return refuse(reason);
    if (!ticked(ExemptionTick))
        return finish(r.value);

    const std::string threshold = whole(court.exemptionThreshold);
    m_text.line(sentence("Льгота (" + exemptionPoints(court) + "): при цене иска не более " + threshold
        + " госпошлина не уплачивается; при большей цене она уменьшается на госпошлину при цене иска " + threshold));
    if (m_request.price <= court.exemptionThreshold) {
        m_text.line("Цена иска не превышает " + threshold + ": госпошлина не уплачивается.");
        return finish(0);
    }
    const Exact atThreshold = evaluate(court.scale, court.exemptionThreshold).value;
    m_text.line("Госпошлина при цене иска " + threshold + ": " + money(atThreshold) + kNbsp + "руб.");
    const Exact reduced = r.value - atThreshold;
    m_text.line(money(r.value) + " − " + money(atThreshold) + " = " + money(reduced) + kNbsp + "руб.");
    return finish(reduced);
}

Answer Calculation::courtOrder(const CourtRules &court)
{
    std::string rule = "Заявление о вынесении судебного приказа: " + subpoint(court.orderSubpoint, court.article)
        + " — " + percentInt(court.orderPercent) + " госпошлины по " + subpoint(1, court.article);
    if (court.orderMinimum > 0)
        rule += ", но не менее " + whole(court.orderMinimum);
    m_text.line(sentence(rule));
    ScaleResult r;
    if (const std::string reason = scaleLines(court, m_request.price, r); !reason.empty())
        return refuse(reason);
    // The share is taken from the exact claim duty; rounding happens once, on the result.
    Exact share = r.value / 100 * court.orderPercent;
    m_text.line(percentInt(court.orderPercent) + " × " + money(r.value) + " = " + money(share) + kNbsp + "руб.");
    m_text.line("Доля берётся от точной, не округлённой госпошлины по " + subpoint(1, court.article)
        + "; до полного рубля округляется только результат.");
    if (court.orderMinimum > 0 && share < exactFromCurrency(court.orderMinimum)) {
        share = exactFromCurrency(court.orderMinimum);
        m_text.line("Это меньше наименьшего размера: применяется " + money(share) + kNbsp + "руб.");
    }
    return finish(share);
}

Answer Calculation::nonProperty(const CourtRules &court)
{
    m_text.line(sentence("Исковое заявление неимущественного характера или имущественного, не подлежащее оценке: "
        + subpoint(court.nonPropertySubpoint, court.article) + " — " + byPayerText(court.nonProperty)));
    m_text.line("Госпошлина не зависит от цены иска.");
    return finish(exactFromCurrency(byPayer(court.nonProperty)));
}

Answer Calculation::divorce(const CourtRules &court)
{
    m_text.line(sentence("Исковое заявление о расторжении брака: " + subpoint(court.divorceSubpoint, court.article)
        + " — " + whole(court.divorce)));
    m_text.line("Госпошлина не зависит от цены иска.");
    return finish(exactFromCurrency(court.divorce));
}

Answer Calculation::complaint(const CourtRules &court, const ComplaintRule &rule, const char *name)
{
    if (rule.percentOfNonProperty == 0) {
        m_text.line(sentence(
            std::string(name) + ": " + subpoint(rule.subpoint, court.article) + " — " + byPayerText(rule.fixed)));
        m_text.line("Госпошлина по жалобе не зависит от цены иска.");
        return finish(exactFromCurrency(byPayer(rule.fixed)));
    }
    const Currency base = byPayer(court.nonProperty);
    const std::string baseRule = subpoint(court.nonPropertySubpoint, court.article)
        + " для исковых заявлений неимущественного характера (" + byPayerText(court.nonProperty) + ")";
    if (rule.percentOfNonProperty == 100) {
        m_text.line(std::string(name) + ": " + subpoint(rule.subpoint, court.article)
            + " — в размере госпошлины, установленной " + baseRule + ".");
        m_text.line("Госпошлина по жалобе не зависит от цены иска.");
        return finish(exactFromCurrency(base));
    }
    m_text.line(std::string(name) + ": " + subpoint(rule.subpoint, court.article) + " — "
        + percentInt(rule.percentOfNonProperty) + " госпошлины, установленной " + baseRule + ".");
    const Exact amount = exactFromCurrency(base) / 100 * rule.percentOfNonProperty;
    m_text.line(percentInt(rule.percentOfNonProperty) + " × " + money(exactFromCurrency(base)) + " = " + money(amount)
        + kNbsp + "руб.");
    m_text.line("Госпошлина по жалобе не зависит от цены иска.");
    return finish(amount);
}

Answer Calculation::higherInstance(const CourtRules &court)
{
    const bool supervisory = ticked(SupervisoryTick);
    // п. 6 п. 1 ст. 333.36 frees the parties' appeal and cassation complaints in a divorce case,
    // a cassation complaint to the Supreme Court included; a supervisory complaint is not named.
    if (ticked(DivorceTick) && court.divorceComplaintExemption != nullptr) {
        if (!supervisory) {
            const char *name = m_request.instance == AppealInstance ? "Апелляционная жалоба" : "Кассационная жалоба";
            return exempt(std::string(name) + " по иску о расторжении брака: стороны освобождены от уплаты "
                + "госпошлины (" + court.divorceComplaintExemption + ").");
        }
        m_text.line("Освобождение по " + std::string(court.divorceComplaintExemption)
            + " касается апелляционных и кассационных жалоб по искам о расторжении брака; надзорная "
              "жалоба оплачивается.");
    }
    if (ticked(ExemptionTick))
        return refuse("льгота по искам ценой до 1" + std::string(kNbsp) + "000" + kNbsp
            + "000 руб. рассчитывается для заявлений в первой инстанции; освобождение "
              "от госпошлины по жалобе определяется по "
            + exemptionPoints(court) + ".");
    if (ticked(CourtOrderTick) && m_request.instance == AppealInstance)
        return refuse("судебный приказ обжалуется в кассационном порядке, апелляционная жалоба на "
                      "него не подаётся.");
    if (m_request.instance == AppealInstance)
        return complaint(court, court.appeal, "Апелляционная жалоба");
    if (m_request.instance == CassationInstance) {
        if (ticked(CourtOrderTick) && court.orderCassation.subpoint != 0)
            return complaint(court, court.orderCassation, "Кассационная жалоба на судебный приказ");
        return complaint(court, court.cassation, "Кассационная жалоба");
    }
    if (supervisory)
        return complaint(court, court.supervisory, "Надзорная жалоба в Президиум Верховного Суда РФ");
    return complaint(court, court.supreme, "Кассационная жалоба в Верховный Суд РФ");
}

Answer Calculation::exemptPayerFixedClaim(const CourtRules &court)
{
    const std::string article = court.exemptionArticle;
    const std::string claim = ticked(DivorceTick)
        ? "Исковое заявление о расторжении брака"
        : "Исковое заявление неимущественного характера или имущественного, не подлежащее оценке";
    return exempt(claim + ": плательщик, названный в п." + kNbsp + "2 " + article
        + ", освобождён от уплаты госпошлины. Ограничение ценой иска " + whole(court.exemptionThreshold) + " (п."
        + kNbsp + "3 " + article + ") относится только к исковым заявлениям имущественного характера.");
}

std::vector<const ExemptionRule *> Calculation::tickedExemptions(bool kindsPlugin) const
{
    std::vector<const ExemptionRule *> result;
    std::size_t box = kindsPlugin ? 0 : std::size_t(FirstExemptionTick);
    for (const ExemptionRule &rule : m_rules.exemptions) {
        if (!kindsPlugin && rule.kindsOnly)
            continue;
        if (box < m_request.ticks.size() && m_request.ticks[box])
            result.push_back(&rule);
        ++box;
    }
    return result;
}

Answer Calculation::exemptions(const std::vector<const ExemptionRule *> &ticked, int court)
{
    const KindRule *kind = m_request.furtherKinds ? &m_rules.kinds[std::size_t(m_request.kind)] : nullptr;
    for (const ExemptionRule *rule : ticked) {
        const std::string tag = rule->kindTag != nullptr ? rule->kindTag : "";
        // In the claims calculator a tag names the claims it frees; the further kinds never
        // carry these two tags, so there the exemption is refused below.
        if (kind == nullptr && tag == kNonPropertyClaimTag && !this->ticked(NonPropertyTick))
            return refuse("освобождение по " + std::string(rule->citation)
                + " касается только исков неимущественного характера; отметьте «"
                + optionTexts().ticks[std::size_t(NonPropertyTick)] + "».");
        const bool claimsTag = tag == kNonPropertyClaimTag || tag == kClaimsOnlyTag;
        if (!tag.empty() && !(kind == nullptr && claimsTag)
            && (kind == nullptr || kind->tag == nullptr || std::string(kind->tag) != rule->kindTag))
            return refuse("освобождение по " + std::string(rule->citation)
                + " касается только заявлений, названных "
                  "в отметке («"
                + rule->label + "»); для выбранного вида заявления оно не применяется.");
        if (rule->court >= 0 && rule->court != court)
            return refuse("освобождение по " + std::string(rule->citation) + " относится к делам "
                + (rule->court == ArbitrationCourt ? "арбитражных судов" : "судов общей юрисдикции и мировых судей")
                + "; для выбранного суда оно не применяется.");
    }
    for (const ExemptionRule *rule : ticked) {
        m_text.line(sentence("Освобождение от уплаты госпошлины (" + std::string(rule->citation) + "): " + rule->text));
        if (rule->basis != nullptr)
            m_text.line(rule->basis);
    }
    m_text.line("Госпошлина не уплачивается.");
    m_text.line("Результат: 0" + std::string(kNbsp) + "руб.");
    return Answer{0, m_text.take()};
}

Answer Calculation::refund()
{
    if (ticked(SettlementRefundTick) && ticked(FullRefundTick))
        return refuse("отмечены оба случая возврата; отметьте один из них.");
    const bool settlement = ticked(SettlementRefundTick);
    // The duty the refund is taken from: on a settlement, the one the plaintiff paid for the
    // claim; a full refund gives back what was paid at the chosen instance.
    Request paid = m_request;
    if (paid.ticks.size() < std::size_t(TickCount))
        paid.ticks.resize(std::size_t(TickCount), false);
    paid.ticks[std::size_t(SettlementRefundTick)] = false;
    paid.ticks[std::size_t(FullRefundTick)] = false;
    if (settlement)
        paid.instance = FirstInstance;

    int percent = 100;
    const char *stage = "";
    if (settlement) {
        percent = m_request.instance == FirstInstance ? 70 : m_request.instance == AppealInstance ? 50 : 30;
        stage = m_request.instance == FirstInstance ? "до принятия решения судом первой инстанции"
            : m_request.instance == AppealInstance ? "на стадии рассмотрения дела судом апелляционной инстанции"
                                                   : "на стадии рассмотрения дела судом кассационной инстанции "
                                                     "(и при пересмотре в порядке надзора)";
        m_text.line("Возврат госпошлины (пп." + std::string(kNbsp) + "3 п." + kNbsp
            + "1 ст. 333.40 НК РФ): при заключении мирового соглашения (соглашения о примирении), отказе "
              "истца от иска, признании иска ответчиком "
            + stage + " истцу возвращается " + percentInt(percent) + " уплаченной им госпошлины.");
    } else {
        m_text.line("Возврат госпошлины полностью (пп." + std::string(kNbsp) + "2 и 3 п." + kNbsp
            + "1 ст. 333.40 НК РФ): заявление или жалоба возвращены или в их принятии отказано, производство по "
              "делу прекращено или заявление оставлено без рассмотрения (кроме мирового соглашения, отказа от "
              "иска и признания иска, при которых возвращается часть).");
    }
    if (m_rules.refundNote != nullptr)
        m_text.line(m_rules.refundNote);
    m_text.line(settlement ? "Госпошлина, уплаченная истцом при подаче иска:" : "Уплаченная госпошлина:");

    Calculation inner(m_rules, paid, true);
    const Answer base = inner.run();
    if (m_text.wanted())
        m_text.line(base.text);
    if (base.value <= 0) {
        m_text.line("Уплаченной госпошлины нет: возвращать нечего.");
        m_text.line("Результат: 0" + std::string(kNbsp) + "руб.");
        return Answer{0, m_text.take()};
    }
    // The paid duty is in whole roubles; a share of it may have kopecks, which a refund keeps.
    const Currency back = base.value / 100 * percent;
    m_text.line(percentInt(percent) + " × " + price(base.value) + " = " + price(back) + kNbsp + "руб.");
    m_text.line("Сумма к возврату: " + price(back) + kNbsp + "руб.");
    return Answer{back, m_text.take()};
}

Answer Calculation::kindScale(const CourtRules &court, const KindRule &kind)
{
    ScaleResult r;
    if (const std::string reason = scaleLines(court, m_request.price, r); !reason.empty())
        return refuse(reason);
    if (kind.percent == 100)
        return finish(r.value);
    const Exact share = r.value / 100 * kind.percent;
    m_text.line(percentInt(kind.percent) + " × " + money(r.value) + " = " + money(share) + kNbsp + "руб.");
    return finish(share);
}

Answer Calculation::runKind()
{
    m_text.line(m_rules.applies);
    if (m_request.kind < 0 || std::size_t(m_request.kind) >= m_rules.kinds.size())
        return refuse("неизвестный вид заявления (" + std::to_string(m_request.kind) + ").");
    const OptionTexts &names = optionTexts();
    if (m_request.payer < 0 || std::size_t(m_request.payer) >= names.payers.size())
        return refuse("неизвестный вид плательщика (" + std::to_string(m_request.payer) + ").");
    const KindRule &kind = m_rules.kinds[std::size_t(m_request.kind)];
    const CourtRules &court = kind.court == ArbitrationCourt ? m_rules.arbitration : m_rules.general;
    m_text.line(names.courts[std::size_t(kind.court)] + "; " + names.payers[std::size_t(m_request.payer)] + ".");

    if (const std::vector<const ExemptionRule *> freed = tickedExemptions(true); !freed.empty())
        return exemptions(freed, kind.court);

    std::string rule = std::string(kind.name) + ": " + kind.citation + " — ";
    switch (kind.charge) {
    case Charge::Free:
        return exempt(std::string(kind.name) + ": госпошлина не взимается (" + kind.citation + ").");
    case Charge::Fixed:
        rule += byPayerText(kind.fixed);
        if (kind.multiplier > 1)
            rule += ", в размере, увеличенном в " + std::to_string(kind.multiplier) + " раза";
        break;
    case Charge::ScalePercent:
        rule += kind.percent == 100 ? "в размере госпошлины по " + subpoint(1, court.article)
                                    : percentInt(kind.percent) + " госпошлины по " + subpoint(1, court.article);
        rule += " от суммы, указанной в поле «Цена иска»";
        break;
    case Charge::NonPropertyPercent:
        rule += (kind.percent == 100 ? std::string("в размере госпошлины") : percentInt(kind.percent) + " госпошлины")
            + " по " + subpoint(court.nonPropertySubpoint, court.article)
            + " для исковых заявлений неимущественного характера (" + byPayerText(court.nonProperty) + ")";
        break;
    }
    m_text.line(sentence(rule));
    if (kind.basis != nullptr)
        m_text.line(kind.basis);
    if (kind.note != nullptr)
        m_text.line(kind.note);

    switch (kind.charge) {
    case Charge::Fixed: {
        const Currency amount = byPayer(kind.fixed) * kind.multiplier;
        if (kind.multiplier > 1)
            m_text.line(whole(byPayer(kind.fixed)) + " × " + std::to_string(kind.multiplier) + " = " + whole(amount));
        m_text.line("Госпошлина не зависит от суммы.");
        return finish(exactFromCurrency(amount));
    }
    case Charge::ScalePercent:
        return kindScale(court, kind);
    case Charge::NonPropertyPercent: {
        const Exact base = exactFromCurrency(byPayer(court.nonProperty));
        const Exact amount = base / 100 * kind.percent;
        m_text.line(percentInt(kind.percent) + " × " + money(base) + " = " + money(amount) + kNbsp + "руб.");
        return finish(amount);
    }
    case Charge::Free:
        break;
    }
    return refuse("неизвестный способ расчёта.");
}

Answer Calculation::run()
{
    const OptionTexts &names = optionTexts();
    if (!m_nested)
        m_text.line(m_rules.applies);
    auto inRange = [](int index, const std::vector<std::string> &list) {
        return index >= 0 && std::size_t(index) < list.size();
    };
    if (!inRange(m_request.court, names.courts))
        return refuse("неизвестный вид суда (" + std::to_string(m_request.court) + ").");
    if (!inRange(m_request.instance, names.instances))
        return refuse("неизвестная инстанция (" + std::to_string(m_request.instance) + ").");
    if (!inRange(m_request.payer, names.payers))
        return refuse("неизвестный вид плательщика (" + std::to_string(m_request.payer) + ").");

    m_text.line(names.courts[std::size_t(m_request.court)] + "; " + names.instances[std::size_t(m_request.instance)]
        + "; " + names.payers[std::size_t(m_request.payer)] + ".");

    const CourtRules &court = m_request.court == ArbitrationCourt ? m_rules.arbitration : m_rules.general;

    // The kinds of application exclude one another: a silently preferred box would give a
    // duty for something the user did not ask about.
    std::string kinds;
    int kindCount = 0;
    for (Tick tick : {NonPropertyTick, CourtOrderTick, DivorceTick}) {
        if (!ticked(tick))
            continue;
        kinds += (kindCount ? ", «" : "«") + names.ticks[std::size_t(tick)] + "»";
        ++kindCount;
    }
    if (kindCount > 1)
        return refuse("отмечены несовместимые случаи " + kinds + "; отметьте один из них.");
    if (ticked(DivorceTick) && court.divorceSubpoint == 0)
        return refuse("дела о расторжении брака рассматривает суд общей юрисдикции; для арбитражного суда "
                      "этот случай не применяется.");

    if (const std::vector<const ExemptionRule *> freed = tickedExemptions(false); !freed.empty()) {
        if (ticked(SettlementRefundTick) || ticked(FullRefundTick))
            return refuse("при освобождении от уплаты госпошлина не уплачивается, и возвращать нечего; "
                          "снимите отметку о возврате или об освобождении.");
        return exemptions(freed, m_request.court);
    }
    if (ticked(SettlementRefundTick) || ticked(FullRefundTick))
        return refund();

    if (ticked(SupervisoryTick) && m_request.instance != SupremeCourt)
        return refuse("надзорная жалоба подаётся в Президиум Верховного Суда РФ; для неё выберите "
                      "инстанцию «"
            + names.instances[std::size_t(SupremeCourt)] + "».");
    if (m_request.instance != FirstInstance)
        return higherInstance(court);

    if (ticked(ExemptionTick) && (ticked(NonPropertyTick) || ticked(DivorceTick)))
        return exemptPayerFixedClaim(court);
    if (ticked(ExemptionTick) && kindCount > 0)
        return refuse("льгота по искам ценой до 1" + std::string(kNbsp) + "000" + kNbsp
            + "000 руб. относится к исковым заявлениям; к заявлению о вынесении судебного "
              "приказа она здесь не применяется.");
    if (ticked(DivorceTick))
        return divorce(court);
    if (ticked(NonPropertyTick))
        return nonProperty(court);
    if (ticked(CourtOrderTick))
        return courtOrder(court);
    return property(court);
}

} // namespace

std::string formatFixed(std::int64_t value, int decimals, int minDecimals)
{
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    const std::string digits = std::to_string(magnitude / scale);

    std::string result = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += kNbsp;
        result += digits[i];
    }
    std::string fraction = std::to_string(magnitude % scale);
    if (decimals > 0)
        fraction.insert(0, std::size_t(decimals) - fraction.size(), '0');
    else
        fraction.clear();
    while (fraction.size() > std::size_t(minDecimals) && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        result += "," + fraction;
    return result;
}

std::int64_t exactScaleDuty(const PropertyScale &scale, Currency claim)
{
    return evaluate(scale, claim).value;
}

Answer calculate(const DutyRules &rules, const Request &request)
{
    Calculation calculation(rules, request);
    return request.furtherKinds ? calculation.runKind() : calculation.run();
}

const OptionTexts &optionTexts()
{
    static const OptionTexts texts{
        "Суд",
        {"Суд общей юрисдикции", "Арбитражный суд"},
        "Инстанция",
        {"Первая инстанция", "Апелляционная инстанция", "Кассационная инстанция", "Верховный Суд РФ"},
        "Плательщик",
        {"Юридическое лицо", "Физическое лицо"},
        "Особые случаи",
        {"Иск неимущественного характера (или имущественного, не подлежащий оценке)",
            "Заявление о вынесении судебного приказа",
            "Льгота по искам ценой до 1 000 000 руб. (потребители, инвалиды I и II групп и др.)",
            "Расторжение брака (суд общей юрисдикции)", "Надзорная жалоба (Президиум ВС РФ)",
            "Возврат 70 / 50 / 30 % при мировом соглашении, отказе от иска, признании иска (ст. 333.40; "
            "процент по инстанции)",
            "Возврат полностью: заявление возвращено, производство прекращено, иск оставлен без "
            "рассмотрения (ст. 333.40)"},
    };
    return texts;
}

std::vector<std::string> tickTexts(const DutyRules &rules)
{
    std::vector<std::string> ticks = optionTexts().ticks;
    for (const ExemptionRule &rule : rules.exemptions) {
        if (!rule.kindsOnly)
            ticks.push_back(rule.label);
    }
    return ticks;
}

KindOptionTexts kindOptionTexts(const DutyRules &rules)
{
    KindOptionTexts texts;
    texts.kindCaption = "Вид заявления";
    for (const KindRule &kind : rules.kinds)
        texts.kinds.push_back(kind.label);
    texts.ticksCaption = "Освобождение от уплаты";
    for (const ExemptionRule &rule : rules.exemptions)
        texts.ticks.push_back(rule.label);
    return texts;
}

} // namespace ruduty
