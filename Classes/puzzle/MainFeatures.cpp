/*
 * Keeps the one feature set shared by the whole process, which is the do-nothing default until
 * another is installed.
 */
#include "puzzle/MainFeatures.h"

namespace {
std::shared_ptr<MainFeatures>& current() {
    static std::shared_ptr<MainFeatures> features = std::make_shared<MainFeatures>();
    return features;
}
}  // namespace

MainFeatures& MainFeatures::installed() { return *current(); }

void MainFeatures::install(std::shared_ptr<MainFeatures> features) {
    current() = features ? std::move(features) : std::make_shared<MainFeatures>();
}
