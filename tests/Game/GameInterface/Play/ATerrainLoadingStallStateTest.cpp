// The loading stall: its boxed message, built on activation, and its own
// pop on the first update that finds the terrain loaded.
#include "support/TScreenTest.h"

#include "GameInterface/Play/ATerrainLoadingStallState.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

class ATerrainLoadingStallStateTest : public testsupport::TScreenTest
{
protected:
  // Members are constructed before this body runs, so the terrain already exists when the state is
  // pushed.
  ATerrainLoadingStallStateTest() { m_oWorld.m_pStates->PushState(new AGameState); }
  ATerrainInterface m_oTerrain{4, 5242880, 7340032, -1};
};

}  // namespace

TEST_F(ATerrainLoadingStallStateTest, ALoadedTerrainPopsItOnItsFirstUpdateAndTheMessageGoes)
{
  m_oWorld.m_pStates->PushState(new ATerrainLoadingStallState);
  ATerrainLoadingStallState* pStall = static_cast<ATerrainLoadingStallState*>(Current());
  // Kept as a bare address because the stall may be freed during the frame; later it is only
  // compared, never read through.
  const void* pBackground = &pStall->GetBackground();
  // No frame has run yet, so the box and its text must have been built by the push itself.
  EXPECT_EQ(pStall->GetBackground().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(pStall->GetMessage().GetParent(), &pStall->GetBackground());
  EXPECT_FLOAT_EQ(pStall->GetBackground().GetWidth(), pStall->GetMessage().GetWidth() + 16.0f);
  // The pop is expected on the very next frame only because the terrain is already loaded.
  ASSERT_TRUE(m_oTerrain.IsLoaded());
  Frame();
  EXPECT_NE(Current(), pStall);
  const T2GUIElement* pRoot = m_pGUI->GetRootElement();
  for (T2GUIElement* pChild = pRoot->GetNextChild(nullptr); pChild; pChild = pRoot->GetNextChild(pChild))
    EXPECT_NE(static_cast<const void*>(pChild), pBackground) << "the message left the screen";
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
