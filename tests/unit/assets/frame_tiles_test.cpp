// The frame tiles are drawn from one table of neighbour cases: it must give every code 3..48
// exactly once, and the codes the splice board computes for sample neighbourhoods.
#include <gtest/gtest.h>

#include <set>

#include "../../../tools/common/frames.h"

namespace {

TEST(FrameTiles, TableCoversEveryCodeOnce) {
  std::set<int> codes;
  for (const frames::FrameCase& f : frames::kFrames) EXPECT_TRUE(codes.insert(f.code).second) << f.code;
  EXPECT_EQ(codes.size(), 46u);
  EXPECT_EQ(*codes.begin(), 3);
  EXPECT_EQ(*codes.rbegin(), 48);
}

TEST(FrameTiles, NeighbourhoodsGiveTheirCodes) {
  struct Case {
    bool n, e, s, w, ne, se, sw, nw;
    int code;
  };
  const Case cases[] = {
      {false, false, false, false, false, false, false, false, 0},
      {true, false, false, false, true, false, false, false, 10},   // NE does not count beside N
      {true, true, true, true, true, true, true, true, 45},
      {false, false, false, false, false, true, false, false, 3},
      {false, true, false, false, false, false, true, false, 28},
      {false, false, true, true, true, false, false, false, 40},
      {false, false, false, false, true, true, true, true, 44},
      {true, false, true, false, false, false, false, false, 19},
  };
  for (const Case& c : cases) EXPECT_EQ(frames::codeFor(c.n, c.e, c.s, c.w, c.ne, c.se, c.sw, c.nw), c.code);
}

}  // namespace
