#pragma once
// Reads a JSON object whose members are all plain values (strings, numbers,
// true, false, null), as the key-value store writes it, in one pass that
// builds no tree: memory stays near the text's own size, and a value nested
// below the top object (an array, an object) refuses the whole text the
// moment it is met. Numbers are handed over as written, so that one beyond
// any machine type costs its own member, not the text.
#include "engine/core/Result.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FlatJsonValue {
    enum class Kind { Null, Boolean, Integer, Number, String };
    Kind kind = Kind::Null;
    // A number as written ("-12", "1e400"), a string decoded, "true" or "false".
    std::string text;
};

// Calls `member` for each member in order (a repeated key comes again). An
// error names what is wrong: "not valid JSON (at byte N)", "not a JSON
// object", "a value is nested below the top object".
Status ReadFlatJsonObject(std::string_view text,
                          const std::function<void(std::string key, FlatJsonValue value)>& member);

}  // namespace engine
