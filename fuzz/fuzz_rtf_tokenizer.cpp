// The RTF tokenizer alone on arbitrary bytes: it must end, never read outside the input, and
// hand out only tokens that lie inside it. Every \u skips the fallback of up to 10 characters,
// as the reader does.

#include "rtf/RtfTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfTokenizer tokenizer(input);
    RtfToken token;
    size_t count = 0;
    while (tokenizer.next(token)) {
        if (++count > size)
            std::abort(); // every token takes at least one byte
        if (!token.text.isEmpty()
            && (token.text.data() < input.data()
                || token.text.data() + token.text.size() > input.data() + input.size()))
            std::abort();
        if (token.type == RtfToken::Type::ControlWord && token.text.size() > RtfTokenizer::MaxWordLength)
            std::abort();
        if (token.type == RtfToken::Type::ControlWord && token.text == "u" && token.hasParameter)
            tokenizer.skipFallback(int(size % 11));
    }
    return 0;
}
