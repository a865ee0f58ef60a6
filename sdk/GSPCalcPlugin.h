// GSPCalcPlugin.h: a header-only C++ helper for writing a Veldora calculator plug-in.
//
// Derive one class from gsp::Calculator, answer its three questions with ordinary C++ values
// (std::u16string, std::vector), and name the class once with GSP_DECLARE_CALCULATOR:
//
//     class MyCalculator final : public gsp::Calculator {
//         gsp::PlugInfo plugInfo() override { ... }
//         gsp::ParamOption paramOption() override { ... }
//         gsp::Result calculate(const gsp::CalculationData &data) override { ... }
//     };
//     GSP_DECLARE_CALCULATOR(MyCalculator)
//
// The helper does the rest: the exported GSPQueryProc, the reference counting, the conversion
// of texts and arrays to and from the shared allocator, and the exception boundary. Nothing
// thrown inside the class reaches the program: a failed calculation becomes the result 0 with
// the error's message as the explanation; a failed plugInfo or paramOption an empty record.
//
// Needs C++17. Each GSPQueryProc call creates a new instance of the class.
#ifndef GSPCALCPLUGIN_H
#define GSPCALCPLUGIN_H

#include "GSPCalcSDK.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gsp {

// Money: a count of ten-thousandths (1 ruble = 10000).
using Currency = std::int64_t;
inline constexpr Currency CurrencyScale = 10000;

struct PlugInfo {
    std::u16string ver;
    double date = 0;                 // days since 30 December 1899
    std::u16string countryInter;
    std::u16string versionInfo;
    int dateActBegin = 0;
    int dateActEnd = GSP_DATE_ACT_UNLIMITED;
    std::string currencyLetterCode;  // at most 8 bytes are kept
};

// One choice group (court, instance, payer) or the group of tick boxes.
struct Choice {
    bool enable = false;
    std::u16string caption;
    std::vector<std::u16string> params;
};

struct ParamOption {
    Choice sud;
    Choice instance;
    Choice face;
    bool mrotEnable = false;
    std::u16string mrotCaption;
    Currency mrotDefValue = 0;
    Choice otherOptions;
};

struct CalculationData {
    int sud = 0;
    int instance = 0;
    int face = 0;
    std::vector<bool> otherOpt;
    Currency sum = 0;
    Currency mrot = 0;
    bool calcString = true;
    bool calcValue = true;

    // Whether tick box `index` is ticked; false for a box the program did not send.
    bool option(std::size_t index) const { return index < otherOpt.size() && otherOpt[index]; }
};

struct Result {
    Currency value = 0;
    std::u16string stringValue;
};

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
inline std::u16string fromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0xFFFD;
        std::size_t extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        std::size_t used = 1;
        bool ok = true;
        for (; used <= extra; ++used) {
            if (i + used >= text.size()
                || (static_cast<unsigned char>(text[i + used]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + used]) & 0x3F);
        }
        static constexpr std::uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            i += ok ? used : (used > 1 ? used : 1);
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += used;
    }
    return out;
}

namespace detail {

inline TGSPString toC(const std::u16string &text)
{
    if (text.empty())
        return TGSPString{0, nullptr};
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<GSPInteger>::max()))
        throw std::length_error("text too long");
    static_assert(sizeof(char16_t) == sizeof(GSPChar));
    std::vector<GSPChar> units(text.size());
    std::memcpy(units.data(), text.data(), text.size() * sizeof(GSPChar));
    const TGSPString s = GSPStringMake(units.data(), static_cast<GSPInteger>(units.size()));
    if (s.Chars == nullptr)
        throw std::bad_alloc();
    return s;
}

inline std::u16string fromC(const TGSPString &s)
{
    if (s.Length <= 0 || s.Chars == nullptr)
        return {};
    std::u16string text(static_cast<std::size_t>(s.Length), u'\0');
    std::memcpy(text.data(), s.Chars, text.size() * sizeof(GSPChar));
    return text;
}

