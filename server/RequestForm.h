#pragma once
// The form of the two requests: which parameters each must carry, how long each may be and
// what it may contain. A request that fails here is refused before anything else looks at it.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pbserver {

using Params = std::vector<std::pair<std::string, std::string>>;  // decoded, in arrival order

struct ParamRule {
    const char* name;
    std::size_t maxLength;
    enum class Kind { Text, Digits, Hex } kind = Kind::Text;
    bool mayBeEmpty = true;
};

// "/User/myid" and "/Appdata/commit".
const std::vector<ParamRule>& playerIdForm();
const std::vector<ParamRule>& commitForm();

// The values by name, or the reason the request is refused ("missing parameter uuid", ...).
// Parameters outside the form are ignored.
struct FormResult {
    std::map<std::string, std::string> values;
    std::string error;  // empty when the request fits
};
FormResult readForm(const Params& params, const std::vector<ParamRule>& form);

}  // namespace pbserver
