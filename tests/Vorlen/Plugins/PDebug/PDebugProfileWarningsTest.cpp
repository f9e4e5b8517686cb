// Profiler samples over frames, and the warnings list: counting, the full
// table, a text whose CRC-32 is 0.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugProfileSample.h"
#include "Plugins/PDebug/PDebugWarnings.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace {

// Feeds times to profiler samples and formatted texts to the warnings list, then compares what
// their listing functions report. Ending a frame closes the samples' current frame first and then
// advances the frame counter, whose value each warning keeps as its last frame. Samples and
// warnings live in lists shared by the whole process, so samples leave theirs at the end of their
// scope and the warnings are cleared around each test.
void EndFrame()
{
  PDebugProfile_EndFrame();
  PDebug_CountFrame();
}

std::vector<TUINT32> ProfileOrder()
{
  std::vector<TUINT32> aOrder;
  // A lambda without captures can serve as a plain function pointer, so the vector travels through
  // the user pointer. The first constructor argument identifies each sample.
  PDebugProfile_ForEach([](void* a_pUser, PDebugProfileSample* a_pSample) { static_cast<std::vector<TUINT32>*>(a_pUser)->push_back(a_pSample->GetFirstValue()); },
                        &aOrder);
  return aOrder;
}

TEST(PDebugProfileTest, SamplesKeepTheirLargestFrame)
{
  PDebugProfileSample oFirst(1, 10);
  PDebugProfileSample oSecond(2, 20);
  // A sample without any time averages to 0 instead of dividing by zero.
  EXPECT_EQ(PDebugProfileSample_AveragePerFrame(&oFirst), 0.0f);
  PDebugProfileSample_AddTime(&oFirst, 0.25f);
  EXPECT_EQ(PDebugProfileSample_AveragePerFrame(&oFirst), 0.25f) << "a sample of this frame divides by one";

  PDebugProfileSample_AddTime(&oSecond, 1.0f);
  PDebugProfileSample_AddTime(&oFirst, 0.25f);
  // Touched in the order last touched, then the idle ones.
  EXPECT_EQ(ProfileOrder(), (std::vector<TUINT32>{2, 1}));
  EndFrame();
  EXPECT_EQ(oFirst.GetFrameCalls(), 0);
  EXPECT_EQ(oFirst.GetFrameTime(), 0.0f);
  // The two times of 0.25 add up to a frame of 0.5 with 2 calls. The later frame of 0.125 is
  // smaller and leaves this record alone.
  EXPECT_EQ(oFirst.GetLargestFrameTime(), 0.5f);
  EXPECT_EQ(oFirst.GetLargestFrameCalls(), 2);

  PDebugProfileSample_AddTime(&oFirst, 0.125f);
  EndFrame();
  EXPECT_EQ(oFirst.GetLargestFrameTime(), 0.5f);
  EXPECT_EQ(oFirst.GetTotalTime(), 0.625f);
  EXPECT_EQ(oFirst.GetTotalCalls(), 3);
  EXPECT_EQ(PDebugProfileSample_AveragePerCall(&oFirst), 0.625f / 3.0f);
  // 0.625 over two frames; the 3 calls over the same two frames give 1.5.
  EXPECT_EQ(PDebugProfileSample_AveragePerFrame(&oFirst), 0.625f / 2.0f);
  EXPECT_EQ(PDebugProfileSample_CallsPerFrame(&oFirst), 1.5f);
  EXPECT_EQ(ProfileOrder(), (std::vector<TUINT32>{2, 1}));
  {
    // A sample joins the list when constructed and leaves it when destroyed, so the count is 3
    // only inside this block.
    PDebugProfileSample oGone(3, 0);
    EXPECT_EQ(ProfileOrder().size(), 3u);
  }
  EXPECT_EQ(ProfileOrder(), (std::vector<TUINT32>{2, 1}));
}

struct Warning
{
  std::string oText;
  TINT32 iCount;
  TINT32 iLastFrame;
  bool operator==(const Warning&) const = default;
};

std::vector<Warning> Warnings()
{
  std::vector<Warning> aWarnings;
  PDebugWarnings_ForEach(
    [](void* a_pUser, const char* a_szText, TINT32 a_iCount, TINT32 a_iLastFrame) {
      static_cast<std::vector<Warning>*>(a_pUser)->push_back({a_szText, a_iCount, a_iLastFrame});
    },
    &aWarnings);
  return aWarnings;
}

class PDebugWarningsTest : public ::testing::Test
{
protected:
  void SetUp() override { PDebugWarnings_Clear(); }
  void TearDown() override { PDebugWarnings_Clear(); }
};

TEST_F(PDebugWarningsTest, EqualWarningsShareAnEntry)
{
  for (int i = 0; i < 10; i++)
  {
    PDebugWarnings_Add("missing %s %d", "texture", 7);
    PDebug_CountFrame();
  }
  // The counter moved on once more after the tenth add, so the last frame is one behind it.
  EXPECT_EQ(Warnings(), (std::vector<Warning>{{"missing texture 7", 10, PDebug_GetFrameCount() - 1}}));

  // A text whose CRC-32 (with its terminator) is 0 counts like any other.
  const char* szZero = "warning 48 ;th:";
  // Stops the test if the hash of this text is no longer 0, since the checks below would then
  // prove nothing.
  ASSERT_EQ(crExecutor_HashString(szZero), 0u);
  PDebugWarnings_Add("%s", szZero);
  PDebugWarnings_Add("%s", szZero);
  EXPECT_EQ(PDebugWarnings_GetNumUsed(), 2);
  EXPECT_EQ(Warnings()[0], (Warning{szZero, 2, PDebug_GetFrameCount()})) << "the entry of hash 0 is the first";

  // Cut to 255 characters.
  PDebugWarnings_Add("%s", std::string(300, 'w').c_str());
  bool bCut = false;
  // Searched for in the whole list, because entries do not come out in the order they were added.
  for (const Warning& rWarning : Warnings()) bCut |= rWarning.oText == std::string(255, 'w');
  EXPECT_TRUE(bCut);
}

TEST_F(PDebugWarningsTest, TheTwoHundredAndFiftySixthEntrySaysTooMany)
{
  // 255 different texts use 255 entries, and the notice "Too many warnings" takes the last one,
  // which makes 256.
  for (int i = 0; i < 255; i++) PDebugWarnings_Add("warning %d", i);
  EXPECT_EQ(PDebugWarnings_GetNumUsed(), 256);
  const std::vector<Warning> aFull = Warnings();
  int iTooMany = 0;
  for (const Warning& rWarning : aFull) iTooMany += rWarning.oText == "Too many warnings";
  EXPECT_EQ(iTooMany, 1);
  // Advancing the frame makes a changed last frame visible. Once the table is full, even the known
  // "warning 3" keeps its old count and frame.
  PDebug_CountFrame();
  PDebugWarnings_Add("warning %d", 3);
  PDebugWarnings_Add("another");
  EXPECT_EQ(Warnings(), aFull);
}

}  // namespace
