// Named animations and their sets read from property data: defaults, flags,
// finish types, transitions, breakpoints in time order, the "null"
// animation, and data of the wrong kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/AAnimationBreakpointDebug.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/ANamedAnimationSet.h"

using namespace Vorlen;
using namespace animtest;

namespace {

// Loads animation sets from property blocks built in code and checks what the reader made of them.
// SetOf assembles a set block, a test may add links or faulty entries to it, LoadSet reads it, and
// Get fetches single animations by name for inspection. Two recorders are shared by the tests:
// m_pLog counts the lines written for skipped data, and Asserts() holds the engine assertions
// raised. Skipped data is expected to leave a log line and the rest of the set intact. The last
// test bypasses the property data and adds sound breakpoints to a loaded set.
class NamedAnimations : public AnimationTest
{
protected:
  // Gives null for a name the set does not hold, as "fly" shows below, so check the result before
  // using it where loading may have skipped the animation.
  ANamedAnimation* Get(ANamedAnimationSet* a_pSet, const char* a_szName) { return a_pSet->GetNamedAnimation(TPString8(a_szName)); }
};

// Returns the block rather than a loaded set, so that a test can still add links or entries of the
// wrong kind before LoadSet reads it.
PropertyBlock SetOf(const std::vector<PropertyBlock>& a_rAnimations)
{
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("default"));
  for (const PropertyBlock& rAnimation : a_rAnimations) oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  return oSet;
}

}  // namespace

