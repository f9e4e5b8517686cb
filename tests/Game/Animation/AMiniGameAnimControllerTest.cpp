// The mini-game controllers: the alien cow's eight-direction running and
// combat rolls, the chasing-chicks player with the chick it holds, the dart
// thrower, and the fall off the bike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/ADartThrowAnimController.h"
#include "Animation/AFallingCowAnimController.h"
#include "Assets/AModelInstance.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

namespace {

PropertyBlock MiniGameAnimControllerLoop(const char* a_szName, const char* a_szExported)
{
  return Anim(a_szName, a_szExported, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Every animation goes in under the same key, so the set block holds repeated "NamedAnimation"
// entries in the order given. A null controller name leaves the controller block out, which is how
// the held chick gets a body that does not choose its own animations.
PropertyBlock MiniGameAnimControllerTypeOf(const char* a_szModel, const std::vector<PropertyBlock>& a_rAnimations, const char* a_szController)
{
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("default"));
  for (const PropertyBlock& rAnimation : a_rAnimations) oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  PropertyBlock oType;
  oType.Add("Model", PropertyValue::String(a_szModel));
  oType.Add("NamedAnimationSet", PropertyValue::Block(oSet));
  if (a_szController) oType.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String(a_szController))));
  return oType;
}

// The chick test's expected rates are worked out from these numbers: steer speed over the animated
// speed of the gait, held to at most 1.5. A walk at 3 gives 3 / 2 = 1.5, and a sprint at 16 gives
// 16 / 8 = 2, held to 1.5.
PropertyBlock Traits()
{
  PropertyBlock oTraits;
  oTraits.Add("AnimatedWalkSpeed", PropertyValue::Float(2.0f));
  oTraits.Add("AnimatedRunSpeed", PropertyValue::Float(5.0f));
  oTraits.Add("AnimatedSprintSpeed", PropertyValue::Float(8.0f));
  oTraits.Add("MaxAesRunSpeedRatio", PropertyValue::Float(1.5f));
  return oTraits;
}

// Lists all running base animations, not just the newest. A comparison with a single name
// therefore also demands that the previous animation has left the list, which is why the tests
// step a few frames before they look.
std::vector<std::string> Base(AAnimatableObject* a_pObject)
{
  std::vector<std::string> aNames;
  const AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
  for (auto it = rInterface.GetBaseAnimations().Begin(); it != rInterface.GetBaseAnimations().End(); ++it)
    aNames.push_back(it->GetNamedAnimation()->GetName().GetString());
  return aNames;
}

// Unit direction in the ground plane, measured from +Z towards +X: 0 gives (0, 0, 1), 90 gives (1,
// 0, 0) and -90 gives (-1, 0, 0). The factor is pi / 180.
TVector4 Turned(TFLOAT a_fDegrees)
{
  const TFLOAT fRadians = a_fDegrees * 0.017453292f;
  return TVector4(std::sin(fRadians), 0.0f, std::cos(fRadians), 0.0f);
}

using MiniGames = UnitTest;

}  // namespace

TEST(AlienAnimController, DirectionSectorsAreTheNearestEighthsOfATurn)
{
  const TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  // Sectors are 45 degrees wide and centred on their direction, so the borders lie at 22.5, 67.5
  // and so on. 44 and 46 both round to sector 1, -22 stays in 0 while -23 falls into 7, and
  // negative angles wrap: -135 is -3 eighths, which becomes 5.
  const std::vector<std::pair<TFLOAT, TINT32>> aCases = {{0.0f, 0},   {44.0f, 1},  {46.0f, 1},  {90.0f, 2},  {135.0f, 3}, {180.0f, 4},
                                                         {-135.0f, 5}, {-90.0f, 6}, {-45.0f, 7}, {-23.0f, 7}, {-22.0f, 0}, {-0.5f, 0}};
  for (const auto& rCase : aCases)
    EXPECT_EQ(AAlienAnimController::GetDirectionSector(vFacing, Turned(rCase.first)), rCase.second) << rCase.first << " degrees";
  // The name table is indexed by sector, so 90 degrees (sector 2) must be the east run and -90
  // (sector 6) the west run.
  EXPECT_STREQ(AAlienAnimController::ms_apszDirectionAnimations[2], "milk_run_e");
  EXPECT_STREQ(AAlienAnimController::ms_apszDirectionAnimations[6], "milk_run_w");
}

