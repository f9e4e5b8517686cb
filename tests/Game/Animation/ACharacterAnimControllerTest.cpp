// The character, basic and attached controllers on units that move under a
// steer: the locomotion by gait and speed, the outside requests that suspend
// it (and the demo player's one-shots that give it back), the placement of
// the model, and the rider on a carrier's head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAttachedAnimController.h"
#include "Animation/ABasicAnimController.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/ANamedAnimationSet.h"
#include "Assets/AModelInstance.h"
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/MiniGames/DemoChasingChicks.h"
#include "Math/TMath.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;


namespace {

// A looping animation keeps running until something replaces it. The plain Anim used for "wave"
// ends by itself, which the tests of outside requests need.
PropertyBlock CharacterAnimControllerLoop(const char* a_szName, const char* a_szExported)
{
  return Anim(a_szName, a_szExported, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Builds the animation set "default" with one "NamedAnimation" entry per block. Leaving an
// animation out is how the tests provoke the fallbacks of the controller.
PropertyBlock Set(const std::vector<PropertyBlock>& a_rAnimations)
{
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("default"));
  for (const PropertyBlock& rAnimation : a_rAnimations) oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  return oSet;
}

// Unlike the set, the controller is always named here, so the same set can be run under the
// character, the basic or the attached controller.
PropertyBlock BodyType(const char* a_szModel, const char* a_szController, const PropertyBlock& a_rSet)
{
  PropertyBlock oBody;
  oBody.Add("Model", PropertyValue::String(a_szModel));
  oBody.Add("NamedAnimationSet", PropertyValue::Block(a_rSet));
  oBody.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String(a_szController))));
  return oBody;
}

// A demo body on the test model: its loops idle, its other animations
// wave once; their breakpoints are left out.
PropertyBlock DemoBody(fixtures::PropertyNode oWrapped)
{
  PropertyBlock oBody;
  // The body's properties sit inside the first entry of the wrapping node, and at(0) throws if
  // there is none. The node came in by value, so the changes below affect only this copy.
  for (auto& [rName, rValue] : oWrapped.aProperties.at(0).second.aProperties)
  {
    if (rName == "Model")
    {
      oBody.Add(rName, PropertyValue::String("cow"));
      continue;
    }
    if (rName == "NamedAnimationSet")
      for (auto& [rItem, rAnimation] : rValue.aProperties)
      {
        if (rItem != "NamedAnimation") continue;
        bool bLoop = false;
        // Looks through all fields first, because "Loop" may stand after "ExportedName" and the
        // choice of sequence below depends on it. A Loop of 0 counts as not looping.
        for (const auto& [rKey, rField] : rAnimation.aProperties) bLoop = bLoop || (rKey == "Loop" && rField.iValue != 0);
        std::vector<std::pair<std::string, PropertyValue>> aKept;
        for (auto& [rKey, rField] : rAnimation.aProperties)
        {
          if (rKey == "Breakpoint") continue;
          // Replaces the sequence name with one the test model has. "throw_raccoon", for example,
          // does not loop and so becomes "Wave", while its own name and its other fields stay as
          // they are.
          aKept.emplace_back(rKey, rKey == "ExportedName" ? PropertyValue::String(bLoop ? "Idle" : "Wave") : rField);
        }
        // Swapped in only after the loop, because rKey and rField refer into the list it replaces.
        rAnimation.aProperties = std::move(aKept);
      }
    // Everything but the model and the adjusted animations passes through as it is, so the body
    // keeps the controller settings of the demo.
    oBody.Add(rName, rValue);
  }
  return oBody;
}

PropertyBlock DemoPlayerBody()
{
  return DemoBody(demoworld::PlayerBodyObjectType(demoworld::kPlayerMale));
}

