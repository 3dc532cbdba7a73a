/*
 * Decides whether to announce a newer version and runs the popup as one step of the shared flow
 * queue. scheduleNewVersionNotice checks the conditions at scene start and appends
 * showNewVersionNotice to the queue. Once that step runs, it must call next() exactly when it is
 * over: at once if nothing can be shown, otherwise from closeNotice after a button press.
 */
#include "puzzle/features/NewVersionNotice.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/FlowSelector.h"
#include "app/HostBridge.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "puzzle/LayerMain.h"
#include "puzzle/PuzzleServices.h"
#include "screens/LayerBase.h"
#include "state/HostConfig.h"
#include "state/Settings.h"
#include "state/uiData.h"

using namespace engine;
namespace services = puzzle::services;

namespace features {

namespace {

// Removes the backdrop while the parent is still known, then the popup, which may be freed by that
// and is not used afterwards. The queue moves on even if the popup had no parent.
void closeNotice(Node* popup) {
    if (Node* parent = popup->getParent()) {
        parent->removeChildByName(kPopupBackdropName, true);
        popup->removeFromParent();
    }
    FlowSelector::shared()->next();
}

}  // namespace

int leadingNumber(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // With a 64-bit long, "3000000000" parses without ERANGE and the INT_MAX test clamps it to
    // 2147483647; with a 32-bit long strtol reports ERANGE and the sign of v picks the limit.
    if (errno == ERANGE || v > INT_MAX) return v < 0 ? INT_MIN : INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool newVersionNoticeWanted(int teachIndex, bool shownForBuild, int publishedVersion, int installedVersion) {
    return teachIndex == 4 && !shownForBuild && publishedVersion > installedVersion;
}

void scheduleNewVersionNotice(MainScene*) {
    if (uiData::teachIndex != 4) return;
    if (Settings::getBool(HostConfig::keyPrefix(), false)) return;
    const int published = HostBridge::getRemoteConfigInt("versionCode");
    const int installed = leadingNumber(HostBridge::getConfig(8));
    // The stored flag was ruled out above, hence the false.
    if (!newVersionNoticeWanted(uiData::teachIndex, false, published, installed)) return;
    FlowSelector::shared()->append([] { showNewVersionNotice(); });
}

void showNewVersionNotice() {
    LayerMain* layer = LayerMain::current();
    Node* popup = layer ? services::loadLayout("Layer_Updatedversion.csb") : nullptr;
    if (!popup) {
        FlowSelector::shared()->next();  // nothing to show: the queue goes on
        return;
    }
    centerNode(popup);
    if (auto* later = dynamic_cast<ui::Widget*>(popup->getChildByName("Button_0"))) {
        later->addClickEventListener([popup](Ref*) {
            services::playEffect("sound/click.mp3");
            closeNotice(popup);
        });
    }
    if (auto* update = dynamic_cast<ui::Widget*>(popup->getChildByName("Button_1"))) {
        update->addClickEventListener([popup](Ref*) {
            services::playEffect("sound/click.mp3");
            HostBridge::rate();
            closeNotice(popup);
        });
    }
    showPopupWindow(layer, popup, 0.5f);
    // Stored on showing, not on closing, so quitting with the popup open does not bring it back. A
    // layout that failed to load returns earlier and leaves the flag unset.
    Settings::setBool(HostConfig::keyPrefix(), true);
}

}  // namespace features
