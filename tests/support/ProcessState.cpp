#include "support/ProcessState.h"

#include "LeaderBoard.h"
#include "app/FlowSelector.h"
#include "app/ZelkSDK.h"
#include "engine/host/HostCalls.h"
#include "engine/net/HttpClient.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/Tutorial.h"
#include "state/MusicHelper.h"
#include "state/uiData.h"

namespace testsupport {

void resetProcessState() {
    // the game: pending host requests first, since their listeners reach into the rest
    ZelkSDK::reset();
    zelk::resetLeaderBoardState();
    zelk::LeaderBoard::clearSettings();
    FlowSelector::shared()->clear();
    puzzle::resetProcessState();
    features::resetTeachObjects();
    QuestMaster::purgeShared();
    MusicHelper::purgeShared();
    uiData::destroyInstance();
    uiData::restoreDefaults();
    // the engine's links to the host and the network (the harness resets the engine itself)
    engine::setHostBackend(nullptr);
    engine::setHostCallbackPoster(nullptr);
    engine::net::HttpClient::setSharedPoster(nullptr);
}

}  // namespace testsupport
