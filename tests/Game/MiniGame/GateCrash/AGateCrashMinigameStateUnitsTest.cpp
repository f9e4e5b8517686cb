// Gate crash in a world with units and models: its insertion spawns the
// four jumpers and makes the gate and the spectators; its removal leaves no
// jumper and no model of the game.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "Units/AUnitManager.h"

using namespace unitmodels;

namespace {

class AGateCrashUnitsTest : public UnitModelTest
{
};

}  // namespace

TEST_F(AGateCrashUnitsTest, RemovalLeavesNoJumperNorModelOfTheGame)
{
  for (const char* szType : {"gcpipe", "ms_gen_cow_anims", "ms_gen_goat_anims", "ms_gen_horse"})
    ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
  ASSERT_NE(MakeUnitType("player_mudjump", "AMovableUnit", {"cowtype"}), nullptr);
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
