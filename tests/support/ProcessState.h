#pragma once
// Every process-wide object of the game and the engine that a test can leave behind, back to
// the state of a fresh process in one call. Fixtures call it when they set up and when they
// tear down, after their scene has ended and before their harness goes.

namespace testsupport {

void resetProcessState();

}  // namespace testsupport
