#pragma once
// The "state" section of the headless state dump: every uiData field and the table sizes.

namespace StateDump {
void registerSection();
}
