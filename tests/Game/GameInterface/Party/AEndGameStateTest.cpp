// The ending's player: hidden with what it carries, its movement and
// component updates off, its animation controllers on.
#include <gtest/gtest.h>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "GameInterface/Party/AEndGameState.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace animtest;

namespace {

// Checks the one static call that prepares the player for the ending, on a character carrying a
// hat. Body, hat, controllers and state bits are first put into the opposite of the wanted state,
// so that each expectation shows a change made by the call.
class EndGamePlayer : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    testsupport::TGameServices::Set();
  }
};

}  // namespace

TEST_F(EndGamePlayer, IsHiddenWithItsAttachmentsStillAndAnimated)
{
  AUnit* pPlayer = MakeCharacter("farmer");
  ASSERT_NE(pPlayer, nullptr);
  AAnimatableObject* pBody = Body(pPlayer);
  AAnimatableObject* pHat = MakeObject(MakeType("hat", PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  // Shown first, so that finding it hidden later is the work of the call, which has to reach
  // attached objects too.
  pHat->SetVisible(TTRUE, TFALSE);
  m_pObjects->AttachObject(pHat, pBody, -1, 0, TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
  // An empty list would let the later loop over the controllers pass without checking anything.
  ASSERT_FALSE(pBody->GetAnimControllers().IsEmpty());
  pBody->SetAnimControllersDisabled(TTRUE);
  pPlayer->SetStateBit2(TTRUE);
  pPlayer->SetStateBit3(TTRUE);
  pPlayer->SetStateBit4(TTRUE);

  // Static, so no ending state has to be made or pushed.
  AEndGameState::HidePlayerForTheEnding(pPlayer);

  EXPECT_FALSE(pBody->GetModelInstance()->IsVisible());
  EXPECT_FALSE(pHat->GetModelInstance()->IsVisible());
  for (auto it = pBody->GetAnimControllers().Begin(); it != pBody->GetAnimControllers().End(); ++it) EXPECT_FALSE(it->IsDisabled());
  EXPECT_EQ(pPlayer->GetFlags() & (AUnit::STATE_MOVEMENT | AUnit::STATE_UPDATE_COMPONENTS), 0u);
  // The late update must survive, so clearing the whole flag word would be wrong.
  EXPECT_NE(pPlayer->GetFlags() & AUnit::STATE_LATE_UPDATE, 0u);
}
