#include "document/SUmmPROP.h"

#include <array>

namespace {

using WordTable = std::array<const char16_t *, 10>;

constexpr WordTable kUnits = {
    nullptr, u"один", u"два", u"три", u"четыре", u"пять", u"шесть", u"семь", u"восемь", u"девять"};
constexpr WordTable kTeens = {u"десять", u"одиннадцать", u"двенадцать", u"тринадцать", u"четырнадцать", u"пятнадцать",
    u"шестнадцать", u"семнадцать", u"восемнадцать", u"девятнадцать"};
constexpr WordTable kTens = {nullptr, nullptr, u"двадцать", u"тридцать", u"сорок", u"пятьдесят", u"шестьдесят",
    u"семьдесят", u"восемьдесят", u"девяносто"};
constexpr WordTable kHundreds = {nullptr, u"сто", u"двести", u"триста", u"четыреста", u"пятьсот", u"шестьсот",
    u"семьсот", u"восемьсот", u"девятьсот"};

// Noun endings by class 1..4 (index 0 unused).
struct Noun {
    const char16_t *stem;
    std::array<const char16_t *, 5> endings;
};

constexpr Noun kMillion = {u"миллион", {u"", u"", u"а", u"а", u"ов"}};
constexpr Noun kThousand = {u"тысяч", {u"", u"а", u"и", u"и", u""}};
constexpr Noun kRuble = {u"рубл", {u"", u"ь", u"я", u"я", u"ей"}};

constexpr Currency kOneRuble = 10000;
constexpr Currency kOneThousand = 1000 * kOneRuble;
constexpr Currency kOneMillion = 1000 * kOneThousand;
constexpr Currency kOneMilliard = 1000 * kOneMillion;
constexpr Currency kHalfKopeck = 50;

QString word(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QString nounForm(const Noun &noun, int wordClass)
{
    return word(noun.stem) + word(noun.endings[static_cast<std::size_t>(wordClass)]);
}

// Kopecks of a fraction of 1..9999 ten-thousandths, halves to the even neighbour; 99.5 kopecks
// and more stay at 99 rather than carry into the rubles.
Currency kopecks(Currency fraction)
{
    Currency k = fraction / 100;
    const Currency rest = fraction % 100;
    if (rest > 50 || (rest == 50 && k % 2 != 0))
        ++k;
    return k == 100 ? 99 : k;
}

} // namespace

TriadWords TriadInWords(int n)
{
    TriadWords result;
    if (n < 1 || n > 999)
        return result;
    if (n >= 100)
        result.words << word(kHundreds[static_cast<std::size_t>(n / 100)]);
    const int r = n % 100;
    if (r >= 10 && r <= 19) {
        result.words << word(kTeens[static_cast<std::size_t>(r - 10)]);
        result.wordClass = 4;
        return result;
    }
    if (r >= 20)
        result.words << word(kTens[static_cast<std::size_t>(r / 10)]);
    const int u = r % 10;
    if (u >= 1)
        result.words << word(kUnits[static_cast<std::size_t>(u)]);
    switch (u) {
    case 1:
        result.wordClass = 1;
        break;
    case 2:
        result.wordClass = 2;
        break;
    case 3:
    case 4:
        result.wordClass = 3;
        break;
    default:
        result.wordClass = 4;
        break;
    }
    return result;
}

QString AmountInWords(Currency amount)
{
    if (amount >= kOneMilliard || amount < kHalfKopeck)
        return {};

    const Currency rubles = amount / kOneRuble;
    Currency rest = amount;
    QStringList words;

    if (rest >= kOneMillion) {
        const auto m = static_cast<int>(rest / kOneMillion);
        const TriadWords triad = TriadInWords(m);
        words << triad.words << nounForm(kMillion, triad.wordClass);
        rest -= m * kOneMillion;
    }
    if (rest >= kOneThousand) {
        const auto t = static_cast<int>(rest / kOneThousand);
        TriadWords triad = TriadInWords(t);
        // Тысяча is feminine: одна тысяча, две тысячи.
        if (triad.wordClass == 1)
            triad.words.last() = QStringLiteral("одна");
        else if (triad.wordClass == 2)
            triad.words.last() = QStringLiteral("две");
        words << triad.words << nounForm(kThousand, triad.wordClass);
        rest -= t * kOneThousand;
    }
    int rubleClass = 4;
    if (rest >= kOneRuble) {
        const auto u = static_cast<int>(rest / kOneRuble);
        const TriadWords triad = TriadInWords(u);
        words << triad.words;
        rubleClass = triad.wordClass;
        rest -= u * kOneRuble;
    }
    // Under one ruble there are no words to put in brackets; "ноль" keeps the usual shape.
    if (words.isEmpty())
        words << QStringLiteral("ноль");

    QString text = QString::number(rubles) + QStringLiteral(" ( ") + words.join(QLatin1Char(' '))
        + QStringLiteral(" ) ") + nounForm(kRuble, rubleClass);
    if (rest > 0)
        text += QLatin1Char(' ') + QString::number(kopecks(rest)) + QStringLiteral(" коп.");
    return text;
}