// Makes units under a test steer whose gait, speed and position are set by hand. A test moves the
// steer, lets Frames() run the controller on the unit's body, and reads the result through
// Running() and Speed().
class Characters : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    PropertyBlock oTraits;
    // These speeds are the divisors of the playback rates: walking at 3 gives 3 / 2 = 1.5 and
    // sprinting at 16 gives 16 / 8 = 2. Running at 10 would give 10 / 5 = 2 but is held to the
    // ratio of 1.5 set below.
    oTraits.Add("AnimatedWalkSpeed", PropertyValue::Float(2.0f));
    oTraits.Add("AnimatedRunSpeed", PropertyValue::Float(5.0f));
    oTraits.Add("AnimatedSprintSpeed", PropertyValue::Float(8.0f));
    oTraits.Add("MaxAesRunSpeedRatio", PropertyValue::Float(1.5f));
    m_pWalker = MakeUnitType("walker", "ATestWalkerSteer", oTraits);
    testsupport::TGameServices::Set();
  }

  AUnit* Walker(const PropertyBlock& a_rSet, const char* a_szController = "ACharacterAnimControllerType")
  {
    // The counter gives each body type its own name, "body0", "body1" and so on, so several sets
    // can be used within one test.
    const std::string oName = "body" + std::to_string(m_iTypes++);
    return MakeUnit(m_pWalker, MakeType(oName.c_str(), BodyType("cow", a_szController, a_rSet)));
  }
  // The cast is unchecked and relies on the unit types here being made with "ATestWalkerSteer".
  static ATestWalkerSteer* SteerOf(AUnit* a_pUnit) { return static_cast<ATestWalkerSteer*>(a_pUnit->GetSteer()); }
  // Frames until the requests of the controller have started.
  void Frames(AUnit* a_pUnit, int a_iCount = 2)
  {
    for (int i = 0; i < a_iCount; i++) Step(Body(a_pUnit), 0.1f);
  }
  static TFLOAT Speed(AUnit* a_pUnit, const char* a_szName) { return Body(a_pUnit)->GetAnimationSpeed(TPString8(a_szName)); }
  // Lists the base animations first and the overlays after them. Expected lists must keep that
  // order, and the last name is an overlay whenever one runs.
  static std::vector<std::string> Running(AUnit* a_pUnit)
  {
    std::vector<std::string> aNames;
    const AVorlenAnimationInterface& rInterface = Body(a_pUnit)->GetAnimationInterface();
    for (const auto* pList : {&rInterface.GetBaseAnimations(), &rInterface.GetOverlayAnimations()})
      for (auto it = pList->Begin(); it != pList->End(); ++it) aNames.push_back(it->GetNamedAnimation()->GetName().GetString());
    return aNames;
  }

  AUnitType* m_pWalker = nullptr;
  int m_iTypes = 0;
};

}  // namespace

