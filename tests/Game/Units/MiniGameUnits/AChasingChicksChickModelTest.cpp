// The chick with a model: its walk and run loops play at the steer's speed
// over the speeds its type's loops were made for; idling plays at its own
// pace.
#include "Animation/AAnimatableObject.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"

using namespace unitmodels;

// A steer that reports the movement state and speed the test gives it.
class AChickPacedSteer : public AStationarySteer
{
  // The pace is a plain field, so a test can change it between updates without the steer moving
  // the chick.
  TDECLARE_CLASS(AChickPacedSteer, AStationarySteer)

public:
  void Pace(Vorlen::TINT32 a_iSpeedClass, Vorlen::TFLOAT a_fSpeed)
  {
    // The inherited speed class picks the movement (0 idle, 1 walk, 2 and 3 run in these tests),
    // while the pace sets only the rate, so the two can be given apart.
    m_iSpeedClass = a_iSpeedClass;
    m_fPace = a_fSpeed;
  }
  Vorlen::TFLOAT GetSpeed() override { return m_fPace; }

private:
  Vorlen::TFLOAT m_fPace = 0.0f;
};
TDEFINE_CLASS(AChickPacedSteer, AStationarySteer, 0, 1)

namespace {

class AChasingChicksChickModelTest : public UnitModelTest
{
protected:
  // A chick whose loops were made for walking at 1.5 and running at 4,
  // moving as asked.
  AChasingChicksChick* PacedChick(TINT32 a_iSpeedClass, TFLOAT a_fSpeed)
  {
    // The type is made on the first call and kept in the fixture, so a test that asks for several
    // chicks makes its types only once.
    if (!m_pType)
    {
      PropertyBlock oSet;
      oSet.Add("Name", PropertyValue::String("default"));
      oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle_lp", "Idle")));
      oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("walk_lp", "Walk")));
      oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("run_lp", "Run")));
      PropertyBlock oBody;
      oBody.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
      EXPECT_NE(MakeType("chickbody", oBody), nullptr);
      PropertyBlock oTraits;
      // These two speeds are the divisors of the loops' rates: a walk at 0.75 plays at 0.75 / 1.5
      // = 0.5.
      oTraits.Add("AnimatedWalkSpeed", PropertyValue::Float(1.5f)).Add("AnimatedRunSpeed", PropertyValue::Float(4.0f));
      m_pType = MakeUnitType("chasingchicks_chick", "AChasingChicksChick", {"chickbody"}, {{"ASteerTraits", oTraits}});
    }
    auto* pChick = static_cast<AChasingChicksChick*>(Spawn(m_pType));
    // The swap must succeed before the cast below, which has no check of its own. Null tells the
    // caller that the spawn or the swap failed, and each test asserts on it.
    if (!pChick || !pChick->SetSteerType(&TGetClass(AChickPacedSteer))) return nullptr;
    static_cast<AChickPacedSteer*>(pChick->GetSteer())->Pace(a_iSpeedClass, a_fSpeed);
    return pChick;
  }

  AUnitType* m_pType = nullptr;
};

TEST_F(AChasingChicksChickModelTest, WalkingAndRunningLoopsPlayAtTheSteersPaceAndIdlingAtItsOwn)
{
  // Each rate is the speed over the loop's own: 0.75 / 1.5 = 0.5, 6 / 4 = 1.5 and 2 / 4 = 0.5.
  // Class 3 shares the run loop with class 2. The idle row moves at 0.02 and still expects 1, so a
  // standing chick's small drift must not slow its loop.
  struct Case
  {
    TINT32 iSpeedClass;
    TFLOAT fSpeed;
    const char* szLoop;
    TFLOAT fRate;
  } kCases[] = {{1, 0.75f, "walk_lp", 0.5f}, {2, 6.0f, "run_lp", 1.5f}, {3, 2.0f, "run_lp", 0.5f}, {0, 0.02f, "idle_lp", 1.0f}};
  for (const Case& c : kCases)
  {
    AChasingChicksChick* pChick = PacedChick(c.iSpeedClass, c.fSpeed);
    ASSERT_NE(pChick, nullptr);
    // A single update has to both start the loop and set its rate.
    pChick->Update(0.05f);
    AAnimatableObject* pBody = pChick->GetAnimatableObject();
    ASSERT_NE(pBody, nullptr);
    const TPString8 oLoop(c.szLoop);
    EXPECT_TRUE(pBody->IsAnimationPlaying(oLoop, 0.0f)) << c.szLoop;
    EXPECT_FLOAT_EQ(pBody->GetAnimationSpeed(oLoop), c.fRate) << c.szLoop << " at " << c.fSpeed;
  }
}

TEST_F(AChasingChicksChickModelTest, AnIdleChickThatStartsRunningRunsAtItsPaceOnceTheIdleLoopHasGone)
{
  AChasingChicksChick* pChick = PacedChick(0, 0.0f);
  ASSERT_NE(pChick, nullptr);
  AAnimatableObject* pBody = pChick->GetAnimatableObject();
  ASSERT_NE(pBody, nullptr);
  pChick->Update(0.05f);
  ASSERT_TRUE(pBody->IsAnimationPlaying(TPString8("idle_lp"), 0.0f));
  // The steer is changed in mid-play, so the run loop has to take over from an idle loop already
  // playing, unlike the fresh chicks of the test above.
  static_cast<AChickPacedSteer*>(pChick->GetSteer())->Pace(2, 2.0f);
  // The chick's update asks for the loop and the body's own update moves the animations on, so
  // both are needed for the idle loop to give way. The wait ends after 60 steps of 0.05, 3
  // seconds, if the run loop never starts.
  for (int i = 0; i < 60 && !pBody->IsAnimationPlaying(TPString8("run_lp"), 0.0f); i++)
  {
    pChick->Update(0.05f);
    pBody->Update(0.05f);
  }
  // The wait can end on the body's update, so the chick gets one more to set the rate on the run
  // loop now playing: 2 / 4 = 0.5.
  pChick->Update(0.05f);
  EXPECT_TRUE(pBody->IsAnimationPlaying(TPString8("run_lp"), 0.0f));
  EXPECT_FLOAT_EQ(pBody->GetAnimationSpeed(TPString8("run_lp")), 0.5f);
}

}  // namespace
