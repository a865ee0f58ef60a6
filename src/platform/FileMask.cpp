#include "platform/FileMask.h"

#include "platform/UnicodeLike.h"

namespace FileMask {

bool isSimple(QStringView mask)
{
    return !mask.contains(QLatin1Char('['));
}

bool matches(QStringView name, QStringView mask)
{
    return UnicodeLike::Pattern::wildcard(mask).matches(name);
}

} // namespace FileMask
