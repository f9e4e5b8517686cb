// The bike and bike-crash controllers: the rider's riding animation chosen
// from the bike's physics and steer, its flapping, the bike model at the
// rider's "body_loc" bone, the rider placed on the rigid body, and a bike on
// its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/ABikeAnimController.h"
#include "Animation/ABikeCrashAnimController.h"
#include "Assets/AModelInstance.h"
#include "FX/AParticleEffect.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Render/TSkeletonInstance.h"
#include "Helpers/AGameTimeManager.h"
#include "Physics/APhysicsVehicle.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

namespace {

// A physics bike whose wheelie, stoppie and crash the test decides.
class ATestBike : public APhysicsVehicle
{
public:
  // The tests set throttles of 0.5, 1.0 and 1.5, so a maximum of 2 keeps each of them inside the
  // bike's range.
  ATestBike() { SetMaxThrottle(2.0f); }
  // The three queries hand back the public flags below, so a test can change the bike's state
  // between two frames without simulating any physics.
  TBOOL IsCrashed() override { return m_bCrashed; }
  TBOOL IsWheelie() override { return m_bWheelie; }
  TBOOL IsStoppie() override { return m_bStoppie; }
  // Left empty so that a fallen bike stays fallen: m_bCrashed changes only when a test writes it.
  void Recover() override {}
  void CollideOwnShape(TFLOAT) override {}

  // All three start off, so a fresh bike counts as riding normally until a test says otherwise.
  TBOOL m_bCrashed = TFALSE;
  TBOOL m_bWheelie = TFALSE;
  TBOOL m_bStoppie = TFALSE;
};

// Adds the Loop property to the block Anim builds. Animations made with Anim alone play once and
// end, which the crash, the jump start and end, and the trick start and end depend on.
PropertyBlock BikeAnimControllerLoop(const char* a_szName, const char* a_szExported)
{
  return Anim(a_szName, a_szExported, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Builds an object type with a model and one animation set named "default". With a null
// a_szController the type gets no controller of its own; that is how the bike model at the rider's
// bone is made, so whatever it plays comes from the rider's controller.
PropertyBlock BikeAnimControllerTypeOf(const char* a_szModel, const std::vector<PropertyBlock>& a_rAnimations, const char* a_szController)
{
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("default"));
  // The same key is added once per animation, so the block must keep repeated keys as separate
  // entries in their order.
  for (const PropertyBlock& rAnimation : a_rAnimations) oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  PropertyBlock oType;
  oType.Add("Model", PropertyValue::String(a_szModel));
  oType.Add("NamedAnimationSet", PropertyValue::Block(oSet));
  if (a_szController) oType.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String(a_szController))));
  return oType;
}

// The flag separates the sequences that run on top of a base animation from the base ones. While
// coasting, for example, Base() holds just "bk_cst" although "bk_flapping", built on the flagged
// "Flap", is playing as well.
const std::vector<std::pair<std::string, bool>> kRiderSequences = {
    {"Slow", false},   {"Fast", false},     {"Cst", false},     {"Ftdn", false},    {"Crash", false},     {"SlideL", false},
    {"SlideR", false}, {"Wheelie", false},  {"WPedal", false},  {"Stoppie", false}, {"Reverse", false},   {"JStart", false},
    {"JMid", false},   {"JEnd", false},     {"TStart", false},  {"TLoop", false},   {"TEnd", false},      {"Flap", true},
    {"FlapL", true},   {"FlapR", true}};
// Only the idle is a base sequence. The wheel spins, the turns, the pedals and the flapping are
// flagged, so they can run beside it at the same time.
const std::vector<std::pair<std::string, bool>> kBikeSequences = {{"BaseIdle", false}, {"FSpin", true}, {"RSpin", true}, {"TurnR", true},
                                                                    {"TurnL", true},     {"Pedals", true}, {"BFlap", true}, {"BFlapL", true},
                                                                    {"BFlapR", true}};

