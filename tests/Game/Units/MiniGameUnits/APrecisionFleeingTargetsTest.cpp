// The precision squirt's coyote and raccoon: a squirt sends them through
// "yuk", a run and a 2.5 s fade into hiding, once until the reset puts them
// back, visible, where they started.
#include "Animation/AAnimatableObject.h"
#include "FSM/AFunction.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/MiniGameUnits/APrecisionCoyote.h"
#include "Units/MiniGameUnits/APrecisionRacoon.h"

using namespace unitmodels;

namespace {

class APrecisionFleeingTargetsTest : public UnitModelTest
{
protected:
  // Squirted, then frames of dt until it is gone (at most a_iMax frames).
  template <class Unit>
  static int FramesUntilHidden(Unit* a_pUnit, float a_fDeltaTime, int a_iMax)
  {
    for (int i = 1; i <= a_iMax; i++)
    {
      a_pUnit->UpdateComponents(a_fDeltaTime);
      if (!a_pUnit->IsVisible()) return i;
    }
    return -1;
  }
  template <class Unit>
  void CheckFlight(Unit* a_pUnit)
  {
    const TVector4 vStart(3.0f, 0.0f, 4.0f, 1.0f);
    a_pUnit->SetStartPosition(vStart);
    a_pUnit->SetTarget(a_pUnit);
    a_pUnit->OnSquirted(TFALSE);
    EXPECT_TRUE(a_pUnit->IsVisible());
    EXPECT_EQ(a_pUnit->GetSteer()->GetPositionRef().x, 3.0f);
    EXPECT_EQ(a_pUnit->GetSteer()->GetPositionRef().z, 4.0f);
    EXPECT_NE(a_pUnit->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);

    a_pUnit->OnSquirted(TTRUE);
    EXPECT_EQ(a_pUnit->GetState(), APrecisionFlight::STATE_YUK);
    EXPECT_TRUE(a_pUnit->IsSquirted());
    EXPECT_EQ(a_pUnit->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);

    // Yuk (not in the test's set), the run (no network: there at once),
    // then 0.4 of opacity a second: 2.5 s at 0.1 s a frame, plus the frames
    // that switch states.
    const int iFrames = FramesUntilHidden(a_pUnit, 0.1f, 100);
    EXPECT_GE(iFrames, 26);
    EXPECT_LE(iFrames, 30);
    EXPECT_EQ(a_pUnit->GetState(), APrecisionFlight::STATE_IDLE);
    EXPECT_EQ(a_pUnit->GetFlight().GetOpacity(), 0.0f);

    // Still squirted: a second squirt does not start it again.
    a_pUnit->OnSquirted(TTRUE);
    EXPECT_EQ(a_pUnit->GetState(), APrecisionFlight::STATE_IDLE);

    a_pUnit->OnSquirted(TFALSE);
    EXPECT_TRUE(a_pUnit->IsVisible());
    EXPECT_FALSE(a_pUnit->IsSquirted());
    EXPECT_EQ(a_pUnit->GetFlight().GetOpacity(), 1.0f);
  }
};

TEST_F(APrecisionFleeingTargetsTest, ASquirtedCoyoteYuksRunsFadesInTwoAndAHalfSecondsAndComesBackOnAReset)
{
  AUnitType* pType = MakeUnitType("sharp_coyote", "APrecisionCoyote", {"cowtype"});
  ASSERT_NE(pType, nullptr);
  auto* pCoyote = static_cast<APrecisionCoyote*>(Spawn(pType));
  ASSERT_NE(pCoyote, nullptr);
  pCoyote->SetSteerType(&TGetClass(AInteriorSteer));
  CheckFlight(pCoyote);
  EXPECT_EQ(pCoyote->GetAttackTimer(), 2.0f);

  // The script native zeroes the attack timer.
  TGetClass(APrecisionCoyote).Initialize();
  AFunction* pNative = APrecisionCoyote::ms_oFunctionTable.FindFunction(TPString8("playerattacked"));
  ASSERT_NE(pNative, nullptr);
  PPropertyValue oResult;
  PProperties::PPropertyValueArray oArgs(1);
  pNative->Call(pCoyote, &oResult, oArgs);
  EXPECT_EQ(pCoyote->GetAttackTimer(), 0.0f);
}

TEST_F(APrecisionFleeingTargetsTest, ARaccoonFleesTheSameWayAndIdlesInItsLoop)
{
  AUnitType* pType = MakeUnitType("sharp_racoon", "APrecisionRacoon", {"cowtype"});
  ASSERT_NE(pType, nullptr);
  auto* pRacoon = static_cast<APrecisionRacoon*>(Spawn(pType));
  ASSERT_NE(pRacoon, nullptr);
  pRacoon->SetSteerType(&TGetClass(AInteriorSteer));
  pRacoon->OnSquirted(TFALSE);
  pRacoon->UpdateComponents(0.1f);
  EXPECT_TRUE(pRacoon->GetAnimatableObject()->IsAnimationPlaying(TPString8("idle_lp"), 0.0f) ||
              pRacoon->GetAnimatableObject()->IsAnimationQueued(TPString8("idle_lp")));
  CheckFlight(pRacoon);
}

}  // namespace