inline TGSPStringArray toC(const std::vector<std::u16string> &items)
{
    if (items.empty())
        return TGSPStringArray{0, nullptr};
    if (items.size() >= static_cast<std::size_t>(std::numeric_limits<GSPInteger>::max()))
        throw std::length_error("too many entries");
    TGSPStringArray a = GSPStringArrayMake(static_cast<GSPInteger>(items.size()));
    if (a.Items == nullptr)
        throw std::bad_alloc();
    try {
        for (std::size_t i = 0; i < items.size(); ++i)
            a.Items[i] = toC(items[i]);
    } catch (...) {
        GSPStringArrayFree(&a);
        throw;
    }
    return a;
}

inline CalculationData fromC(const TGSCalculationData &d)
{
    CalculationData data;
    data.sud = d.Sud;
    data.instance = d.Instance;
    data.face = d.Face;
    if (d.OtherOpt.Count > 0 && d.OtherOpt.Items != nullptr) {
        data.otherOpt.resize(static_cast<std::size_t>(d.OtherOpt.Count));
        for (std::size_t i = 0; i < data.otherOpt.size(); ++i)
            data.otherOpt[i] = d.OtherOpt.Items[i] != 0;
    }
    data.sum = d.Sum;
    data.mrot = d.Mrot;
    data.calcString = d.CalcString != 0;
    data.calcValue = d.CalcValue != 0;
    return data;
}

// The message of the exception being handled, for the user.
inline std::u16string currentMessage() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &e) {
            const std::u16string text = fromUtf8(e.what() ? e.what() : "");
            return text.empty() ? std::u16string(u"Ошибка модуля расчета") : text;
        } catch (...) {
            return u"Ошибка модуля расчета";
        }
    } catch (...) {
        return {};
    }
}

struct Object;

} // namespace detail

// The base of a plug-in's calculator class.
class Calculator
{
public:
    Calculator() = default;
    Calculator(const Calculator &) = delete;
    Calculator &operator=(const Calculator &) = delete;
    virtual ~Calculator() = default;

    virtual PlugInfo plugInfo() = 0;
    virtual ParamOption paramOption() = 0;
    virtual Result calculate(const CalculationData &data) = 0;

    // The program's translation of `text`; `text` itself when the program gave no callback.
    std::u16string translate(const std::u16string &text, bool upCase = false) const
    {
        if (m_translate.Code == nullptr)
            return text;
        TGSPString value = detail::toC(text);
        TGSPString trans{0, nullptr};
        m_translate.Code(m_translate.Data, &trans, &value, upCase ? GSP_TRUE : GSP_FALSE);
        GSPStringFree(&value);
        std::u16string result;
        try {
            result = detail::fromC(trans);
        } catch (...) {
            GSPStringFree(&trans);
            throw;
        }
        GSPStringFree(&trans);
        return result;
    }

private:
    friend struct detail::Object;
    TGSPNotifyGetTranslate m_translate{nullptr, nullptr};
};

namespace detail {

// The object the program holds: the interface first, so that a pointer to the interface is a
// pointer to the object.
struct Object {
    iGSPCalc_Plugin iface;
    std::atomic<std::uint32_t> refs;
    Calculator *calculator;

    static Object *self(iGSPCalc_Plugin *This) { return reinterpret_cast<Object *>(This); }

