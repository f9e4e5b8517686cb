// Gate crash in a world with units and models: its insertion spawns the
// four jumpers and makes the gate and the spectators; its removal leaves no
// jumper and no model of the game; the gate is drawn opaque where the rules
// have it.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Assets/AModelInstance.h"
#include "Render/TSceneObject.h"
#include "MiniGame/GateCrash/AGateCrashGame.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "Services/AGameLoaderService.h"
#include "Units/Core/AUnitManager.h"

using namespace unitmodels;

namespace {

class AGateCrashUnitsTest : public UnitModelTest
{
protected:
  // The game selects its pit; it goes with the test.
  void TearDown() override
  {
    AGameLoaderService::Get().DestroyLevel();
    UnitModelTest::TearDown();
  }
  void MakeTypes()
  {
    for (const char* szType : {"gcpipe", "ms_gen_cow_anims", "ms_gen_goat_anims", "ms_gen_horse"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
    ASSERT_NE(MakeUnitType("player_mudjump", "AMovableUnit", {"cowtype"}), nullptr);
  }
};

}  // namespace

TEST_F(AGateCrashUnitsTest, RemovalLeavesNoJumperNorModelOfTheGame)
{
  MakeTypes();
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  {
    AGateCrashMinigameState oGame;
    oGame.OnInsertion();
    const TINT32 iJumpers = m_pUnits->GetUnitCountOfType("player_mudjump");
    EXPECT_EQ(iJumpers, 4);
    // The jumpers' bodies, the gate and three spectators.
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore + iJumpers + 4);
    oGame.OnRemoval();
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("player_mudjump"), 0);
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore);
  }
}

// The gate is drawn with its opacity on, fully opaque; the model's +y, its
// length, ends on the side the rules sweep over the posts, at every angle
// round the pivot.
TEST_F(AGateCrashUnitsTest, TheGateIsDrawnOpaqueWithItsTipAlongTheRulesDirection)
{
  MakeTypes();
  AGateCrashMinigameState oGame;
  oGame.OnInsertion();
  ASSERT_NE(oGame.GetGate(), nullptr);
  AModelInstance* pGate = oGame.GetGate()->GetModelInstance().Get();
  ASSERT_NE(pGate, nullptr);
  ASSERT_NE(pGate->GetSceneObject(), nullptr);
  EXPECT_EQ(pGate->GetSceneObject()->GetFlags() & TSceneObject::Flags_Opacity, TSceneObject::Flags_Opacity);
  EXPECT_EQ(pGate->GetSceneObject()->GetFadeParams().y, 1.0f);
  const TVector4 vPivot(3.0f, -0.5f, 7.0f, 1.0f);
  for (float fAngle : {0.0f, 0.7f, 1.5707964f, -2.0f, 3.0f})
  {
    oGame.UpdateGateModel(vPivot, fAngle);
    TMatrix44 oMatrix;
    pGate->GetLocalMatrix(oMatrix);
    const TVector4 vTip = oMatrix.GetTranslation() + oMatrix.AsBasisVector4(1) * 4.0f;
    EXPECT_NEAR(vTip.y, vPivot.y, 1e-4f) << "level with the pivot at " << fAngle;
    const TVector4 vWay = AGateCrashRules::DirectionOf(fAngle);
    EXPECT_NEAR(vTip.x, vPivot.x + 4.0f * vWay.x, 1e-3f) << fAngle;
    EXPECT_NEAR(vTip.z, vPivot.z + 4.0f * vWay.z, 1e-3f) << fAngle;
  }
  oGame.OnRemoval();
}
