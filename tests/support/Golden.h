#pragma once
// Golden pictures: a frame is compared with tests/goldens/NAME.png at a quarter of its size
// (each 4 x 4 block averaged), within a tolerance, so that rendering noise passes while a
// missing, moved or recoloured element fails. With POLYBLOCK_UPDATE_GOLDENS=1 in the
// environment the frame becomes the new golden instead (and the check passes).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// `rgba` holds width x height pixels, top row first.
::testing::AssertionResult matchesGolden(const std::string& name, int width, int height,
                                         const std::vector<uint8_t>& rgba);
// The same for a PNG file (a screenshot of the desktop program).
::testing::AssertionResult matchesGolden(const std::string& name, const std::string& pngPath);

}  // namespace testsupport