TEST_F(MiniGames, TheAlienCowRunsByDirectionAndRollsAside)
{
  assettest::WriteModel("data/models/alien.kvz",
                        TestModelWith({{"MN", false}, {"MNE", false}, {"ME", false}, {"MSE", false}, {"MS", false}, {"MSW", false}, {"MW", false},
                                       {"MNW", false}, {"RollR", false}, {"RollL", false}}));
  // The rolls are made without Loop so that they play once and can end; idle, walk and the
  // direction runs keep looping.
  std::vector<PropertyBlock> aAnimations = {MiniGameAnimControllerLoop("idle_lp", "Idle"), MiniGameAnimControllerLoop("walk_lp", "Walk"), Anim("milk_combatroll_r", "RollR"),
                                            Anim("milk_combatroll_l", "RollL")};
  // This order has to match ms_apszDirectionAnimations, because the loop below pairs the two by
  // index: entry 2 joins the east run to "ME".
  const char* const apszSequences[] = {"MN", "MNE", "ME", "MSE", "MS", "MSW", "MW", "MNW"};
  for (int i = 0; i < 8; i++) aAnimations.push_back(MiniGameAnimControllerLoop(AAlienAnimController::ms_apszDirectionAnimations[i], apszSequences[i]));
  AUnit* pUnit = MakeUnit(MakeUnitType("alien", "AAlienSteer", Traits()), MakeType("alienbody", MiniGameAnimControllerTypeOf("alien", aAnimations, "AAlienAnimControllerType")));
  ASSERT_NE(pUnit, nullptr);
  AAnimatableObject* pCow = Body(pUnit);
  AAlienSteer* pSteer = static_cast<AAlienSteer*>(pUnit->GetSteer());
  auto* pController = static_cast<AAlienAnimController*>(pCow->FindAnimController(&TGetClass(AAlienAnimController)));
  ASSERT_NE(pController, nullptr);
  auto Frames = [&](int a_iCount) {
    for (int i = 0; i < a_iCount; i++) Step(pCow, 0.1f);
  };

  // Aiming and moving to the right of where it faces: the east run.
  pSteer->SetAimMode(TTRUE);
  // The direction is relative to the world, and the cow is expected to face +Z here, so 90 degrees
  // lands in sector 2.
  pSteer->SetAimState(TTRUE, TFALSE, 0.0f, Turned(90.0f));
  pSteer->GetKinematics()->SetSpeed(4.0f);
  Frames(3);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"milk_run_e"}));

  // Turning on the spot walks until the turn is nearly done.
  pSteer->GetKinematics()->SetSpeed(0.0f);
  // With no speed, the third argument decides between walk and idle: 0.5 still walks, while 0.03
  // below already counts as done, although the turning flag stays set. The direction of 90 degrees
  // plays no part while the cow stands.
  pSteer->SetAimState(TTRUE, TTRUE, 0.5f, Turned(90.0f));
  Frames(2);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"walk_lp"}));
  pSteer->SetAimState(TTRUE, TTRUE, 0.03f, Turned(90.0f));
  Frames(2);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"idle_lp"}));

  // A roll to the right: rolled, then ended with the steer's dodge.
  pSteer->GetKinematics()->SetSpeed(4.0f);
  // Speed and direction are put back and stepped first, so that the dodge starts from the east run
  // rather than from idle.
  pSteer->SetAimState(TTRUE, TFALSE, 0.0f, Turned(90.0f));
  Frames(2);
  pSteer->StartDodge(Turned(90.0f));
  Frames(2);
  EXPECT_TRUE(pController->IsRolling());
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"milk_combatroll_r"}));
  EXPECT_FLOAT_EQ(pCow->GetAnimationSpeed(TPString8("milk_combatroll_r")), 0.97f);
  // With the two frames above this makes 1.6 seconds since the dodge began, enough for the roll to
  // play out. The test never calls EndDodge here, so the cleared dodge must come from the
  // controller.
  Frames(14);
  EXPECT_FALSE(pController->IsRolling());
  EXPECT_FALSE(pSteer->IsDodging()) << "the roll ended the dodge";

  // A roll asked for straight ahead does not roll.
  pSteer->SetAimState(TTRUE, TFALSE, 0.0f, Turned(0.0f));
  pSteer->StartDodge(Turned(0.0f));
  Frames(3);
  EXPECT_FALSE(pController->IsRolling());
  EXPECT_TRUE(pSteer->IsDodging());
  // Without a roll nothing has ended the dodge, so the test does it by hand to let the next
  // StartDodge begin from a clean state.
  pSteer->EndDodge();

  // Leaving milking mode during a roll asks for the idle and ends the roll.
  pSteer->SetAimState(TTRUE, TFALSE, 0.0f, Turned(-90.0f));
  Frames(2);
  pSteer->StartDodge(Turned(-90.0f));
  Frames(2);
  // Fatal on purpose: if no roll were running, the checks after SetMilkMode that rolling has
  // stopped would pass without proving anything.
  ASSERT_TRUE(pController->IsRolling());
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"milk_combatroll_l"}));
  // Roll and dodge must end inside this call, since they are checked before any step. Only the
  // change of animation needs the two frames that follow.
  pController->SetMilkMode(TFALSE);
  EXPECT_FALSE(pController->IsRolling());
  EXPECT_FALSE(pSteer->IsDodging());
  EXPECT_FALSE(pController->IsMilkMode());
  Frames(2);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"idle_lp"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MiniGames, AHeldChickKeepsInStepWithThePlayer)
{
  const std::vector<PropertyBlock> aAnimations = {MiniGameAnimControllerLoop("idle_lp", "Idle"), MiniGameAnimControllerLoop("walk_lp", "Walk"), MiniGameAnimControllerLoop("run_lp", "Run")};
  AUnit* pUnit = MakeUnit(MakeUnitType("chaser", "ATestWalkerSteer", Traits()), MakeType("chaserbody", MiniGameAnimControllerTypeOf("cow", aAnimations, "AChasingChicksAnimControllerType")));
  AAnimatableObject* pPlayer = Body(pUnit);
  ATestWalkerSteer* pSteer = static_cast<ATestWalkerSteer*>(pUnit->GetSteer());
  AAnimatableObject* pChick = MakeObject(MakeType("cc_chick_held", MiniGameAnimControllerTypeOf("cow", aAnimations, nullptr)));
  // The player is stepped first because its controller sets the chick's animation during that
  // step; the chick's own step then plays it in the same frame.
  auto Frames = [&](int a_iCount) {
    for (int i = 0; i < a_iCount; i++)
    {
      Step(pPlayer, 0.1f);
      Step(pChick, 0.1f);
    }
  };
  struct Case
  {
    TINT32 iGait;
    TFLOAT fSpeed;
    bool bChick;
    const char* szAnimation;
    TFLOAT fRate;
  };
  // Holding the chick halves the run and sprint rates, and the limit of 1.5 applies after the
  // halving. A run at 10 gives 10 / 5 / 2 = 1.0, one at 20 gives 4 / 2 = 2, held to 1.5, and a
  // sprint at 8 gives 0.5 instead of 1.0. The walk is not halved: 3 / 2 stays 1.5.
  const std::vector<Case> aCases = {
      {1, 3.0f, true, "walk_lp", 1.5f},   {2, 10.0f, true, "run_lp", 1.0f},  {2, 20.0f, true, "run_lp", 1.5f},
      {3, 8.0f, false, "run_lp", 1.0f},   {3, 16.0f, false, "run_lp", 1.5f}, {3, 8.0f, true, "run_lp", 0.5f},
  };
  for (const Case& rCase : aCases)
  {
    // Attaching and detaching happen only when a case differs from the one before, so the order of
    // the cases matters: held for three, let go for two, then held again.
    if (rCase.bChick && !pChick->GetAttachedParent())
      m_pObjects->AttachObject(pChick, pPlayer, -1, 2, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
    if (!rCase.bChick && pChick->GetAttachedParent()) m_pObjects->DetachObject(pChick, pPlayer);
    pSteer->Move(rCase.iGait, rCase.fSpeed);
    Frames(3);
    EXPECT_EQ(Base(pPlayer), (std::vector<std::string>{rCase.szAnimation})) << rCase.iGait << " " << rCase.fSpeed;
    EXPECT_FLOAT_EQ(pPlayer->GetAnimationSpeed(TPString8(rCase.szAnimation)), rCase.fRate) << rCase.iGait << " " << rCase.fSpeed;
    if (rCase.bChick)
    {
      EXPECT_FLOAT_EQ(pChick->GetAnimationSpeed(TPString8(rCase.szAnimation)), rCase.fRate) << "the chick in step";
    }
  }

  // Standing: the chick's idle at the player's time and weight.
  m_pObjects->AttachObject(pChick, pPlayer, -1, 2, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  pSteer->Move(0, 0.0f);
  Frames(3);
  // The time and weight calls below need idle_lp running on the chick, so the test stops here if
  // it is not.
  ASSERT_EQ(Base(pChick), (std::vector<std::string>{"idle_lp"}));
  // Time and weight are pulled apart on purpose, then only the player is stepped. If the two agree
  // afterwards, the player's controller did it and not the chick's own update.
  pPlayer->SetAnimationTime(TPString8("idle_lp"), 1.25f);
  pChick->SetAnimationWeight(TPString8("idle_lp"), 0.3f);
  Step(pPlayer, 0.1f);
  EXPECT_FLOAT_EQ(pChick->GetAnimationTime(TPString8("idle_lp")), pPlayer->GetAnimationTime(TPString8("idle_lp")));
  const AVorlenAnimationInterface& rPlayer = pPlayer->GetAnimationInterface();
  const AVorlenAnimationInterface& rChick = pChick->GetAnimationInterface();
  EXPECT_FLOAT_EQ(rChick.GetAnimationWeight(rChick.FindRunningAnimation(TPString8("idle_lp"))),
                  rPlayer.GetAnimationWeight(rPlayer.FindRunningAnimation(TPString8("idle_lp"))));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MiniGames, TheDartThrowerRaisesThrowsAndReturnsToIdle)
{
  assettest::WriteModel("data/models/thrower.kvz", TestModelWith({{"Raise", false}, {"Throw", false}}));
  // The throw has no Loop, so it can end by itself and make way for idle; a raised arm is held by
  // looping.
  const std::vector<PropertyBlock> aAnimations = {MiniGameAnimControllerLoop("darts_idle", "Idle"), MiniGameAnimControllerLoop("darts_raise", "Raise"), Anim("darts_throw", "Throw")};
  AUnit* pUnit = MakeUnit(MakeUnitType("thrower", "ATestWalkerSteer", Traits()), MakeType("throwerbody", MiniGameAnimControllerTypeOf("thrower", aAnimations, "ADartThrowAnimControllerType")));
  AAnimatableObject* pThrower = Body(pUnit);
  auto* pController = static_cast<ADartThrowAnimController*>(pThrower->FindAnimController(&TGetClass(ADartThrowAnimController)));
  ASSERT_NE(pController, nullptr);
  pController->SetAimValues(0.25f, -0.5f);
  EXPECT_FLOAT_EQ(pController->GetAimY(), -0.5f);

  // Raise and Throw switch the animation at once: both are checked before the first step.
  pController->Raise();
  EXPECT_EQ(Base(pThrower), (std::vector<std::string>{"darts_raise"}));
  pController->Throw();
  EXPECT_EQ(Base(pThrower), (std::vector<std::string>{"darts_throw"})) << "everything else stopped";
  pController->SetReturnToIdle(TTRUE);
  // Asking for idle does not cut the throw short. It still plays after 5 frames (0.5 seconds) and
  // has given way to idle after 13 (1.3 seconds).
  for (int i = 0; i < 5; i++) Step(pThrower, 0.1f);
  EXPECT_EQ(Base(pThrower), (std::vector<std::string>{"darts_throw"})) << "the throw plays out";
  for (int i = 0; i < 8; i++) Step(pThrower, 0.1f);
  EXPECT_EQ(Base(pThrower), (std::vector<std::string>{"darts_idle"}));
  // The return to idle was asked for earlier and is not withdrawn by the test, so Raise itself has
  // to clear it or idle would come back within these frames.
  pController->Raise();
  for (int i = 0; i < 3; i++) Step(pThrower, 0.1f);
  EXPECT_EQ(Base(pThrower), (std::vector<std::string>{"darts_raise"})) << "raising clears the return";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MiniGames, TheFallingCowFallsLandsLiesAndGetsUp)
{
  assettest::WriteModel("data/models/faller.kvz", TestModelWith({{"Fall", false}, {"Land", false}, {"GetUp", false}, {"BackFall", false},
                                                                {"BackLand", false}, {"BackGetUp", false}, {"Hold", false}}));
  // "hold" both loops and finishes at the end of its animation, so whatever is asked for next has
  // to wait for the running pass to end. The cow's own clips come in a plain and a "back" set,
  // chosen by the fall variant.
  const std::vector<PropertyBlock> aAnimations = {
      MiniGameAnimControllerLoop("bk_crashoffbike_loop", "Fall"),           Anim("bk_crashoffbike_land", "Land"),           Anim("bk_crashoffbike_getup", "GetUp"),
      MiniGameAnimControllerLoop("bk_crashoffbike_back_loop", "BackFall"),  Anim("bk_crashoffbike_back_land", "BackLand"),  Anim("bk_crashoffbike_back_getup", "BackGetUp"),
      Anim("hold", "Hold", PropertyBlock().Add("Loop", PropertyValue::Bool(true)).Add("DefaultFinishType", PropertyValue::String("EndOfAnim")))};
  AUnit* pUnit = MakeUnit(MakeUnitType("faller", "AFallingCowSteer"), MakeType("fallerbody", MiniGameAnimControllerTypeOf("faller", aAnimations, "AFallingCowAnimControllerType")));
  AAnimatableObject* pCow = Body(pUnit);
  AFallingCowSteer* pSteer = static_cast<AFallingCowSteer*>(pUnit->GetSteer());
  auto* pController = static_cast<AFallingCowAnimController*>(pCow->FindAnimController(&TGetClass(AFallingCowAnimController)));
  ASSERT_NE(pController, nullptr);
  EXPECT_TRUE(pController->IsDisabled()) << "until the bike manager starts it";
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_FALLING);
  auto Frames = [&](int a_iCount) {
    for (int i = 0; i < a_iCount; i++) Step(pCow, 0.1f);
  };

  // Launched while another animation plays to its end: the fall waits for
  // it, and starting it at once does not run the controller again and again.
  pCow->GetAnimationInterface().PlayAnimation(TPString8("hold"), -1.0f, TFALSE);
  Frames(1);
  // Enabled only after "hold" is running, so the controller's first update meets an animation that
  // will not give way at once.
  pController->SetDisabled(TFALSE);
  pSteer->SetFallState(TFALSE, TFALSE, 0.05f);
  Frames(1);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_FALLING);
  Frames(10);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"bk_crashoffbike_loop"}));

  // Landed: landing, then lying while the bike race runs.
  AGameStateController oStates;
  oStates.Create();
  testsupport::TGameServices oServices;
  // With the bike race on the stack the controller keeps the rider lying; this state is what the
  // later ResetStack takes away.
  oStates.PushState(new ABikeRaceMicroGame);
  pSteer->SetFallState(TTRUE, TFALSE, 0.5f);
  // The state moves on by one per step here, so the test steps singly to catch LANDING before it
  // turns into LYING.
  Frames(1);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_LANDING);
  Frames(1);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_LYING);
  // The second flag now allows getting up, yet 20 frames (2 seconds) change nothing while the race
  // state is there.
  pSteer->SetFallState(TTRUE, TTRUE, 0.5f);
  Frames(20);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_LYING) << "the race keeps the rider lying";

  // Without the race the rider gets up and finishes.
  oStates.ResetStack();
  Frames(1);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_GETTING_UP);
  Frames(1);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_GETTING_UP_END);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"bk_crashoffbike_getup"}));
  // GETTING_UP_END lasts as long as the get-up clip: it still holds after these 5 frames and has
  // turned into FINISHED 8 frames later.
  Frames(5);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_GETTING_UP_END);
  Frames(8);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_FINISHED);

  // Launched again, backwards: falling from the start.
  pController->SetFallVariant(1);
  pSteer->SetFallState(TFALSE, TFALSE, 0.0f);
  Frames(3);
  EXPECT_EQ(pController->GetState(), AFallingCowAnimController::STATE_FALLING);
  EXPECT_EQ(Base(pCow), (std::vector<std::string>{"bk_crashoffbike_back_loop"}));

  // Hidden: what plays finishes.
  pCow->SetVisible(TFALSE, TFALSE);
  Frames(3);
  EXPECT_TRUE(Base(pCow).empty());
  // Closes the stack that Create opened, ahead of the last check, so that an assertion raised
  // while tearing down is counted too.
  oStates.OnDestroy();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
