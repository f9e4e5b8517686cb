// The detector pose on a body: the first frame puts it in its "detector"
// set; then its walk or idle loop gets its uphill variant at the ground
// contact, but only while the loop plays the detector's own clip.
#include <gtest/gtest.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"

using namespace Vorlen;
using namespace animtest;

namespace {

// The name is what the pose code looks a loop up by and the clip is what it plays, so a test can
// keep the name and swap the clip under it.
PropertyBlock PoseLoop(const char* a_szName, const char* a_szClip)
{
  return Anim(a_szName, a_szClip, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Bodies are built from one model, with two animation sets whose contents the test chooses through
// Body.
class DetectorPose : public ObjectTest
{
protected:
  void SetUp() override
  {
    ObjectTest::SetUp();
    // The two MD_ clips are added to the test model, so a set can name either them or the model's
    // plain clips.
    assettest::WriteModel("data/models/hunter.kvz", TestModelWith({{"MD_Walk_01", false}, {"MD_idle", false}}));
  }
  // A body whose "detector" set plays the clips for its walk and idle.
  AAnimatableObject* Body(const char* a_szType, const char* a_szWalk, const char* a_szIdle)
  {
    // The default set holds just an idle, which makes the later change to "detector" visible by
    // the set's name. The detector set holds both loops and both uphill variants, so a missing
    // variant in a test comes from the rule and not from the data.
    PropertyBlock oDefault;
    oDefault.Add("Name", PropertyValue::String("default")).Add("NamedAnimation", PropertyValue::Block(PoseLoop("idle_lp", "Idle")));
    PropertyBlock oDetector;
    oDetector.Add("Name", PropertyValue::String("detector"));
    for (const PropertyBlock& rLoop : {PoseLoop("walk_lp", a_szWalk), PoseLoop("idle_lp", a_szIdle), PoseLoop("walk_lp_uphill", "Run"),
                                       PoseLoop("idle_lp_uphill", "Wave")})
      oDetector.Add("NamedAnimation", PropertyValue::Block(rLoop));
    PropertyBlock oBody;
    oBody.Add("Model", PropertyValue::String("hunter"))
        .Add("NamedAnimationSet", PropertyValue::Block(oDefault))
        .Add("NamedAnimationSet", PropertyValue::Block(oDetector));
    AAnimatableObjectType* pType = MakeType(a_szType, oBody);
    // A type that could not be made gives null here, which the tests catch with their first
    // assertion.
    return pType ? MakeObject(pType) : nullptr;
  }
  // Gives null when no animation of that name is running, which the tests use to show that a
  // variant was not started.
  static AVorlenAnimationRef* Running(AAnimatableObject* a_pBody, const char* a_szName)
  {
    return a_pBody->GetAnimationInterface().FindRunningAnimation(TPString8(a_szName));
  }
};

}  // namespace

TEST_F(DetectorPose, TheDetectorsWalkAndIdleClimbOverTheGround)
{
  AAnimatableObject* pBody = Body("hunter", "MD_Walk_01", "MD_idle");
  ASSERT_NE(pBody, nullptr);
  AVorlenAnimationInterface& rAnimations = pBody->GetAnimationInterface();
  ASSERT_EQ(rAnimations.GetCurrentAnimationSet()->GetName(), TPString8("default"));
  ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 1.0f);
  ASSERT_EQ(rAnimations.GetCurrentAnimationSet()->GetName(), TPString8("detector"));
  EXPECT_TRUE(rAnimations.GetBaseAnimations().IsEmpty()) << "the switch is all of that frame";

  // The switch of sets left nothing playing, so the loop is started by hand before the second call
  // has something to match.
  ASSERT_NE(rAnimations.PlayAnimation(TPString8("walk_lp"), 1.0f, TFALSE), nullptr);
  ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 0.6f);
  AVorlenAnimationRef* pUphill = Running(pBody, "walk_lp_uphill");
  ASSERT_NE(pUphill, nullptr);
  // The variant takes its weight straight from the last argument, here 0.6, already on the call
  // that starts it.
  EXPECT_FLOAT_EQ(pUphill->GetWeight(), 0.6f);
  EXPECT_EQ(Running(pBody, "idle_lp_uphill"), nullptr);

  // Standing still: the idle's variant takes over from the walk's.
  rAnimations.StopAllAnimations();
  ASSERT_NE(rAnimations.PlayAnimation(TPString8("idle_lp"), 1.0f, TFALSE), nullptr);
  // The walk's variant is started by hand at 0.5 to stand for one left over from walking. The
  // idle's variant must still come in at the full 0.8.
  ASSERT_NE(rAnimations.PlayAnimation(TPString8("walk_lp_uphill"), 0.5f, TTRUE), nullptr);
  ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 0.8f);
  AVorlenAnimationRef* pIdleUphill = Running(pBody, "idle_lp_uphill");
  ASSERT_NE(pIdleUphill, nullptr);
  EXPECT_FLOAT_EQ(pIdleUphill->GetWeight(), 0.8f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(DetectorPose, OtherClipsUnderTheLoopsNamesGetNoUphillVariant)
{
  // Same loop names as before but with the plain clips under them, so a check by name alone would
  // wrongly start a variant here.
  AAnimatableObject* pBody = Body("oddhunter", "Walk", "Idle");
  ASSERT_NE(pBody, nullptr);
  AVorlenAnimationInterface& rAnimations = pBody->GetAnimationInterface();
  // Uses up the call that merely switches the set. Without it the first pass of the loop below
  // would find no variant for that reason and prove nothing about the clips.
  ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 1.0f);
  for (const char* szLoop : {"walk_lp", "idle_lp"})
  {
    SCOPED_TRACE(szLoop);
    // Clears the loop of the previous pass, so each name is tried alone.
    rAnimations.StopAllAnimations();
    ASSERT_NE(rAnimations.PlayAnimation(TPString8(szLoop), 1.0f, TFALSE), nullptr);
    ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 1.0f);
    EXPECT_EQ(Running(pBody, "walk_lp_uphill"), nullptr);
    EXPECT_EQ(Running(pBody, "idle_lp_uphill"), nullptr);
  }
  // Nor a body without any loop playing.
  rAnimations.StopAllAnimations();
  ATreasueHuntMicroGame::BlendUphill(pBody, 0.1f, 1.0f);
  EXPECT_TRUE(rAnimations.GetBaseAnimations().IsEmpty());
}