// Covers each gait with a full set, then the fallbacks when animations are missing, a walk that
// runs as an overlay, and a steer that does the animating itself.
TEST_F(Characters, GaitAndSpeedChooseTheLocomotion)
{
  const PropertyBlock oFull = Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk"), CharacterAnimControllerLoop("run_lp", "Run"), CharacterAnimControllerLoop("sprint_lp", "Jump")});
  struct Case
  {
    const char* szWhat;
    PropertyBlock oSet;
    // Gait 0 stands, 1 walks, 2 runs and 3 sprints.
    TINT32 iGait;
    TFLOAT fSpeed;
    std::vector<std::string> aRunning;
    TFLOAT fRate;  // of the last running animation
  };
  // The fallbacks differ by gait. A run without its animation goes straight to the idle, while a
  // sprint tries the run, then the walk, then the idle, and keeps its own rate of 16 / 8 = 2
  // without the run's cap. Without an idle nothing plays, even if a walk exists.
  const std::vector<Case> aCases = {
      {"standing", oFull, 0, 0.0f, {"idle_lp"}, 1.0f},
      {"walking", oFull, 1, 3.0f, {"walk_lp"}, 1.5f},
      {"running: capped", oFull, 2, 10.0f, {"run_lp"}, 1.5f},
      {"sprinting", oFull, 3, 16.0f, {"sprint_lp"}, 2.0f},
      {"walking backwards", oFull, 1, -3.0f, {"walk_lp"}, -1.5f},
      {"running without a run", Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk")}), 2, 10.0f, {"idle_lp"}, 1.0f},
      {"sprinting without sprint or run", Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk")}), 3, 16.0f, {"walk_lp"}, 2.0f},
      {"sprinting without a sprint", Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk"), CharacterAnimControllerLoop("run_lp", "Run")}), 3, 16.0f, {"run_lp"}, 2.0f},
      {"only an idle", Set({CharacterAnimControllerLoop("idle_lp", "Idle")}), 3, 16.0f, {"idle_lp"}, 1.0f},
      {"no idle", Set({CharacterAnimControllerLoop("walk_lp", "Walk")}), 1, 3.0f, {}, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    AUnit* pUnit = Walker(rCase.oSet);
    ASSERT_NE(pUnit, nullptr);
    SteerOf(pUnit)->Move(rCase.iGait, rCase.fSpeed);
    Frames(pUnit, 3);
    EXPECT_EQ(Running(pUnit), rCase.aRunning) << rCase.szWhat;
    // Calling back() on an empty list is undefined, and with nothing running there is no rate to
    // compare.
    if (!rCase.aRunning.empty())
    {
      EXPECT_FLOAT_EQ(Speed(pUnit, rCase.aRunning.back().c_str()), rCase.fRate) << rCase.szWhat;
    }
  }

  // A walk overlay blends over the idle at the speed factor and stops at gait 0.
  AUnit* pOverlay = Walker(Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Blink")}));
  SteerOf(pOverlay)->Move(1, 3.0f);
  Frames(pOverlay);
  // Here the walk is built on the sequence "Blink", which plays as an overlay, so the idle stays
  // underneath instead of being replaced.
  EXPECT_EQ(Running(pOverlay), (std::vector<std::string>{"idle_lp", "walk_lp"}));
  EXPECT_FLOAT_EQ(Speed(pOverlay, "walk_lp"), 1.5f);
  SteerOf(pOverlay)->Move(0, 0.0f);
  Frames(pOverlay);
  EXPECT_EQ(Running(pOverlay), (std::vector<std::string>{"idle_lp"}));

  // A steer that animates the unit itself leaves it alone.
  AUnit* pSelf = Walker(oFull);
  SteerOf(pSelf)->m_bAnimatesItself = TTRUE;
  Frames(pSelf);
  EXPECT_TRUE(Running(pSelf).empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The steer is asked for its class every frame, so that a unit that starts
// moving leaves its idle (and its walk's breakpoints fire).
TEST_F(Characters, TheGaitFollowsTheSteersSpeedFrameByFrame)
{
  AUnit* pUnit = Walker(Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk")}));
  ASSERT_NE(pUnit, nullptr);
  Frames(pUnit);
  EXPECT_EQ(Running(pUnit), (std::vector<std::string>{"idle_lp"}));
  // Only the speed is set and no gait, so the change to the walk must come from the class the
  // steer derives from it.
  SteerOf(pUnit)->Accelerate(1.0f);
  Frames(pUnit);
  EXPECT_EQ(SteerOf(pUnit)->GetSpeedClass(), ASteer::SPEED_WALK);
  EXPECT_EQ(Running(pUnit), (std::vector<std::string>{"walk_lp"}));
  // Back to zero the same way, to show that the class is read anew and does not stick at walking.
  SteerOf(pUnit)->Accelerate(0.0f);
  Frames(pUnit);
  EXPECT_EQ(SteerOf(pUnit)->GetSpeedClass(), ASteer::SPEED_IDLE);
  EXPECT_EQ(Running(pUnit), (std::vector<std::string>{"idle_lp"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Follows the override flag through its whole life: set by a request from outside, kept after the
// requested animation has ended, and cleared when one of the controller's own animations starts.
TEST_F(Characters, AnOutsideRequestSuspendsTheLocomotionUntilAnOwnAnimationPlays)
{
  AUnit* pUnit = Walker(Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk"), Anim("wave", "Wave")}));
  AAnimatableObject* pBody = Body(pUnit);
  Frames(pUnit);
  EXPECT_TRUE(Plays(pBody, "idle_lp"));

  EXPECT_TRUE(pBody->QueueAnimation(TPString8("wave")));
  auto* pController = static_cast<ACharacterAnimController*>(pBody->FindAnimController(&TGetClass(ACharacterAnimController)));
  ASSERT_NE(pController, nullptr);
  // Checked before a frame has run, so the request itself sets the override and not the start of
  // the animation.
  EXPECT_TRUE(pController->IsOverridden(0));
  // The steer walks from here on. Without the override the next frames would bring "walk_lp".
  SteerOf(pUnit)->Move(1, 3.0f);
  Frames(pUnit, 4);
  EXPECT_TRUE(Plays(pBody, "wave"));
  EXPECT_FALSE(Plays(pBody, "walk_lp")) << "the walk waits";
  // Ten more frames let the wave finish. Nothing takes its place, since the end of a foreign
  // animation does not clear the override by itself.
  Frames(pUnit, 10);
  EXPECT_FALSE(Plays(pBody, "wave")) << "played once";
  EXPECT_FALSE(Plays(pBody, "walk_lp"));
  EXPECT_TRUE(pController->IsOverridden(0));

  // One of its own animations again: the walk follows.
  pBody->GetAnimationInterface().PlayAnimation(TPString8("idle_lp"), -1.0f, TFALSE);
  // The idle clears the override, and the controller can then choose the walk the steer has been
  // asking for all along.
  Frames(pUnit, 3);
  EXPECT_FALSE(pController->IsOverridden(0));
  EXPECT_TRUE(Plays(pBody, "walk_lp"));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The one-shots a game waits out on the demo's player (the raccoon's throw,
// the shake at a hit, the climb over the patch's fence, a running jump's
// landing, on the farm's body and the chasing chicks' one) hand his body
// back when they end: his idle plays again (the games take their button
// only then) and his walk follows the steer.
TEST_F(Characters, TheDemoPlayersOneShotsGiveHisBodyBackWhenTheyEnd)
{
  AAnimatableObjectType* pFarmBody = MakeType("demoplayer", DemoPlayerBody());
  AAnimatableObjectType* pChicksBody = MakeType("chicksplayer", DemoBody(demoworld::ChasingChicksPlayerBodyType("cc_player_m")));
  ASSERT_NE(pFarmBody, nullptr);
  ASSERT_NE(pChicksBody, nullptr);
  // The jump's clips a player steer asks of the chasing chicks' body.
  for (const char* szClip : {"jump_stat_up", "jump_run_up", "jump_stat_fall", "jump_run_fall", "jump_stat_land", "jump_run_land"})
    EXPECT_NE(pChicksBody->GetFirstAnimationSet()->GetNamedAnimation(TPString8(szClip)), nullptr) << szClip;
  // Pairs each one-shot with the body that owns it: three on the farm's body and the running
  // jump's landing on that of the chasing chicks.
  const std::pair<AAnimatableObjectType*, const char*> aOneShots[] = {
      {pFarmBody, "throw_raccoon"}, {pFarmBody, "yuk"}, {pFarmBody, "fence_close"}, {pChicksBody, "jump_run_land"}};
  for (const auto& [pBodyType, szOneShot] : aOneShots)
  {
    // A new unit for each one-shot, so an override left by one could not affect the next.
    AUnit* pUnit = MakeUnit(m_pWalker, pBodyType);
    ASSERT_NE(pUnit, nullptr);
    AAnimatableObject* pBody = Body(pUnit);
    auto* pController = static_cast<ACharacterAnimController*>(pBody->FindAnimController(&TGetClass(ACharacterAnimController)));
    ASSERT_NE(pController, nullptr);
    Frames(pUnit);
    ASSERT_TRUE(Plays(pBody, "idle_lp"));

    pBody->QueueAnimation(TPString8(szOneShot));
    // Enough frames for the one-shot to start but too few for it to end, so the override can be
    // seen while it plays.
    Frames(pUnit, 3);
    EXPECT_TRUE(Plays(pBody, szOneShot)) << szOneShot;
    EXPECT_TRUE(pController->IsOverridden(0)) << szOneShot;
    // Another 1.2 seconds take the one-shot past its end.
    Frames(pUnit, 12);
    EXPECT_FALSE(Plays(pBody, szOneShot)) << szOneShot << ": played once";
    // Unlike the test with the plain wave, nothing here restarts the idle by hand. It has to
    // return by itself and clear the override with it.
    EXPECT_TRUE(Plays(pBody, "idle_lp")) << szOneShot;
    EXPECT_FALSE(pController->IsOverridden(0)) << szOneShot;
    // Finding the idle is not enough; the walk proves that the controller has taken up its own
    // choice again.
    SteerOf(pUnit)->Move(1, 1.6f);
    Frames(pUnit, 3);
    EXPECT_TRUE(Plays(pBody, "walk_lp")) << szOneShot;
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Goes through who places the model: the steer, the steer with a tilt, an attachment, the basic
// controller, and finally the owner.
TEST_F(Characters, ModelsArePlacedAtTheSteer)
{
  const PropertyBlock oSet = Set({CharacterAnimControllerLoop("idle_lp", "Idle")});
  AUnit* pUnit = Walker(oSet);
  ATestWalkerSteer* pSteer = SteerOf(pUnit);
  pSteer->m_oKinematics.SetPosition(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  pSteer->m_oKinematics.SetFacing(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  Frames(pUnit, 1);
  // Kept as the untilted reference for the comparison of axes below.
  TMatrix44 oFlat;
  Body(pUnit)->GetModelInstance()->GetLocalMatrix(oFlat);
  EXPECT_FLOAT_EQ(oFlat.GetTranslation().x, 1.0f);
  EXPECT_FLOAT_EQ(oFlat.GetTranslation().z, 3.0f);

  // Tilted by the steer.
  pSteer->m_bTilt = TTRUE;
  Frames(pUnit, 1);
  TMatrix44 oTilted;
  Body(pUnit)->GetModelInstance()->GetLocalMatrix(oTilted);
  EXPECT_FLOAT_EQ(oTilted.GetTranslation().y, 2.0f);
  // Adds up how far the three parts of the up axis have moved. The sum must pass 0.1, so rounding
  // alone cannot satisfy the check.
  EXPECT_GT(TMath::Abs(oTilted.AsBasisVector4(1).x - oFlat.AsBasisVector4(1).x) + TMath::Abs(oTilted.AsBasisVector4(1).y - oFlat.AsBasisVector4(1).y) +
                TMath::Abs(oTilted.AsBasisVector4(1).z - oFlat.AsBasisVector4(1).z),
            0.1f);

  // Attached, the attachment places it.
  AAnimatableObject* pPost = MakeObject(MakeType("post", PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  m_pObjects->AttachObject(Body(pUnit), pPost, -1, 1, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  // Moves the steer far off after attaching. The model must stay at x = 1 and not follow to 9.
  pSteer->m_oKinematics.SetPosition(TVector4(9.0f, 9.0f, 9.0f, 1.0f));
  Frames(pUnit, 1);
  Body(pUnit)->GetModelInstance()->GetLocalMatrix(oTilted);
  EXPECT_FLOAT_EQ(oTilted.GetTranslation().x, 1.0f);

  // The basic controller re-orients only for a new direction; almost up it
  // keeps the side axis.
  AUnit* pProp = Walker(oSet, "ABasicAnimControllerType");
  ATestWalkerSteer* pPropSteer = SteerOf(pProp);
  pPropSteer->m_oKinematics.SetFacing(TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  Frames(pProp, 1);
  TMatrix44 oBefore;
  Body(pProp)->GetModelInstance()->GetLocalMatrix(oBefore);
  // Only the position changes here, so the model has to move while its axes stay the same.
  pPropSteer->m_oKinematics.SetPosition(TVector4(4.0f, 0.0f, 0.0f, 1.0f));
  Frames(pProp, 1);
  TMatrix44 oMoved;
  Body(pProp)->GetModelInstance()->GetLocalMatrix(oMoved);
  EXPECT_FLOAT_EQ(oMoved.GetTranslation().x, 4.0f);
  for (int r = 0; r < 3; r++) EXPECT_FLOAT_EQ(oMoved.AsBasisVector4(r).z, oBefore.AsBasisVector4(r).z) << "same direction, same axes";
  // Straight up is the hard case: the side axis is usually found from the up axis and the
  // direction, and here the two are parallel.
  pPropSteer->m_oKinematics.SetFacing(TVector4(0.0f, 1.0f, 0.0f, 1.0f));
  Frames(pProp, 1);
  TMatrix44 oUp;
  Body(pProp)->GetModelInstance()->GetLocalMatrix(oUp);
  // Along the up axis the direction alone gives no side axis: the old one
  // keeps the matrix whole.
  EXPECT_NEAR(oUp.AsBasisVector4(0).Magnitude(), 1.0f, 1e-5f) << "a side axis is kept";
  // With both axes still of length 1, the matrix has not collapsed along one direction.
  EXPECT_NEAR(oUp.AsBasisVector4(2).Magnitude(), 1.0f, 1e-5f);
  // With its owner placing the model it leaves the model where it is.
  ABasicAnimController* pBasic = static_cast<ABasicAnimController*>(Body(pProp)->FindAnimController(&TGetClass(ABasicAnimController)));
  ASSERT_NE(pBasic, nullptr);
  pBasic->SetFlags(ABasicAnimController::FLAG_OWNER_PLACES_MODEL);
  // The steer moves from x = 4 to 7 with the flag set, so finding 4 afterwards shows that the
  // controller no longer writes the position.
  pPropSteer->m_oKinematics.SetPosition(TVector4(7.0f, 0.0f, 0.0f, 1.0f));
  Frames(pProp, 1);
  TMatrix44 oOwned;
  Body(pProp)->GetModelInstance()->GetLocalMatrix(oOwned);
  EXPECT_FLOAT_EQ(oOwned.GetTranslation().x, 4.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The attached controller picks its animation from the bone it hangs on, from the carrier's unit
// type and from what the carrier does. One rider is moved between two carriers to go through these
// cases.
TEST_F(Characters, ARiderOnACarriersHeadFollowsWhatTheCarrierDoes)
{
  // The bone "c_head" is what makes this model a carrier for the attached controller.
  assettest::WriteModel("data/models/carrier.kvz", TestModelWith({{"Talk", false}}, {"c_head"}));
  assettest::WriteModel("data/models/rider.kvz",
                        TestModelWith({{"OnHeadIdle", false}, {"MarekIdle", false}, {"OnHeadWalk", false}, {"OnHeadFast", false}}));
  const PropertyBlock oCarrierSet = Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("walk_lp", "Walk"), CharacterAnimControllerLoop("run_lp", "Run"), CharacterAnimControllerLoop("talk_01", "Talk")});
  const PropertyBlock oRiderSet = Set({CharacterAnimControllerLoop("idle_lp", "Idle"), CharacterAnimControllerLoop("onhead_idle", "OnHeadIdle"), CharacterAnimControllerLoop("marek_onhead_idle", "MarekIdle"),
                                       CharacterAnimControllerLoop("onhead_walk", "OnHeadWalk"), CharacterAnimControllerLoop("onhead_movingfast", "OnHeadFast")});
  AAnimatableObjectType* pCarrierBody = MakeType("carrierbody", BodyType("carrier", "ACharacterAnimControllerType", oCarrierSet));
  AAnimatableObjectType* pRiderBody = MakeType("riderbody", BodyType("rider", "AAttachedAnimControllerType", oRiderSet));
  AUnit* pFarmer = MakeUnit(m_pWalker, pCarrierBody);
  // Shares the body type with the farmer, so the unit type "marek" is what makes the rider behave
  // differently on him.
  AUnit* pMarek = MakeUnit(MakeUnitType("marek", "ATestWalkerSteer"), pCarrierBody);
  AUnit* pRider = MakeUnit(m_pWalker, pRiderBody);
  AAnimatableObject* pRiding = Body(pRider);

  // Not on a head: a character.
  Frames(pRider);
  EXPECT_EQ(Running(pRider), (std::vector<std::string>{"idle_lp"}));

  // Attaches the rider again, sets the carrier moving and runs three frames. The carrier steps
  // first each time, so the rider's controller sees its state of the same frame.
  auto Ride = [&](AUnit* a_pCarrier, TINT32 a_iGait, TFLOAT a_fSpeed) {
    m_pObjects->AttachObjectToBone(pRiding, Body(a_pCarrier), TPString8(), TPString8("c_head"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
    SteerOf(a_pCarrier)->Move(a_iGait, a_fSpeed);
    for (int i = 0; i < 3; i++)
    {
      Step(Body(a_pCarrier), 0.1f);
      Step(pRiding, 0.1f);
    }
    return Running(pRider);
  };
  EXPECT_EQ(Ride(pFarmer, 0, 0.0f), (std::vector<std::string>{"onhead_idle"})) << "the carrier stands";
  EXPECT_EQ(Ride(pFarmer, 1, 3.0f), (std::vector<std::string>{"onhead_walk"}));
  EXPECT_EQ(Ride(pFarmer, 2, 6.0f), (std::vector<std::string>{"onhead_movingfast"}));
  // The carrier runs just as the farmer did in the line before, where the rider played
  // "onhead_movingfast".
  EXPECT_EQ(Ride(pMarek, 2, 6.0f), (std::vector<std::string>{"marek_onhead_idle"})) << "on marek's head the rider always idles";

  // Talking holds the riding animation.
  Body(pFarmer)->QueueAnimation(TPString8("talk_01"));
  // Walking would normally give "onhead_walk". The carrier talks, so the rider keeps what it had
  // from the call before, which was the idle on marek's head. The expected name therefore depends
  // on the order of these calls.
  EXPECT_EQ(Ride(pFarmer, 1, 3.0f), (std::vector<std::string>{"marek_onhead_idle"}));

  // At another bone the rider is a character again.
  m_pObjects->AttachObjectToBone(pRiding, Body(pFarmer), TPString8(), TPString8("Hand"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  // The farmer is still set to walk, but the rider now follows its own steer, which stands, and so
  // it falls back to its plain idle.
  Frames(pRider, 3);
  EXPECT_EQ(Running(pRider), (std::vector<std::string>{"idle_lp"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