TEST_F(NamedAnimations, ASetWithoutAnimationsStillHasNull)
{
  ANamedAnimationSet* pSet = LoadSet(SetOf({}));
  ASSERT_NE(pSet, nullptr);
  EXPECT_STREQ(pSet->GetName().GetString(), "default");
  ANamedAnimation* pNull = Get(pSet, "null");
  ASSERT_NE(pNull, nullptr);
  // Compares the whole flag word: the finish type shares it with the other flags, and nothing
  // beyond these two may be set.
  EXPECT_EQ(pNull->GetFlags(), TUINT32(ANamedAnimation::FLAG_NULL) | TUINT32(ANamedAnimation::FINISH_ON_REQUEST));
  EXPECT_EQ(pNull->GetSequence(), -1);
  EXPECT_STREQ(pNull->GetExportedName().GetString(), "null");
  EXPECT_EQ(pSet->GetBaseAnimationCount(), 1) << "null is no overlay";
  EXPECT_EQ(pSet->GetBaseAnimation(0), pNull);
  // An index past the end gives null instead of asserting; the assertion count at the end covers
  // this call too.
  EXPECT_EQ(pSet->GetBaseAnimation(1), nullptr);

  // A set made without a block holds nothing at all.
  ANamedAnimationSet oEmpty;
  EXPECT_EQ(oEmpty.GetNamedAnimation(TPString8("null")), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(NamedAnimations, DefaultsFlagsAndFinishTypes)
{
  struct Case
  {
    const char* szName;
    PropertyBlock oExtras;
    TUINT16 uiFinishType;
  };
  // Only the exact spelling "EndOfAnim" is recognised. The all-lowercase value in the last case
  // falls back to finishing on request, just as a missing entry does, and no assertion is raised
  // for it.
  const std::vector<Case> aCases = {
      {"endofanim", PropertyBlock().Add("DefaultFinishType", PropertyValue::String("EndOfAnim")), ANamedAnimation::FINISH_END_OF_ANIM},
      {"absent", PropertyBlock(), ANamedAnimation::FINISH_ON_REQUEST},
      {"empty", PropertyBlock().Add("DefaultFinishType", PropertyValue::String("")), ANamedAnimation::FINISH_ON_REQUEST},
      {"other", PropertyBlock().Add("DefaultFinishType", PropertyValue::String("endofanim")), ANamedAnimation::FINISH_ON_REQUEST},
  };
  std::vector<PropertyBlock> aAnimations;
  for (const Case& rCase : aCases) aAnimations.push_back(Anim(rCase.szName, "Walk", rCase.oExtras));
  // Covers several rules at once. The blend-out time is given as an Int and must be read as 2.0.
  // Looping and Loop set the same flag, so the later one decides. DefaultOther is a key the reader
  // has no use for, and its 9.0 must not end up in any of the values checked below.
  aAnimations.push_back(Anim("tuned", "Run",
                             PropertyBlock()
                                 .Add("DefaultBlendInTime", PropertyValue::Float(0.1f))
                                 .Add("DefaultBlendOutTime", PropertyValue::Int(2))
                                 .Add("DefaultWeight", PropertyValue::Float(0.5f))
                                 .Add("Speed", PropertyValue::Float(1.5f))
                                 .Add("Static", PropertyValue::Bool(true))
                                 .Add("Looping", PropertyValue::Bool(true))
                                 .Add("Loop", PropertyValue::Bool(false))
                                 .Add("Reversed", PropertyValue::Bool(true))
                                 .Add("DefaultOther", PropertyValue::Float(9.0f))));
  // The bare key "L" is enough to switch looping on. Nothing here asks for an overlay.
  aAnimations.push_back(Anim("blink", "Blink", PropertyBlock().Add("L", PropertyValue::Bool(true))));
  ANamedAnimationSet* pSet = LoadSet(SetOf(aAnimations));

  for (const Case& rCase : aCases)
  {
    ANamedAnimation* pAnimation = Get(pSet, rCase.szName);
    ASSERT_NE(pAnimation, nullptr) << rCase.szName;
    EXPECT_EQ(pAnimation->GetFinishType(), rCase.uiFinishType) << rCase.szName;
    EXPECT_FALSE(pAnimation->IsLooping()) << "data-read animations play once unless an 'L' Bool says otherwise";
  }

  ANamedAnimation* pTuned = Get(pSet, "tuned");
  ASSERT_NE(pTuned, nullptr);
  EXPECT_EQ(pTuned->GetSequence(), SEQ_Run);
  EXPECT_FLOAT_EQ(pTuned->GetDefaultBlendInTime(), 0.1f);
  EXPECT_FLOAT_EQ(pTuned->GetDefaultBlendOutTime(), 2.0f);
  EXPECT_FLOAT_EQ(pTuned->GetDefaultWeight(), 0.5f);
  EXPECT_FLOAT_EQ(pTuned->GetDefaultSpeed(), 1.5f);
  EXPECT_TRUE(pTuned->IsStatic());
  EXPECT_FALSE(pTuned->IsLooping()) << "the last 'L' Bool, false, clears looping";
  EXPECT_TRUE(pTuned->IsReversed());
  EXPECT_FALSE(pTuned->IsOverlay());

  ANamedAnimation* pBlink = Get(pSet, "blink");
  ASSERT_NE(pBlink, nullptr);
  EXPECT_TRUE(pBlink->IsOverlay()) << "from the sequence";
  EXPECT_TRUE(pBlink->IsLooping());
  EXPECT_FLOAT_EQ(pBlink->GetDuration(), 0.5f);
  // An exact comparison: the blink must be noted in the set's flags and none of the other
  // animations may add one.
  EXPECT_EQ(pSet->GetSetFlags(), ANamedAnimationSet::SETFLAG_BLINK);
  // Four cases, "tuned" and "null" make 6; "blink" is loaded as well but left out of this count
  // because it is an overlay.
  EXPECT_EQ(pSet->GetBaseAnimationCount(), 6) << "the four cases, tuned and null";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(NamedAnimations, AMissingSequenceIsLoggedAndSkipped)
{
  // The faulty animation comes first, so finding "walk" shows that reading goes on after the skip.
  ANamedAnimationSet* pSet = LoadSet(SetOf({Anim("fly", "Fly"), Anim("walk", "Walk")}));
  EXPECT_EQ(Get(pSet, "fly"), nullptr);
  EXPECT_NE(Get(pSet, "walk"), nullptr);
  EXPECT_EQ(m_pLog->Count("Couldn't get 'fly' (Exported Name: 'Fly') animation from an animation set!"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(NamedAnimations, TransitionsFromOneOrManySources)
{
  // Each default is different so that the checks can tell whose value was used: a blend-out of 0.7
  // would have come from b, and a blend-in of 0.9 can only come from t.
  PropertyBlock oSet = SetOf({Anim("a", "Walk", PropertyBlock().Add("DefaultFinishType", PropertyValue::String("EndOfAnim"))),
                              Anim("b", "Run", PropertyBlock().Add("DefaultBlendOutTime", PropertyValue::Float(0.7f))),
                              Anim("t", "Idle", PropertyBlock().Add("DefaultBlendInTime", PropertyValue::Float(0.9f))),
                              Anim("u", "Jump")});
  // A source the set lacks stops the array there.
  oSet.Add("ALink", PropertyValue::Block(Link({"a", "missing", "b"}, "t",
                                              PropertyBlock().Add("TransitionName", PropertyValue::String("toT")).Add("AutoTransition",
                                                                                                                      PropertyValue::Bool(true)))));
  // States its own times and finish type, which must win over the defaults, such as b's blend-out
  // of 0.7.
  oSet.Add("ALink", PropertyValue::Block(Link({"b"}, "u",
                                              PropertyBlock()
                                                  .Add("BlendInTime", PropertyValue::Float(0.05f))
                                                  .Add("BlendOutTime", PropertyValue::Float(0.06f))
                                                  .Add("FinishType", PropertyValue::String("Now")))));
  // A link whose target is not in the set is logged and makes no transition.
  oSet.Add("ALink", PropertyValue::Block(Link({"a"}, "nowhere")));
  ANamedAnimationSet* pSet = LoadSet(oSet);
  // An assertion is expected in this test, so unlike the others in the fixture it does not end by
  // requiring a count of zero.
  EXPECT_TRUE(Asserts().Saw("bRes == TTRUE"));
  EXPECT_EQ(m_pLog->Count("'missing', which the set lacks"), 1);
  EXPECT_EQ(m_pLog->Count("'nowhere', which the set lacks"), 1);

  ANamedAnimation* pA = Get(pSet, "a");
  ANamedAnimation* pB = Get(pSet, "b");
  // A transition is stored with its source animation and looked up by the name of its target, so
  // the same target has to be asked for on a and on b separately.
  const ANamedAnimation::Transition* pAT = pA->FindTransition(TPString8("t"));
  ASSERT_NE(pAT, nullptr);
  EXPECT_EQ(pB->FindTransition(TPString8("t")), nullptr) << "b comes after the missing source";
  EXPECT_STREQ(pAT->m_strName.GetString(), "toT");
  EXPECT_FLOAT_EQ(pAT->m_fBlendInTime, 0.9f) << "the target's default blend-in";
  EXPECT_FLOAT_EQ(pAT->m_fBlendOutTime, 0.3f) << "the source's default blend-out";
  EXPECT_TRUE(pAT->m_bEndOfAnim) << "no FinishType: the source's finish type 2";
  // The automatic transition is the very entry found by name, not a copy, hence the pointer
  // comparison.
  EXPECT_EQ(pA->GetAutoTransition(), pAT);
  EXPECT_TRUE(Get(pSet, "t")->IsTransitionTarget());

  const ANamedAnimation::Transition* pBU = pB->FindTransition(TPString8("u"));
  ASSERT_NE(pBU, nullptr);
  EXPECT_FLOAT_EQ(pBU->m_fBlendInTime, 0.05f);
  EXPECT_FLOAT_EQ(pBU->m_fBlendOutTime, 0.06f);
  EXPECT_FALSE(pBU->m_bEndOfAnim);
  // b's only link did not ask for AutoTransition, so having a transition is not enough to get an
  // automatic one.
  EXPECT_EQ(pB->GetAutoTransition(), nullptr);
  // Being a source does not mark an animation: a has a link leading out and none leading in.
  EXPECT_FALSE(Get(pSet, "a")->IsTransitionTarget());
}

TEST_F(NamedAnimations, BreakpointsKeepTimeOrderAndUnknownKindsAreSkipped)
{
  // The entries are added out of time order (0.5, 0.1, 0.25, 0.25), so the sorted result cannot
  // come from reading order. The two at 0.25 must keep the order in which they were read.
  PropertyBlock oExtras;
  oExtras.Add("Breakpoint", PropertyValue::Block(Breakpoint("Debug", 0.5f, PropertyBlock().Add("Message", PropertyValue::String("late")))));
  oExtras.Add("Breakpoint", PropertyValue::Block(Breakpoint("Teleport", 0.1f)));
  // "Bp" and "Bq" are taken as breakpoints just like "Breakpoint", so the full key is not
  // required. "Bnot" is tried as one too and is logged because its value is not a block.
  oExtras.Add("Bp", PropertyValue::Block(Breakpoint("Debug", 0.25f, PropertyBlock().Add("Message", PropertyValue::String("first")))));
  oExtras.Add("Bq", PropertyValue::Block(Breakpoint("Debug", 0.25f, PropertyBlock().Add("Message", PropertyValue::String("second")))));
  oExtras.Add("Bnot", PropertyValue::Int(3));
  ANamedAnimationSet* pSet = LoadSet(SetOf({Anim("walk", "Walk", oExtras)}));
  const auto& rBreakpoints = Get(pSet, "walk")->GetBreakpoints();
  // Five entries leave three: "Teleport" is an unknown type and "Bnot" is an Int. The size is
  // checked fatally because the loop and the message comparison build on it.
  ASSERT_EQ(rBreakpoints.Size(), 3);
  std::vector<std::string> aMessages;
  for (TINT32 i = 0; i < rBreakpoints.Size(); i++)
  {
    // The type has to be confirmed before the static_cast below, which does no check of its own.
    ASSERT_TRUE(rBreakpoints[i]->IsA(&TGetClass(AAnimationBreakpointDebug)));
    aMessages.push_back(static_cast<AAnimationBreakpointDebug*>(rBreakpoints[i])->GetMessage().GetString());
  }
  EXPECT_EQ(aMessages, (std::vector<std::string>{"first", "second", "late"}));
  EXPECT_EQ(m_pLog->Count("unknown breakpoint type 'Teleport'"), 1);
  EXPECT_EQ(m_pLog->Count("\"Bnot\" is not a block"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(NamedAnimations, ValuesOfTheWrongKindAreSkippedWithALogLine)
{
  // Each value could be mistaken for a valid one if kinds were converted: Int 1 for a true Loop,
  // Bool true for a speed of 1.0, Int 2 for the finish type. The defaults have to stay instead.
  PropertyBlock oExtras;
  oExtras.Add("DefaultWeight", PropertyValue::String("heavy"));
  oExtras.Add("Loop", PropertyValue::Int(1));
  oExtras.Add("Speed", PropertyValue::Bool(true));
  oExtras.Add("DefaultFinishType", PropertyValue::Int(2));
  PropertyBlock oSet = SetOf({Anim("walk", "Walk", oExtras), Anim("run", "Run")});
  // The link's target exists, so the kind of LinkFrom is the only thing wrong with it. NBad does
  // the same for an animation entry that is a String.
  oSet.Add("ABad", PropertyValue::Block(PropertyBlock().Add("LinkFrom", PropertyValue::Int(4)).Add("LinkTo", PropertyValue::String("run"))));
  oSet.Add("NBad", PropertyValue::String("not a block"));
  ANamedAnimationSet* pSet = LoadSet(oSet);
  ANamedAnimation* pWalk = Get(pSet, "walk");
  ASSERT_NE(pWalk, nullptr);
  EXPECT_FLOAT_EQ(pWalk->GetDefaultWeight(), 1.0f);
  EXPECT_FALSE(pWalk->IsLooping());
  EXPECT_FLOAT_EQ(pWalk->GetDefaultSpeed(), 1.0f);
  EXPECT_EQ(pWalk->GetFinishType(), ANamedAnimation::FINISH_ON_REQUEST);
  EXPECT_EQ(m_pLog->Count("\"DefaultWeight\" is not a number"), 1);
  EXPECT_EQ(m_pLog->Count("\"Loop\" is not a Bool"), 1);
  // The speed stays at its default of 1.0, which a converted true would also give, so this line is
  // what shows that the value was skipped.
  EXPECT_EQ(m_pLog->Count("\"Speed\" is not a number"), 1);
  EXPECT_EQ(m_pLog->Count("\"DefaultFinishType\" is not a String"), 1);
  EXPECT_EQ(m_pLog->Count("\"LinkFrom\" is not a String or an Array"), 1);
  EXPECT_EQ(m_pLog->Count("\"NBad\" is not a block"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << "wrong kinds never reach the asserting getters: " << Asserts().Describe();
}

TEST_F(NamedAnimations, SoundBreakpointsJoinEveryAnimationOfTheSequence)
{
  // "walk" and "stroll" are two names for the same exported animation, so one entry has to reach
  // both, while "run" uses another and must get nothing.
  ANamedAnimationSet* pSet = LoadSet(SetOf({Anim("walk", "Walk"), Anim("stroll", "Walk"), Anim("run", "Run")}));
  // The position gives the meaning: the first name is read back as the bone and the second as the
  // first particle effect.
  static const TPtr32<const char> s_aNames[AAnimSoundBreakpoint::NUM_NAMES] = {"Hand", "dust"};
  AAnimSoundBreakpoint oEntry;
  oEntry.m_szModelName = "cow";
  // Capitals on purpose: the match with the exported name "Walk" must not depend on case.
  oEntry.m_szAnimationName = "WALK";
  oEntry.m_fTime = 0.4f;
  oEntry.m_iSoundCue = 17;
  // Flags are tested bit by bit, so the additional 0x100 must neither disturb the two named flags
  // nor make the sound depend on the surface.
  oEntry.m_uiFlags = AAnimSoundBreakpoint::FLAG_VOICE_OVER | AAnimSoundBreakpoint::FLAG_DIRECTION_DOWN | 0x100;
  oEntry.m_pNames = s_aNames;
  pSet->AddSoundBreakpoints(&oEntry, m_pSkeleton);

  for (const char* szName : {"walk", "stroll"})
  {
    const auto& rBreakpoints = Get(pSet, szName)->GetBreakpoints();
    // Exactly one each: sharing a sequence must not lead to the entry being added twice to the
    // same animation.
    ASSERT_EQ(rBreakpoints.Size(), 1) << szName;
    ASSERT_TRUE(rBreakpoints[0]->IsA(&TGetClass(AAnimationBreakpointSoundParticle)));
    const auto* pSound = static_cast<const AAnimationBreakpointSoundParticle*>(rBreakpoints[0]);
    EXPECT_FLOAT_EQ(pSound->GetTime(), 0.4f);
    EXPECT_EQ(pSound->GetSoundCue(), 17);
    EXPECT_TRUE(pSound->IsVoiceOver());
    EXPECT_TRUE(pSound->IsDirectionDown());
    EXPECT_FALSE(pSound->IsSurfaceDependent());
    EXPECT_STREQ(pSound->GetBoneName().GetString(), "Hand");
    // An unknown effect yields -1 but does not drop the breakpoint; its sound cue and bone remain
    // usable.
    EXPECT_EQ(pSound->GetParticleEffect(0), -1) << "no effect library knows \"dust\"";
  }
  EXPECT_EQ(Get(pSet, "run")->GetBreakpoints().Size(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