// Ties the names the controller asks for to the sequences of the rider model. Both trick starts
// share the sequence "TStart", but only the centre trick has a loop and an end, so a test that
// runs a trick to its finish has to use the centre one.
std::vector<PropertyBlock> RiderAnimations()
{
  return {BikeAnimControllerLoop("bk_slow", "Slow"),
          BikeAnimControllerLoop("bk_fast", "Fast"),
          BikeAnimControllerLoop("bk_cst", "Cst"),
          BikeAnimControllerLoop("bk_ftdn", "Ftdn"),
          Anim("bk_simple_crash", "Crash"),
          BikeAnimControllerLoop("bk_slide_left", "SlideL"),
          BikeAnimControllerLoop("bk_slide_right", "SlideR"),
          BikeAnimControllerLoop("bk_wheelie", "Wheelie"),
          BikeAnimControllerLoop("bk_wheelie_pedal", "WPedal"),
          BikeAnimControllerLoop("bk_stoppie", "Stoppie"),
          BikeAnimControllerLoop("bk_reverse", "Reverse"),
          Anim("bk_jump_start", "JStart"),
          BikeAnimControllerLoop("bk_jump_mid", "JMid"),
          Anim("bk_jump_end", "JEnd"),
          Anim("bk_trick_centre_start", "TStart"),
          Anim("bk_trick_left_start", "TStart"),
          BikeAnimControllerLoop("bk_trick_centre_loop", "TLoop"),
          Anim("bk_trick_centre_end", "TEnd"),
          BikeAnimControllerLoop("bk_flapping", "Flap"),
          BikeAnimControllerLoop("bk_flapping_left", "FlapL"),
          BikeAnimControllerLoop("bk_flapping_right", "FlapR")};
}

// The three flapping names also occur in the rider's set, where they stand for other sequences. A
// check by name therefore has to say which object it means, the rider or the bike model.
std::vector<PropertyBlock> BikeAnimations()
{
  return {BikeAnimControllerLoop("bk_base_idle", "BaseIdle"),   BikeAnimControllerLoop("bk_front_wheel_spin", "FSpin"),      BikeAnimControllerLoop("bk_rear_wheel_spin", "RSpin"),
          BikeAnimControllerLoop("bk_front_wheel_turn_right", "TurnR"), BikeAnimControllerLoop("bk_front_wheel_turn_left", "TurnL"), BikeAnimControllerLoop("bk_pedal_spin", "Pedals"),
          BikeAnimControllerLoop("bk_flapping", "BFlap"),       BikeAnimControllerLoop("bk_flapping_left", "BFlapL"),        BikeAnimControllerLoop("bk_flapping_right", "BFlapR")};
}

// Holds one physics bike, the types for a rider and a bike model, and the bike model made last. A
// test calls Rider() first, changes m_oBike or the steer, lets Frames() run the controllers, and
// then reads the running animations back with Base() and Weight().
class Bikes : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    // The models are written before the types below, which refer to them by name.
    assettest::WriteModel("data/models/rider.kvz", TestModelWith(kRiderSequences, {"body_loc"}));
    // Differs from the plain rider by the extra bone "ch_bikeaxl_1", which marks a model that
    // already contains its bike.
    assettest::WriteModel("data/models/riderbike.kvz", TestModelWith(kRiderSequences, {"body_loc", "ch_bikeaxl_1"}));
    assettest::WriteModel("data/models/bike.kvz", TestModelWith(kBikeSequences));
    // The walk speed of 0.7 is the divisor in the slow pedalling rate: at speed 5 that gives 5 /
    // 0.7 * 0.14 = 1.
    m_pRiderType = MakeUnitType("rider", "ABikeSteer", PropertyBlock().Add("AnimatedWalkSpeed", PropertyValue::Float(0.7f)));
    m_pRiderBody = MakeType("riderbody", BikeAnimControllerTypeOf("rider", RiderAnimations(), "ABikeAnimControllerType"));
    m_pBikeModel = MakeType("bikemodel", BikeAnimControllerTypeOf("bike", BikeAnimations(), nullptr));
    // The range enters two results. At speed 5 the fast pedalling uses (5 - 2) / (10 - 2) = 0.375,
    // and the flapping weight is 5 / 10 = 0.5.
    m_oBike.SetSpeedRange(2.0f, 10.0f);
    m_oBike.SetGear(2);
    testsupport::TGameServices::Set();
  }

  // A rider on m_oBike, with the bike model at its "body_loc" bone.
  AUnit* Rider(AAnimatableObjectType* a_pBody = nullptr)
  {
    // Without an argument the rider gets the plain body. The test of a model that contains its
    // bike passes its own type instead.
    AUnit* pUnit = MakeUnit(m_pRiderType, a_pBody ? a_pBody : m_pRiderBody);
    // The steer gets the address of the fixture's bike, so later setter calls on m_oBike reach the
    // rider's controller at its next step.
    SteerOf(pUnit)->SetPhysicsVehicle(&m_oBike);
    // Each call replaces m_pBikeObject. After a second Rider() both Frames() and the checks on the
    // bike model refer to the new one.
    m_pBikeObject = MakeObject(m_pBikeModel);
    m_pObjects->AttachObjectToBone(m_pBikeObject, Body(pUnit), TPString8(), TPString8("body_loc"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
    return pUnit;
  }
  // The cast is unchecked. It holds because the unit types of this fixture are made with
  // "ABikeSteer".
  static ABikeSteer* SteerOf(AUnit* a_pUnit) { return static_cast<ABikeSteer*>(a_pUnit->GetSteer()); }
  // Steps the rider before the bike model, because the rider's controller makes the requests that
  // the bike model then carries out in its own step. Rider() must have run before, as
  // m_pBikeObject is null until then.
  void Frames(AUnit* a_pUnit, int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      Step(Body(a_pUnit), 0.1f);
      Step(m_pBikeObject, 0.1f);
    }
  }
  // Returns the names in the base list and leaves out what plays on top. Comparing the result with
  // a single name proves both that the animation has started and that the previous one has gone.
  static std::vector<std::string> Base(AAnimatableObject* a_pObject)
  {
    std::vector<std::string> aNames;
    const AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
    for (auto it = rInterface.GetBaseAnimations().Begin(); it != rInterface.GetBaseAnimations().End(); ++it)
      aNames.push_back(it->GetNamedAnimation()->GetName().GetString());
    return aNames;
  }
  static TFLOAT Weight(AAnimatableObject* a_pObject, const char* a_szName)
  {
    const AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
    return rInterface.GetAnimationWeight(rInterface.FindRunningAnimation(TPString8(a_szName)));
  }

  AUnitType* m_pRiderType = nullptr;
  AAnimatableObjectType* m_pRiderBody = nullptr;
  AAnimatableObjectType* m_pBikeModel = nullptr;
  // The bike model of the latest Rider() call, the one Frames() steps.
  AAnimatableObject* m_pBikeObject = nullptr;
  // Shared by the riders of one test, so throttle, lean and flags carry over from step to step
  // until the test resets them.
  ATestBike m_oBike;
};

}  // namespace

