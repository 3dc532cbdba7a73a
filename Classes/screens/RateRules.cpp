#include "screens/RateRules.h"

#include <cctype>

namespace rate_rules {

int starNumberFromName(const std::string& parentName) {
    // Only the first 8 characters of the name take part, as the name buffer holds 8.
    const std::string name = parentName.substr(0, 8);
    static const std::string prefix = "Star_";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    int value = 0;
    bool any = false;
    for (std::size_t i = prefix.size(); i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + (name[i] - '0');
        any = true;
    }
    return any ? value : 0;
}

}  // namespace rate_rules
