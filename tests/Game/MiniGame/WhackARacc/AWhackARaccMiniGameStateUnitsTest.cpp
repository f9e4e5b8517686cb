// Whack-a-raccoon in a world with units and models: its insertion makes its
// models (mallet, rings, dial hand, barnbucks, raccoons, characters, dials);
// its removal leaves none of them, and no unit of the level either.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"
#include "Units/Core/AUnitManager.h"

using namespace unitmodels;

namespace {

class AWhackARaccUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    for (const char* szType : {"racforwaca", "barnbuck", "ulricforwaca", "ormondforwaca", "eggforwaca", "coyoteforwaca", "wacaarrow", "wackring",
                               "wacmallet", "wacadial"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
  }
};

}  // namespace

TEST_F(AWhackARaccUnitsTest, RemovalLeavesNoModelOfTheGameNorTheLevelNorItsUnits)
{
  AUnitType* pLevelUnit = MakeUnitType("whack_fence", "AMovableUnit", {"cowtype"});
  ASSERT_NE(pLevelUnit, nullptr);
  ASSERT_NE(Spawn(pLevelUnit, TVector4(3.0f, 0.0f, 0.0f, 1.0f), 0), nullptr);
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  // The game's level, as the transition loads it.
  AGameLoader::Terrain_Set(32, TTRUE, TTRUE, 0, 0, 0, 0);
  ASSERT_NE(AGameLoader::GetTerrain(), nullptr);
  {
    AWhackARaccMiniGameState oGame;
    oGame.OnInsertion();
    // The mallet, two rings, the dial hand, 20 barnbucks, 9 raccoons, 4
    // characters and 4 dials.
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore + 41);
    oGame.OnRemoval();
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore - 1) << "the level unit's body went with it";
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("whack_fence"), 0);
    EXPECT_EQ(AGameLoader::GetTerrain(), nullptr);
  }
}