// Follows a change from slow to fast pedalling frame by frame: the rate of each, the progress
// handed from one to the other, and the pedals of the bike model that keep pace.
TEST_F(Bikes, PedallingHarderSwitchesToTheFastPedallingInStep)
{
  AUnit* pUnit = Rider();
  AAnimatableObject* pRider = Body(pUnit);
  SteerOf(pUnit)->SetSpeed(5.0f);
  m_oBike.SetThrottle(1.0f);
  Frames(pUnit, 4);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_slow"})) << "pedal 1.0 keeps the slow pedalling";
  // The rate grows with speed over the animated walk speed: 5 / 0.7 is about 7.14, and times 0.14
  // this is 1.
  EXPECT_FLOAT_EQ(pRider->GetAnimationSpeed(TPString8("bk_slow")), 5.0f / 0.7f * 0.14f);

  m_oBike.SetThrottle(1.5f);
  // One frame is not enough for the change to show, because the animation chosen in one step
  // starts in the next. The slow one still runs here, and its progress is the value the fast one
  // must begin with.
  Frames(pUnit, 1);
  const TFLOAT fSlowProgress = pRider->GetAnimationProgress(TPString8("bk_slow"));
  // Without a progress well above zero the comparison below could not tell a carried-over position
  // from a fresh start.
  EXPECT_GT(fSlowProgress, 0.2f);
  Frames(pUnit, 1);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_fast"}));
  EXPECT_FLOAT_EQ(pRider->GetAnimationProgress(TPString8("bk_fast")), fSlowProgress) << "the fast one starts where the slow one was";
  // The fast rate uses the place in the speed range instead of the walk speed: 3 / 8 * 1.4 =
  // 0.525.
  EXPECT_FLOAT_EQ(pRider->GetAnimationSpeed(TPString8("bk_fast")), (5.0f - 2.0f) / 8.0f * 1.4000001f);

  // The bike's pedals turn with the rider.
  Frames(pUnit, 1);
  const AVorlenAnimationInterface& rBike = m_pBikeObject->GetAnimationInterface();
  const AVorlenAnimationRef* pPedals = rBike.FindRunningAnimation(TPString8("bk_pedal_spin"));
  // The reference is passed on to GetAnimationSpeed, so the test stops here if the pedals are not
  // running.
  ASSERT_NE(pPedals, nullptr);
  EXPECT_FLOAT_EQ(rBike.GetAnimationSpeed(pPedals), pRider->GetAnimationSpeed(TPString8("bk_fast")));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Positive angles turn the wheel left and negative ones right. The sign picks the animation, and
// the square of the smoothed angle sets its weight.
TEST_F(Bikes, TheFrontWheelTurnsWithTheSquareOfTheSmoothedAngle)
{
  AUnit* pUnit = Rider();
  m_oBike.SetSteeringAngle(1.0f);
  // Wheel 0 is the front and wheel 1 the rear. The spin divided by a full turn of 2 pi becomes the
  // animation speed, so two turns give 2 and one turn backwards gives -1.
  m_oBike.SetWheelSpin(0, 6.2831855f * 2.0f);
  m_oBike.SetWheelSpin(1, -6.2831855f);
  TFLOAT fAngle = 0.0f;
  for (int i = 0; i < 5; i++)
  {
    Frames(pUnit, 1);
    // Repeats the controller's smoothing, one update per frame. Each closes three quarters of the
    // gap: 0.75, 0.9375, 0.984 and so on, to about 0.999 after five frames. The loop must not step
    // the rider more often than it updates fAngle.
    fAngle += (1.0f - fAngle) * 0.75f;
  }
  auto* pController = static_cast<ABikeAnimController*>(Body(pUnit)->FindAnimController(&TGetClass(ABikeAnimController)));
  ASSERT_NE(pController, nullptr);
  EXPECT_FLOAT_EQ(pController->GetSteerAngle(), fAngle);
  // With an angle of about 0.999 the weight is 0.998 / 0.698, or roughly 1.43, which is why the
  // next check can ask for more than 1.
  EXPECT_NEAR(Weight(m_pBikeObject, "bk_front_wheel_turn_left"), fAngle * fAngle / 0.6981317f, 1e-5f);
  EXPECT_GT(Weight(m_pBikeObject, "bk_front_wheel_turn_left"), 1.0f) << "no upper bound";
  EXPECT_EQ(Weight(m_pBikeObject, "bk_front_wheel_turn_right"), 0.0f);
  EXPECT_FLOAT_EQ(m_pBikeObject->GetAnimationSpeed(TPString8("bk_front_wheel_spin")), 2.0f);
  EXPECT_FLOAT_EQ(m_pBikeObject->GetAnimationSpeed(TPString8("bk_rear_wheel_spin")), -1.0f);
  EXPECT_TRUE(m_pBikeObject->IsAnimationPlaying(TPString8("bk_base_idle"), 0.0f));

  m_oBike.SetSteeringAngle(-0.4f);
  // Eight frames shrink the gap of about 1.4 by a factor of four each time, to about 0.00002. The
  // angle is then close to -0.4 and the right turn's weight close to 0.16 / 0.698 = 0.23.
  for (int i = 0; i < 8; i++) Frames(pUnit, 1);
  EXPECT_NEAR(Weight(m_pBikeObject, "bk_front_wheel_turn_right"), pController->GetSteerAngle() * pController->GetSteerAngle() / 0.6981317f, 1e-5f);
  EXPECT_EQ(Weight(m_pBikeObject, "bk_front_wheel_turn_left"), 0.0f);

  // A rider model with the bike in it drives no bike model.
  AUnit* pWhole = Rider(MakeType("wholebody", BikeAnimControllerTypeOf("riderbike", RiderAnimations(), "ABikeAnimControllerType")));
  Frames(pWhole, 2);
  // This is the bike model the second Rider() call attached. Not even its base idle has been
  // started, so the controller left it alone altogether.
  EXPECT_TRUE(m_pBikeObject->GetAnimationInterface().GetBaseAnimations().IsEmpty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Runs each case with a new rider and a new bike, so no flag, contact or timer leaks from one case
// into the next. The setup runs before the first step, and the result must be exactly one base
// animation.
TEST_F(Bikes, TheRidingAnimationFollowsTheBike)
{
  struct Case
  {
    const char* szWhat;
    std::function<void(ABikeSteer*, ATestBike&)> fnSetUp;
    const char* szExpected;
    // How many crash feedbacks the steer has counted after the two frames.
    TINT32 iFeedbacks;
  };
  // The cases also fix which state wins. Holding beats the throttle, a throttle turns the plain
  // wheelie into the pedalled one, and the sign of the control vector's y picks the side of a
  // slide: 2 is right, -2 is left.
  const std::vector<Case> aCases = {
      {"coasting", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f); }, "bk_cst", 0},
      {"pedalling", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), b.SetThrottle(0.5f); }, "bk_slow", 0},
      {"pedalling while holding still coasts", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), b.SetThrottle(0.5f), s->SetHolding(TTRUE); }, "bk_cst", 0},
      {"sliding right", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), s->SetRidingState(TFALSE, TTRUE), b.SetControlVector(TVector4(0.0f, 2.0f, 0.0f, 0.0f)); },
       "bk_slide_right", 0},
      {"sliding left", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), s->SetRidingState(TFALSE, TTRUE), b.SetControlVector(TVector4(0.0f, -2.0f, 0.0f, 0.0f)); },
       "bk_slide_left", 0},
      {"stoppie", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), b.m_bStoppie = TTRUE; }, "bk_stoppie", 0},
      {"wheelie", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), b.m_bWheelie = TTRUE; }, "bk_wheelie", 0},
      {"driven wheelie", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), b.m_bWheelie = TTRUE, b.SetThrottle(0.5f); }, "bk_wheelie_pedal", 0},
      {"reversing", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(-1.0f), b.SetGear(0), b.SetBrake(1.0f); }, "bk_reverse", 0},
      {"jumping", [](ABikeSteer* s, ATestBike& b) { s->SetSpeed(3.0f), s->SetRidingState(TTRUE, TFALSE); }, "bk_jump_start", 0},
      {"a head-on hit", [](ABikeSteer* s, ATestBike& b) {
         // Speed and throttle are the same as in the soft hit below, so the contact's magnitude
         // alone decides between crashing and pedalling on.
         s->SetSpeed(1.0f), b.SetThrottle(0.5f);
         APhysicsVehicle::Contact* pContact = b.AddContact();
         pContact->vNormal = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
         // At 80 the hit counts as a crash and at 60 it does not, so the limit lies somewhere
         // between the two. Two frames yield one feedback, so the crash is not reported again at
         // the second step.
         pContact->fMagnitude = 80.0f;
       },
       "bk_simple_crash", 1},
      {"a soft hit", [](ABikeSteer* s, ATestBike& b) {
         s->SetSpeed(1.0f), b.SetThrottle(0.5f);
         APhysicsVehicle::Contact* pContact = b.AddContact();
         pContact->vNormal = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
         pContact->fMagnitude = 60.0f;
       },
       "bk_slow", 0},
  };
  // Declared outside the loop so that each bike outlives the rider whose steer points to it. The
  // vector may move its pointers as it grows, but the bikes themselves keep their addresses.
  std::vector<std::unique_ptr<ATestBike>> aBikes;
  for (const Case& rCase : aCases)
  {
    aBikes.push_back(std::make_unique<ATestBike>());
    ATestBike& rBike = *aBikes.back();
    rBike.SetSpeedRange(2.0f, 10.0f);
    rBike.SetGear(2);
    AUnit* pUnit = Rider();
    // Rider() has just set the fixture's bike, so the case's own one must replace it before the
    // first step.
    SteerOf(pUnit)->SetPhysicsVehicle(&rBike);
    rCase.fnSetUp(SteerOf(pUnit), rBike);
    // One frame to choose the animation and one for it to start.
    Frames(pUnit, 2);
    EXPECT_EQ(Base(Body(pUnit)), (std::vector<std::string>{rCase.szExpected})) << rCase.szWhat;
    EXPECT_EQ(SteerOf(pUnit)->GetNumCrashFeedbacks(), rCase.iFeedbacks) << rCase.szWhat;
    // Each rider takes a bike of the pool of eight.
    m_pUnits->DestroyUnit(pUnit);
    // Completes the removal before the next rider is made. There are twelve cases, more than the
    // pool holds.
    m_pUnits->DeleteMarkedUnits();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Separates the very first stop, where the foot goes down at once, from a stop after riding, which
// has to last a quarter of a second.
TEST_F(Bikes, FootDownWaitsAQuarterSecondExceptAtTheStart)
{
  AUnit* pUnit = Rider();
  AAnimatableObject* pRider = Body(pUnit);
  SteerOf(pUnit)->SetHolding(TTRUE);
  Frames(pUnit, 2);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_ftdn"})) << "the timer starts at 0.25";

  SteerOf(pUnit)->SetHolding(TFALSE);
  SteerOf(pUnit)->SetSpeed(3.0f);
  Frames(pUnit, 2);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_cst"}));
  // A speed of 0.05 is not zero but still counts as standing, so the timer starts to run.
  SteerOf(pUnit)->SetSpeed(0.05f);
  m_oBike.SetControlFlag(TTRUE);
  Frames(pUnit, 2);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_cst"})) << "0.2 s stopped";
  // The third stopped frame brings the timer to 0.3 s, past the limit of 0.25, and the fourth lets
  // the requested animation start.
  Frames(pUnit, 2);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_ftdn"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Checks that just one of the three flapping animations plays at a time, chosen by the lean, and
// that pedalling ends it.
TEST_F(Bikes, FlappingFollowsTheLeanWhileCoasting)
{
  AUnit* pUnit = Rider();
  AAnimatableObject* pRider = Body(pUnit);
  SteerOf(pUnit)->SetSpeed(5.0f);
  Frames(pUnit, 3);
  ASSERT_EQ(Base(pRider), (std::vector<std::string>{"bk_cst"}));
  EXPECT_TRUE(pRider->IsAnimationPlaying(TPString8("bk_flapping"), 0.0f));
  // The weight needs these further frames to reach its final value of 5 / 10.
  Frames(pUnit, 5);
  EXPECT_FLOAT_EQ(Weight(pRider, "bk_flapping"), 0.5f) << "speed over the top speed";
  EXPECT_FLOAT_EQ(Weight(m_pBikeObject, "bk_flapping"), 0.5f);

  // A negative lean flaps to the right and a positive one to the left. Each change must also stop
  // the variant that played before.
  m_oBike.SetLean(-0.1f);
  Frames(pUnit, 3);
  EXPECT_TRUE(pRider->IsAnimationPlaying(TPString8("bk_flapping_right"), 0.0f));
  EXPECT_FALSE(pRider->IsAnimationPlaying(TPString8("bk_flapping"), 0.0f));
  m_oBike.SetLean(0.1f);
  Frames(pUnit, 3);
  EXPECT_TRUE(pRider->IsAnimationPlaying(TPString8("bk_flapping_left"), 0.0f));
  EXPECT_FALSE(pRider->IsAnimationPlaying(TPString8("bk_flapping_right"), 0.0f));

  // Pedalling: no flapping.
  m_oBike.SetThrottle(0.5f);
  // The lean is still 0.1 here, so the throttle alone stops the flapping.
  Frames(pUnit, 3);
  EXPECT_FALSE(pRider->IsAnimationPlaying(TPString8("bk_flapping_left"), 0.0f));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Walks the steer's rider state through 1 for the start, 2 for the loop, 3 for the end and back to
// 0 on landing, and checks the matching animation at each stage.
TEST_F(Bikes, TricksRunStartLoopAndEndInTheAir)
{
  AUnit* pUnit = Rider();
  AAnimatableObject* pRider = Body(pUnit);
  ABikeSteer* pSteer = SteerOf(pUnit);
  pSteer->SetSpeed(3.0f);
  // With no wheel on the ground the bike is in the air, which the trick needs. The landing further
  // down is made by setting two wheels.
  m_oBike.SetNumWheelsOnGround(0);
  pSteer->SetTrick(TTRUE, 2);
  Frames(pUnit, 2);
  EXPECT_EQ(pSteer->GetRiderState(), 1);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_trick_centre_start"}));
  // 1.2 seconds are enough for the start, which plays once, to end. The loop then follows without
  // another call from the test.
  Frames(pUnit, 12);
  EXPECT_EQ(pSteer->GetRiderState(), 2) << "the start played out";
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_trick_centre_loop"}));
  // Letting go of the trick does not drop the rider straight back to riding; the end animation
  // runs first.
  pSteer->SetTrick(TFALSE, 0);
  Frames(pUnit, 2);
  EXPECT_EQ(pSteer->GetRiderState(), 3);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_trick_centre_end"}));
  m_oBike.SetNumWheelsOnGround(2);
  Frames(pUnit, 2);
  EXPECT_EQ(pSteer->GetRiderState(), 0);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_jump_end"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Checks the rider's fixed offset and turn against the rigid body, first with the controller's own
// animation and then with one requested from outside.
TEST_F(Bikes, TheRiderSitsOnTheRigidBodyAlsoWhileOverridden)
{
  AUnit* pUnit = Rider();
  AAnimatableObject* pRider = Body(pUnit);
  m_oBike.GetRigidBody().SetPosition(TVector4(3.0f, 1.0f, -2.0f, 1.0f), TTRUE);
  Frames(pUnit, 1);
  TMatrix44 oPlaced;
  pRider->GetModelInstance()->GetLocalMatrix(oPlaced);
  EXPECT_NEAR(oPlaced.GetTranslation().x, 3.0f, 1e-5f);
  // With the body at (3, 1, -2) and not rotated, the rider sits 0.05 lower and 0.12 further back
  // along z: y = 0.95 and z = -2.12.
  EXPECT_NEAR(oPlaced.GetTranslation().y, 0.95f, 1e-5f);
  EXPECT_NEAR(oPlaced.GetTranslation().z, -2.12f, 1e-5f);
  // Turned by pi about Y, then by pi/2 about X.
  TMatrix44 oExpected = TMatrix44::IDENTITY;
  oExpected.RotateY(3.1415927f);
  // The order matters, since rotations do not commute: X before Y would give different axes.
  oExpected.RotateX(1.5707964f);
  for (int r = 0; r < 3; r++)
  {
    EXPECT_NEAR(oPlaced.AsBasisVector4(r).x, oExpected.AsBasisVector4(r).x, 1e-5f) << r;
    EXPECT_NEAR(oPlaced.AsBasisVector4(r).y, oExpected.AsBasisVector4(r).y, 1e-5f) << r;
    EXPECT_NEAR(oPlaced.AsBasisVector4(r).z, oExpected.AsBasisVector4(r).z, 1e-5f) << r;
  }

  // A requested animation takes over; the rider is still placed.
  pRider->GetAnimationInterface().PlayAnimation(TPString8("bk_reverse"), -1.0f, TFALSE);
  EXPECT_TRUE(pRider->QueueAnimation(TPString8("bk_stoppie")));
  m_oBike.GetRigidBody().SetPosition(TVector4(7.0f, 1.0f, -2.0f, 1.0f), TTRUE);
  SteerOf(pUnit)->SetSpeed(3.0f);
  // At speed 3 without throttle the controller would choose "bk_cst" by itself, so finding
  // "bk_stoppie" afterwards shows that its choice is suspended.
  Frames(pUnit, 3);
  EXPECT_EQ(Base(pRider), (std::vector<std::string>{"bk_stoppie"})) << "no own choice while overridden";
  pRider->GetModelInstance()->GetLocalMatrix(oPlaced);
  // The move from x = 3 to 7 came after the request, so this proves that the placement goes on
  // while the animation choice rests.
  EXPECT_NEAR(oPlaced.GetTranslation().x, 7.0f, 1e-5f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Here the bike is the unit's own body under the crash controller, with no rider and no
// attachment. The test calls Step() directly because Frames() would also step m_pBikeObject, which
// is null in this test.
TEST_F(Bikes, ABikeOnItsOwnAnimatesAndPlacesItself)
{
  AUnitType* pBikeUnit = MakeUnitType("bike", "ABikeSteer");
  AUnit* pUnit = MakeUnit(pBikeUnit, MakeType("lonebike", BikeAnimControllerTypeOf("bike", BikeAnimations(), "ABikeCrashAnimControllerType")));
  SteerOf(pUnit)->SetPhysicsVehicle(&m_oBike);
  AAnimatableObject* pBike = Body(pUnit);
  m_oBike.SetSteeringAngle(-0.6f);
  m_oBike.SetWheelSpin(1, 6.2831855f * 3.0f);
  m_oBike.GetRigidBody().SetPosition(TVector4(1.0f, 0.0f, 0.0f, 1.0f), TTRUE);
  for (int i = 0; i < 3; i++) Step(pBike, 0.1f);
  EXPECT_TRUE(pBike->IsAnimationPlaying(TPString8("bk_base_idle"), 0.0f));
  EXPECT_FLOAT_EQ(pBike->GetAnimationSpeed(TPString8("bk_rear_wheel_spin")), 3.0f);
  EXPECT_GT(Weight(pBike, "bk_front_wheel_turn_right"), 0.0f);
  TMatrix44 oPlaced;
  pBike->GetModelInstance()->GetLocalMatrix(oPlaced);
  // The body lies at z = 0, so this is the same offset of -0.12 that the rider gets.
  EXPECT_NEAR(oPlaced.GetTranslation().z, -0.12f, 1e-5f);

  // Fallen over: the wheel stays put.
  m_oBike.m_bCrashed = TTRUE;
  for (int i = 0; i < 3; i++) Step(pBike, 0.1f);
  // The steering angle is still -0.6; the crash alone ends the turn. The rear wheel keeps
  // spinning, so the controller has not stopped as a whole.
  EXPECT_FALSE(pBike->IsAnimationPlaying(TPString8("bk_front_wheel_turn_right"), 0.0f));
  EXPECT_TRUE(pBike->IsAnimationPlaying(TPString8("bk_rear_wheel_spin"), 0.0f));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The rider's bike model carries the light bones: its steer shows a tail and
// a head light there at night, and not in daylight or during a sequence.
TEST_F(Bikes, LightsShowAtNightAndGoDuringASequence)
{
  assettest::WriteModel("data/models/litbike.kvz", TestModelWith(kBikeSequences, {"breaklight_loc", "headlight_loc"}));
  // Local to the test and therefore gone at its end. The units are destroyed by hand further down
  // while the manager still exists, because their steers release their lights then.
  AParticleEffectManager oEffects;
  oEffects.LoadParticleLibrary("fx");
  // Both effect types are registered before the first update, so that the steer can find them by
  // name when it makes the lights.
  g_pParticleLibrary->AddEffectType("bike_taillight", TNULL);
  g_pParticleLibrary->AddEffectType("bike_frontlight", TNULL);
  AGameTimeManager oTime;
  testsupport::TGameServices oServices;

  // Uses MakeUnit instead of Rider(), because this bike model needs the light bones. No physics
  // bike is set, and the steer is updated directly rather than through the animation step.
  AUnit* pUnit = MakeUnit(m_pRiderType, m_pRiderBody);
  ASSERT_NE(pUnit, nullptr);
  AAnimatableObject* pBike = MakeObject(MakeType("litbikemodel", BikeAnimControllerTypeOf("litbike", BikeAnimations(), nullptr)));
  m_pObjects->AttachObjectToBone(pBike, Body(pUnit), TPString8(), TPString8("body_loc"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  ABikeSteer* pSteer = SteerOf(pUnit);

  pSteer->OnUpdate(0.1f);
  EXPECT_EQ(pSteer->GetTailLight(), nullptr) << "daylight";
  oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
  pSteer->OnUpdate(0.1f);
  ASSERT_NE(pSteer->GetTailLight(), nullptr);
  ASSERT_NE(pSteer->GetHeadLight(), nullptr);
  AModelInstance* pInstance = pBike->GetModelInstance();
  // The light hangs on the bike model's instance and not on the rider's, since the bones belong to
  // the bike.
  EXPECT_EQ(pSteer->GetTailLight()->GetAttachedInstance(), pInstance);
  EXPECT_EQ(pSteer->GetTailLight()->GetAttachedBone(), pInstance->GetSkeletonInstance()->GetBoneID("breaklight_loc"));
  EXPECT_EQ(pSteer->GetHeadLight()->GetAttachedBone(), pInstance->GetSkeletonInstance()->GetBoneID("headlight_loc"));
  EXPECT_EQ(pSteer->GetTailLight()->GetType(), g_pParticleLibrary->FindEffectType("bike_taillight"));
  // One tail light and one head light.
  EXPECT_EQ(oEffects.GetNumEffects(), 2);
  pSteer->OnUpdate(0.1f);
  EXPECT_EQ(oEffects.GetNumEffects(), 2) << "made once";

  ASSeqState* pSequence = new ASSeqState("lib", "seq", "cam", TVector4::VEC_ZERO, 0, 0, 0, 0, 0, TFALSE, 0, 0, 0);
  pSequence->OnInsertion();
  // The sequence was inserted by hand, so the steer sees it at this update and gives up its
  // lights.
  pSteer->OnUpdate(0.1f);
  EXPECT_EQ(pSteer->GetTailLight(), nullptr);
  EXPECT_EQ(pSteer->GetHeadLight(), nullptr);
  // The count falls to zero, so the effects are really gone and the steer has not merely dropped
  // its pointers.
  EXPECT_EQ(oEffects.GetNumEffects(), 0);
  pSequence->OnRemoval();
  delete pSequence;
  pSteer->OnUpdate(0.1f);
  EXPECT_NE(pSteer->GetTailLight(), nullptr) << "again after the sequence";

  // A bike model without the bones gets none.
  AUnit* pDark = MakeUnit(m_pRiderType, m_pRiderBody);
  AAnimatableObject* pPlain = MakeObject(m_pBikeModel);
  m_pObjects->AttachObjectToBone(pPlain, Body(pDark), TPString8(), TPString8("body_loc"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  // It is still night and no sequence runs, so the missing bones are the only reason for this bike
  // to stay dark.
  SteerOf(pDark)->OnUpdate(0.1f);
  EXPECT_EQ(SteerOf(pDark)->GetTailLight(), nullptr);
  EXPECT_EQ(SteerOf(pDark)->GetHeadLight(), nullptr);

  m_pUnits->DestroyUnit(pUnit);
  m_pUnits->DestroyUnit(pDark);
  // Completes the removal while oEffects is alive, so that the count below shows what the steer's
  // end did.
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(oEffects.GetNumEffects(), 0) << "released with the steer";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
