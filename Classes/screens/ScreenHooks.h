#pragma once
// Hands the main puzzle its pause dialog and result screen, and adds the screens to the state
// dump. Called once at launch.

namespace screens {
void installHooks();
}
