#pragma once
// Plugs the main puzzle's features (props, diamonds, tutorial, quests' reward pieces, video
// mode, the new-version notice) into the main scene's hooks. Called once at launch.

namespace features {
void installHooks();
}
