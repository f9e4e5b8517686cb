// The unit manager inside the running game: while the root task reports a
// pause or a change of mode, an update only carries out the deferred
// destructions.
#include <gtest/gtest.h>

#include "Game/GameTestSupport.h"
#include "Game/Render/RendererTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Tasks/ARootTask.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Two units go through a gated update and then an ordinary one, once for a mode change and once
// for a pause. One unit was only asked to go and the other is already destroyed, so the gated
// update must mark the first yet free neither. The ordinary update then frees both.
TEST(AUnitManagerInTheGame, APausedOrTransitioningGameOnlyRetiresTheUnitsThatAskedForIt)
{
  // The game's start-up data and its folders go here.
  testsupport::TTempFolder oFolder;
  // The game runs in a child process, and the lambda's return value becomes the exit code checked
  // below: 0 for success, the count of failed checks otherwise, or 100 and 101 when going on would
  // dereference null.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    CHILD_CHECK(rendertest::StartGame());
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    ARootTask* pRoot = ARootTask::GetSingleton();
    if (!pUnits || !pRoot) return 100;
    testsupport::TAssertCounter oCounter;
    unittest::TreePtr pBlock(unittest::TypeBlock("cow").Build());
    AUnitType* pType = pUnits->GetUnitFactory()->AddUnitType("cow", pBlock.get());
    CHILD_CHECK(pType != nullptr);

    for (int iCase = 0; iCase < 2; iCase++)
    {
      AUnit* pAsked = pUnits->SpawnUnitAt(pType, TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
      AUnit* pRetired = pUnits->SpawnUnitAt(pType, TVector4(1, 0, 0, 1), TVector4(0, 0, 1, 1));
      CHILD_CHECK(pAsked && pRetired);
      if (!pAsked || !pRetired) return 101;
      const TINT32 iAsked = pAsked->GetId(), iRetired = pRetired->GetId();
      // The request leaves the unit unmarked until an update, while DestroyUnit marks at once.
      pUnits->RequestUnitDeletion(pAsked);
      pUnits->DestroyUnit(pRetired);
      if (iCase == 0)
        pRoot->SetTransitioning(TTRUE);
      else
        pRoot->SetPaused(TTRUE);
      pUnits->OnUpdate(0.1f);
      // Retired, but not freed.
      CHILD_CHECK(pUnits->FindUnitById(iAsked) == pAsked && pAsked->IsMarkedForDeletion());
      // The pointers may still be compared and used here because the gated update skipped the
      // freeing.
      CHILD_CHECK(pUnits->FindUnitById(iRetired) == pRetired);
      // Both flags are cleared whichever was set, so the second round starts from a running game.
      pRoot->SetTransitioning(TFALSE);
      pRoot->SetPaused(TFALSE);
      pUnits->OnUpdate(0.1f);
      CHILD_CHECK(pUnits->FindUnitById(iAsked) == nullptr);
      CHILD_CHECK(pUnits->FindUnitById(iRetired) == nullptr);
    }
    CHILD_CHECK(oCounter.Count() == 0);
    rendertest::StopGame();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
