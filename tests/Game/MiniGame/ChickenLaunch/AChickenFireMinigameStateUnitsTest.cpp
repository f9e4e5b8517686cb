// Chicken launch in a world with models: its insertion makes the chicken
// (its goggles on), the thrower, the judge and the ten score cards, and
// runs the range's windmills; its removal leaves none of them.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "Units/ASimAnimModelHelperManager.h"

#include <memory>
#include <string>

using namespace unitmodels;

namespace {

class AChickenFireUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    std::vector<std::string> aTypes = {"ormondFireProgram", "cfp_americanm", "cfp_americanf", "cfp_ulric", "cfp_goggles"};
    for (int i = 1; i <= 10; i++) aTypes.push_back((i < 10 ? "ch_scorecard_0" : "ch_scorecard_") + std::to_string(i));
    for (const std::string& rType : aTypes)
      ASSERT_NE(MakeType(rType.c_str(), PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << rType;
    if (!ASimAnimModelHelperManager::GetSingleton()) m_pHelpers = std::make_unique<ASimAnimModelHelperManager>();
  }
  void TearDown() override
  {
    m_pHelpers.reset();
    UnitModelTest::TearDown();
  }

  std::unique_ptr<ASimAnimModelHelperManager> m_pHelpers;
};

}  // namespace

TEST_F(AChickenFireUnitsTest, RemovalLeavesNoModelNorWindmillOfTheGame)
{
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  ASSERT_NE(pHelpers, nullptr);
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  const TINT32 iHelpersBefore = pHelpers->GetNumHelpers();
  {
    AChickenFireMinigameState oGame;
    oGame.OnInsertion();
    EXPECT_NE(oGame.GetGoggles(), nullptr);
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore + 14) << "chicken, goggles, thrower, judge and ten cards";
    ASSERT_NE(oGame.GetWindmills(), nullptr);
    EXPECT_EQ(pHelpers->GetNumHelpers(), iHelpersBefore + 1);
    oGame.OnRemoval();
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore);
    EXPECT_EQ(pHelpers->GetNumHelpers(), iHelpersBefore);
    EXPECT_EQ(oGame.GetGoggles(), nullptr);
  }
}
