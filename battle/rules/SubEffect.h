#pragma once
// One tag of an effect's tag list ("EFF_DEC_HP(med)", "LAST", ...). Names and
// words are matched exactly and case-sensitively; anything else is `unknown`.
#include <string>
#include <string_view>

namespace zorbel {

class SubEffect {
public:
    enum class type_ {
        unknown = 0,
        EFF_DEC_HP = 1,
        EFF_INC_HP = 2,
        EFF_INC_IN_DMG = 3,
        EFF_DEC_IN_DMG = 4,
        EFF_INC_OUT_DMG = 5,
        EFF_DEC_OUT_DMG = 6,
        EFF_IMP_HIT = 7,
        EFF_REF_DMG = 8,
        EFF_INC_ACC = 9,
        EFF_DEC_ACC = 10,
        EFF_INC_DG = 11,
        EFF_DEC_DG = 12,
        EFF_LSE_TRN = 13,
        EFF_INC_CRIT = 14,
        EFF_DEC_CRIT = 15,
        EFF_CANCEL = 16,
        LAST = 17,
        RAND = 18,
        LENGTH = 19,
        EFF_AUTO_DEC_HP = 20,
    };

    enum class length_or_intensity_ {
        unknown = 0,
        short_ = 1,
        low_ = 2,
        shortMed_ = 3,
        lowMed_ = 4,
        med_ = 5,
        medLong_ = 6,
        medHigh_ = 7,
        long_ = 8,
        high_ = 9,
    };

    // A bare tag: no length or intensity.
    explicit SubEffect(type_ tag) : type(tag) {}
    // A tag with its argument; an argument that is no known word is kept as
    // written in `unparsed_length_or_intensity`.
    SubEffect(type_ tag, std::string_view argument);

    static type_ StringToSubEffectType(std::string_view name);
    static length_or_intensity_ StringToLengthOrIntensity(std::string_view word);
    static std::string_view TypeName(type_ tag);

    type_ type = type_::unknown;
    length_or_intensity_ length_or_intensity = length_or_intensity_::unknown;
    std::string unparsed_length_or_intensity;
};

}  // namespace zorbel
