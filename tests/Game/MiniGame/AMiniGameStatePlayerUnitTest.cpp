// The player's unit hidden behind a mini-game's intro and shown for play: his
// animation controllers stand still while hidden and place his model at his
// steer again once he is shown.
#include <gtest/gtest.h>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "MiniGame/AMiniGameState.h"
#include "Units/Core/AAnimatedUnit.h"
#include "support/TGameServices.h"

using namespace animtest;

namespace {

class TShowingGame : public AMiniGameState
{
public:
  using AMiniGameState::ShowPlayerUnit;
};

class MiniGamePlayerUnit : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    testsupport::TGameServices::Set();
  }
  static bool AnyControllerRuns(AAnimatableObject* a_pObject)
  {
    for (auto it = a_pObject->GetAnimControllers().Begin(); it != a_pObject->GetAnimControllers().End(); ++it)
      if (!it->IsDisabled()) return true;
    return false;
  }
  static TFLOAT ModelX(AAnimatableObject* a_pObject)
  {
    TMatrix44 oMatrix;
    a_pObject->GetModelInstance()->GetLocalMatrix(oMatrix);
    return oMatrix.GetTranslation().x;
  }
};

}  // namespace

TEST_F(MiniGamePlayerUnit, HiddenHisControllersStandStillAndShownTheyPlaceHimAtHisSteer)
{
  AUnit* pPlayer = MakeCharacter("farmer");
  ASSERT_NE(pPlayer, nullptr);
  AAnimatableObject* pBody = Body(pPlayer);
  ASSERT_FALSE(pBody->GetAnimControllers().IsEmpty());
  auto* pSteer = static_cast<ATestWalkerSteer*>(pPlayer->GetSteer());

  TShowingGame::ShowPlayerUnit(static_cast<AAnimatedUnit*>(pPlayer), TFALSE);
  EXPECT_FALSE(pBody->GetModelInstance()->IsVisible());
  EXPECT_FALSE(AnyControllerRuns(pBody));
  EXPECT_EQ(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS, 0u);

  // Warped while hidden: shown, the next frame draws him where he stands.
  pSteer->m_oKinematics.SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  TShowingGame::ShowPlayerUnit(static_cast<AAnimatedUnit*>(pPlayer), TTRUE);
  EXPECT_TRUE(pBody->GetModelInstance()->IsVisible());
  EXPECT_NE(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS, 0u);
  Step(pBody, 0.1f);
  EXPECT_FLOAT_EQ(ModelX(pBody), 6.0f);

  // No unit: nothing to show.
  TShowingGame::ShowPlayerUnit(nullptr, TTRUE);
}
