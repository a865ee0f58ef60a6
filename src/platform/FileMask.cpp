#include "platform/FileMask.h"

namespace FileMask {

bool isSimple(QStringView mask)
{
    return !mask.contains(QLatin1Char('['));
}

bool matches(QStringView name, QStringView mask)
{
    auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    // Greedy matching with one point to come back to: the last "*" and where its run ends.
    qsizetype n = 0, m = 0;
    qsizetype star = -1, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask.at(m) == QLatin1Char('*')) {
            star = m++;
            resume = n;
        } else if (m < mask.size() && (mask.at(m) == QLatin1Char('?') || same(mask.at(m), name.at(n)))) {
            ++m;
            ++n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

} // namespace FileMask
