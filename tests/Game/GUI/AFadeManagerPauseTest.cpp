// The pause of the root task freezes the screen fades (a root task without
// the engine's scheduler has no children).
#include <gtest/gtest.h>

#include <memory>

#include "GUI/AFadeManager.h"
#include "Tasks/ARootTask.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

TEST(AFadeManagerPauseTest, PausedFadesStandStill)
{
  testsupport::TAssertCounter oAsserts;
  std::unique_ptr<ARootTask> pRoot(new ARootTask);
  AFadeManager oFades;
  AFade* pFade = oFades.StartFade(AFade::Colour(255, 0, 0, 0), AFade::Colour(0, 0, 0, 0), 1.0f);
  pRoot->SetPaused(TTRUE);
  EXPECT_FALSE(oFades.OnUpdate(0.5f));
  EXPECT_EQ(pFade->GetElapsed(), 0.0f);
  EXPECT_TRUE(oFades.HasActiveFades(TTRUE)) << "unfinished, it stays active";
  pFade->Update(2.0f);
  oFades.OnUpdate(0.5f);
  EXPECT_EQ(oFades.GetNumFades(), 1) << "a finished fade waits too";
  pRoot->SetPaused(TFALSE);
  EXPECT_TRUE(oFades.OnUpdate(0.0f));
  EXPECT_EQ(oFades.GetNumFades(), 0);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