    static int32_t GSP_CALL queryInterface(iGSPCalc_Plugin *This, const TGSPGuid *riid, void **ppv)
    {
        if (ppv == nullptr)
            return GSP_E_POINTER;
        *ppv = nullptr;
        static constexpr TGSPGuid unknown{0x00000000, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
        if (This == nullptr || riid == nullptr || std::memcmp(riid, &unknown, sizeof unknown) != 0)
            return GSP_E_NOINTERFACE;
        addRef(This);
        *ppv = This;
        return GSP_S_OK;
    }

    static uint32_t GSP_CALL addRef(iGSPCalc_Plugin *This)
    {
        return This == nullptr ? 0 : ++self(This)->refs;
    }

    static uint32_t GSP_CALL release(iGSPCalc_Plugin *This)
    {
        if (This == nullptr)
            return 0;
        Object *object = self(This);
        const std::uint32_t left = --object->refs;
        if (left == 0) {
            delete object->calculator;
            delete object;
        }
        return left;
    }

    static void GSP_CALL setTranslateProc(iGSPCalc_Plugin *This, const TGSPNotifyGetTranslate *proc)
    {
        if (This == nullptr)
            return;
        self(This)->calculator->m_translate =
            proc != nullptr ? *proc : TGSPNotifyGetTranslate{nullptr, nullptr};
    }

    static void GSP_CALL reservedProc(iGSPCalc_Plugin *) {}

    static void GSP_CALL getPlugInfo(iGSPCalc_Plugin *This, TGSPPlugInfo *result)
    {
        if (result == nullptr)
            return;
        std::memset(result, 0, sizeof *result);
        if (This == nullptr)
            return;
        try {
            const PlugInfo info = self(This)->calculator->plugInfo();
            result->Ver = toC(info.ver);
            result->Date = info.date;
            result->CountryInter = toC(info.countryInter);
            result->VersionInfo = toC(info.versionInfo);
            result->DateActBegin = info.dateActBegin;
            result->DateActEnd = info.dateActEnd;
            std::memcpy(result->CurrencyLetterCode, info.currencyLetterCode.data(),
                        std::min(info.currencyLetterCode.size(), sizeof result->CurrencyLetterCode));
        } catch (...) {
            GSPPlugInfoFree(result);
        }
    }

    static void GSP_CALL getParamOption(iGSPCalc_Plugin *This, TGSPParamOption *result)
    {
        if (result == nullptr)
            return;
        std::memset(result, 0, sizeof *result);
        if (This == nullptr)
            return;
        try {
            const ParamOption o = self(This)->calculator->paramOption();
            result->SudEnable = o.sud.enable ? GSP_TRUE : GSP_FALSE;
            result->SudCaption = toC(o.sud.caption);
            result->SudParams = toC(o.sud.params);
            result->InstanceEnable = o.instance.enable ? GSP_TRUE : GSP_FALSE;
            result->InstanceCaption = toC(o.instance.caption);
            result->InstanceParams = toC(o.instance.params);
            result->FaceEnable = o.face.enable ? GSP_TRUE : GSP_FALSE;
            result->FaceCaption = toC(o.face.caption);
            result->FaceParams = toC(o.face.params);
            result->MROTEnable = o.mrotEnable ? GSP_TRUE : GSP_FALSE;
            result->MROTCaption = toC(o.mrotCaption);
            result->MROTDefValue = o.mrotDefValue;
            result->OtherOptionsEnable = o.otherOptions.enable ? GSP_TRUE : GSP_FALSE;
            result->OtherOptionsCaption = toC(o.otherOptions.caption);
            result->OtherOptionsParams = toC(o.otherOptions.params);
        } catch (...) {
            GSPParamOptionFree(result);
        }
    }

    static void GSP_CALL calculateGSP(iGSPCalc_Plugin *This, const TGSCalculationData *data,
                                      TGSPResult *result)
    {
        if (result == nullptr)
            return;
        std::memset(result, 0, sizeof *result);
        try {
            if (This == nullptr || data == nullptr)
                throw std::invalid_argument("Нет данных для расчета");
            const Result r = self(This)->calculator->calculate(fromC(*data));
            result->StringValue = toC(r.stringValue);
            result->Value = r.value;
        } catch (...) {
            GSPResultFree(result);
            try {
                result->StringValue = toC(currentMessage());
            } catch (...) {
                result->StringValue = TGSPString{0, nullptr};
            }
        }
    }

    static const iGSPCalc_PluginVtbl *vtable()
    {
        static const iGSPCalc_PluginVtbl table = {
            &queryInterface, &addRef,      &release,        &setTranslateProc,
            &reservedProc,   &getPlugInfo, &getParamOption, &calculateGSP,
        };
        return &table;
    }

    template<class T>
    static iGSPCalc_Plugin *create() noexcept
    {
        Calculator *calculator = nullptr;
        try {
            calculator = new T();
            auto *object = new Object{{vtable()}, {1}, calculator};
            return &object->iface;
        } catch (...) {
            delete calculator;
            return nullptr;
        }
    }
};

} // namespace detail
} // namespace gsp

// Exports GSPQueryProc for the calculator class `ClassName`; use it once per library.
#define GSP_DECLARE_CALCULATOR(ClassName)                                                          \
    extern "C" GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf)                       \
    {                                                                                              \
        if (Intf != nullptr)                                                                       \
            *Intf = ::gsp::detail::Object::create<ClassName>();                                    \
    }

#endif // GSPCALCPLUGIN_H
