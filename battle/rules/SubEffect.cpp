/*
 * Translates tag text into enum values and type names back into text. Type names come from the
 * shared kind table, argument words from the list here, and a search without a match ends in
 * unknown instead of an error.
 */
#include "battle/rules/SubEffect.h"

#include <array>
#include <utility>

namespace zorbel {
namespace {

constexpr std::array<std::pair<std::string_view, SubEffect::length_or_intensity_>, 9> kWords = {{
    {"short", SubEffect::length_or_intensity_::short_},
    {"low", SubEffect::length_or_intensity_::low_},
    {"short-med", SubEffect::length_or_intensity_::shortMed_},
    {"low-med", SubEffect::length_or_intensity_::lowMed_},
    {"med", SubEffect::length_or_intensity_::med_},
    {"med-long", SubEffect::length_or_intensity_::medLong_},
    {"med-high", SubEffect::length_or_intensity_::medHigh_},
    {"long", SubEffect::length_or_intensity_::long_},
    {"high", SubEffect::length_or_intensity_::high_},
}};

}  // namespace

SubEffect::SubEffect(type_ tag, std::string_view argument)
    : type(tag), length_or_intensity(StringToLengthOrIntensity(argument)) {
    // "med" leaves the text field empty, while "huge" gives unknown and is copied there, so the
    // original wording is not lost.
    if (length_or_intensity == length_or_intensity_::unknown) unparsed_length_or_intensity = argument;
}

SubEffect::type_ SubEffect::StringToSubEffectType(std::string_view name) {
    // "unknown" itself is no tag name: it stays unknown either way.
    for (size_t i = 1; i < kSubEffectKinds.size(); ++i) {
        if (kSubEffectKinds[i].name == name) return kSubEffectKinds[i].type;
    }
    return type_::unknown;
}

SubEffect::length_or_intensity_ SubEffect::StringToLengthOrIntensity(std::string_view word) {
    for (const auto& [text, value] : kWords) {
        if (text == word) return value;
    }
    return length_or_intensity_::unknown;
}

// Indexes the table by the enum's value, so the tag must be a declared enumerator.
std::string_view SubEffect::TypeName(type_ tag) { return KindOf(tag).name; }

}  // namespace zorbel
