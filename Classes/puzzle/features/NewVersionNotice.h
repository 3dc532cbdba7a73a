#pragma once
// The new-version notice: once per installed build, when a newer version is published, a popup
// on the shared flow queue that can send the player to the store.

#include <string>

class MainScene;

namespace features {

// Leading decimal number of a text ("" or no digits gives 0; out of range is clamped).
int leadingNumber(const std::string& text);
bool newVersionNoticeWanted(int teachIndex, bool shownForBuild, int publishedVersion, int installedVersion);

// Scene start: queues the popup step when its conditions hold.
void scheduleNewVersionNotice(MainScene* layer);
// The popup step itself (shows over the running main scene).
void showNewVersionNotice();

}  // namespace features
