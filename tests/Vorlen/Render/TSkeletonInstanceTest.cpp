/*
 * Checks how a skeleton instance starts, blends, times, recycles and removes animations, and how
 * it turns them into bone poses. A frame has a fixed order: the clock advances, UpdateTime moves
 * times and weights, and UpdateState builds the pose. Repeating an update within one frame changes
 * nothing unless it is forced. Animations live in a fixed number of slots, so a pointer from
 * AddAnimation may later stand for another sequence. The expected positions rest on the root poses
 * of the test sequences: Walk puts the root at 10 along x, Run at 10 along y and Wave at 10 along
 * z.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace animtest;

namespace {

class SkeletonInstanceTest : public SkeletonTest
{
protected:
  void SetUp() override
  {
    SkeletonTest::SetUp();
    m_pInstance = m_pSkeleton->CreateInstance(TTRUE);
    // A fatal failure in SetUp keeps the test body from running with a null instance.
    ASSERT_NE(m_pInstance, nullptr);
  }
  void TearDown() override
  {
    // The instance has to go before the skeleton it was created from.
    TSkeletonInstance::Delete(m_pInstance);
    SkeletonTest::TearDown();
  }

  // One frame: the clocks, then the pose.
  void Frame(TFLOAT a_fDeltaTime)
  {
    // Has to come first, because both updates below act once per clock frame and would otherwise
    // skip their work.
    m_oClock.Next();
    m_pInstance->UpdateTime(a_fDeltaTime);
    m_pInstance->UpdateState(TFALSE);
  }
  const TVector3& RootPosition() const { return m_pInstance->GetBone(0).m_Position; }
  // Walks the links instead of asking the instance, so that tests can hold the result against the
  // stored counters. The list ends at End(), not at null.
  int Count(const TQList<TAnimation>& a_rList) const
  {
    int iCount = 0;
    for (TAnimation* p = a_rList.Begin(); p != a_rList.End(); p = p->Next()) iCount++;
    return iCount;
  }

  TSkeletonInstance* m_pInstance = nullptr;
};

}  // namespace

TEST_F(SkeletonInstanceTest, StartingBlendingInAndRestarting)
{
  // With a blend-in time of 0 the animation has its full weight and is playing at once.
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 0.8f, 0.0f);
  ASSERT_NE(pWalk, nullptr);
  EXPECT_EQ(pWalk->GetState(), TAnimation::STATE_Playing);
  EXPECT_EQ(pWalk->GetWeight(), 0.8f);
  EXPECT_EQ(pWalk->GetOwner(), m_pInstance);
  EXPECT_TRUE(pWalk->IsActive());

  // The requested weight of 3 is capped at 1. With a blend-in time the weight starts from 0.
  TAnimation* pRun = m_pInstance->AddAnimation(SEQ_Run, 3.0f, 0.5f);
  EXPECT_EQ(pRun->GetState(), TAnimation::STATE_BlendingIn);
  EXPECT_EQ(pRun->GetWeight(), 0.0f);
  EXPECT_EQ(pRun->GetDestWeight(), 1.0f);
  // Half of the 0.5 blend-in time gives weight 0.5, and with the walk's 0.8 the total is 1.3.
  Frame(0.25f);
  EXPECT_EQ(pRun->GetWeight(), 0.5f);
  EXPECT_FLOAT_EQ(m_pInstance->GetTotalBaseWeight(), 1.3f);
  // The blend time adds up to 0.55, past the 0.5 needed, so the weight stops at 1 and the state
  // changes.
  Frame(0.3f);
  EXPECT_EQ(pRun->GetWeight(), 1.0f);
  EXPECT_EQ(pRun->GetState(), TAnimation::STATE_Playing);
  EXPECT_FLOAT_EQ(pRun->GetSequenceTime(), 0.55f);

  // A running sequence restarts in its own slot with its weight.
  pRun->SetSpeed(2.0f);
  // The restart clears the times, resets the speed and replaces the flags, but keeps the current
  // weight of 1 as the starting point for the blend to 0.5.
  EXPECT_EQ(m_pInstance->AddAnimationFull(SEQ_Run, 0.5f, 1.0f, 0.0f, TAnimation::FLAG_SoftStop), pRun);
  EXPECT_EQ(pRun->GetSequenceTime(), 0.0f);
  EXPECT_EQ(pRun->GetSeqTime(), 0.0f);
  EXPECT_EQ(pRun->GetWeight(), 1.0f);
  EXPECT_EQ(pRun->GetDestWeight(), 0.5f);
  EXPECT_EQ(pRun->GetSpeed(), 1.0f);
  EXPECT_EQ(pRun->GetFlags(), TAnimation::FLAG_SoftStop | TAnimation::FLAG_Active);
  EXPECT_EQ(pRun->GetState(), TAnimation::STATE_BlendingIn);
  EXPECT_EQ(Count(m_pInstance->GetBaseAnimations()), 2);
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 2);
  EXPECT_EQ(m_pInstance->GetAnimation(SEQ_Run), pRun);

  // Blending in towards a lower weight stops there.
  Frame(0.1f);
  // The fall is not gradual: one frame of 0.1 takes the weight from 1 straight to 0.5, despite the
  // blend-in time of 1.
  EXPECT_EQ(pRun->GetWeight(), 0.5f);
  EXPECT_EQ(pRun->GetState(), TAnimation::STATE_Playing);

  EXPECT_EQ(m_pInstance->AddAnimation(SEQ_Count, 1.0f, 0.0f), nullptr);
  EXPECT_EQ(m_pInstance->GetAnimation(SEQ_Slide), nullptr);
}

TEST_F(SkeletonInstanceTest, BaseAnimationsBlendByRelativeWeight)
{
  struct Case
  {
    TFLOAT fWalk, fRun;
    TFLOAT fX, fY;
  };
  // Each animation counts by its share of the total weight: 0.6 and 0.2 give three quarters and
  // one quarter, hence (7.5, 2.5). A lone animation has the whole share, so even a weight of 0.2
  // gives the full pose.
  for (const Case& c : {Case{1.0f, 1.0f, 5.0f, 5.0f}, Case{0.6f, 0.2f, 7.5f, 2.5f}, Case{0.2f, 0.0f, 10.0f, 0.0f}})
  {
    SCOPED_TRACE(testing::Message() << c.fWalk << " " << c.fRun);
    m_pInstance->RemoveAllAnimations();
    m_pInstance->AddAnimation(SEQ_Walk, c.fWalk, 0.0f);
    if (c.fRun > 0.0f) m_pInstance->AddAnimation(SEQ_Run, c.fRun, 0.0f);
    Frame(0.1f);
    ExpectVector(RootPosition(), c.fX, c.fY, 0.0f);
  }

  // An overlay at 0.2 moves the pose a fifth of the way to its own.
  m_pInstance->AddAnimation(SEQ_Wave, 0.2f, 0.0f);
  EXPECT_TRUE(m_pInstance->IsAnyOverlayAnimationPlaying());
  Frame(0.1f);
  // The base pose keeps 0.8 of its 10 along x, and the overlay adds 0.2 of its 10 along z.
  ExpectVector(RootPosition(), 8.0f, 0.0f, 2.0f);
  // Only the walk from the last case counts here, because overlays are left out of the base total.
  EXPECT_EQ(m_pInstance->GetTotalBaseWeight(), 0.2f);
}

TEST_F(SkeletonInstanceTest, OverlayTracksCanLeaveABoneToTheBase)
{
  const TQuaternion oQuarter = RotationZ(TMath::PI * 0.5f);
  m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  // "Wave" skips the spine as an overlay; "Nod" turns it.
  m_pInstance->AddAnimation(SEQ_Wave, 1.0f, 0.0f);
  Frame(0.1f);
  // The overlay has full weight and takes over the root completely, yet the spine keeps the
  // rotation of the base animation.
  ExpectQuaternion(m_pInstance->GetBone(1).m_Rotation, TQuaternion::IDENTITY);
  ExpectVector(RootPosition(), 0.0f, 0.0f, 10.0f);

  m_pInstance->AddAnimation(SEQ_Nod, 1.0f, 0.0f);
  Frame(0.1f);
  ExpectQuaternion(m_pInstance->GetBone(1).m_Rotation, oQuarter);
}

TEST_F(SkeletonInstanceTest, BoneMatricesFollowTheHierarchy)
{
  const TQuaternion oQuarter = RotationZ(TMath::PI * 0.5f);
  m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  m_pInstance->AddAnimation(SEQ_Nod, 1.0f, 0.0f);
  Frame(0.1f);

  // Root moved by (10, 0, 0); the spine, a quarter turn about its joint.
  TMatrix44 oRoot = TMatrix44::IDENTITY;
  oRoot.GetTranslation3() = TVector3(10.0f, 0.0f, 0.0f);
  ExpectMatrix(m_pInstance->GetBone(0).m_Transform, oRoot);

  TMatrix44 oSpineLocal, oSpineForward, oSkin;
  oSpineLocal.SetFromQuaternion(oQuarter);
  oSpineLocal.GetTranslation3() = TVector3(0.0f, 1.0f, 0.0f);
  // A bone's forward matrix is its parent's matrix times its own local one, so the parent has to
  // be computed first.
  oSpineForward.Multiply(oRoot, oSpineLocal);
  // The bind pose is undone first and the animated pose applied after it. Without the inverse, the
  // bind offset would count twice.
  oSkin.Multiply(oSpineForward, m_pSkeleton->GetBone(1)->GetTransformInv());
  ExpectMatrix(m_pInstance->GetBone(1).m_Transform, oSkin);
  // A static array shared by all instances, so it has to be read before another pose is built.
  ExpectMatrix(TSkeletonInstance::g_aForwardMatrices[1], oSpineForward);

  // The current transform puts the bind transform back; an attachment
  // bone keeps its bind transform.
  TMatrix44 oCurrent;
  ExpectMatrix(m_pInstance->GetBoneTransformCurrent(1, oCurrent), oSpineForward);
  ExpectMatrix(m_pInstance->GetBoneTransformCurrent(2), m_pSkeleton->GetBone(2)->GetTransform());
  EXPECT_EQ(m_pInstance->GetBoneID("hand"), 2);

  testsupport::TAssertCounter oCounter;
  // Bone 2 is an attachment bone outside the automatic ones, so asking for its pose asserts, and
  // the matrix is the identity.
  ExpectMatrix(m_pInstance->GetBone(2).m_Transform, TMatrix44::IDENTITY);
  EXPECT_TRUE(oCounter.Saw("a_uiIndex < m_pSkeleton->GetAutoBoneCount()"));
}

TEST_F(SkeletonInstanceTest, PosesAreBuiltOncePerFrame)
{
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  Frame(0.1f);
  ExpectVector(RootPosition(), 10.0f, 0.0f, 0.0f);

  // Within the same frame neither the clocks nor the pose move again.
  m_pInstance->AddAnimation(SEQ_Run, 1.0f, 0.0f);
  // The clock has not advanced, so this 0.1 is ignored and the walk stays at 0.1 instead of
  // reaching 0.2.
  m_pInstance->UpdateTime(0.1f);
  EXPECT_FLOAT_EQ(pWalk->GetSeqTime(), 0.1f);
  m_pInstance->UpdateState(TFALSE);
  ExpectVector(RootPosition(), 10.0f, 0.0f, 0.0f);
  // Forced, the state is rebuilt (with last frame's total weight, 1).
  m_pInstance->UpdateState(TTRUE);
  ExpectVector(RootPosition(), 5.0f, 5.0f, 0.0f);

  // A frame marked as built is not built.
  m_pInstance->RemoveAllAnimations();
  m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  m_oClock.Next();
  m_pInstance->UpdateTime(0.1f);
  // Only marks the frame as built. The following update skips its work, and the old (5, 5, 0)
  // stays instead of the walk's (10, 0, 0).
  m_pInstance->UpdateStateFrame();
  m_pInstance->UpdateState(TFALSE);
  ExpectVector(RootPosition(), 5.0f, 5.0f, 0.0f);

  // Without a key library nothing is posed.
  m_pSkeleton->GetKeyLibraryInstance().Destroy();
  // Even a forced update has no keys to read, so it must leave the bones as they were.
  m_pInstance->UpdateState(TTRUE);
  ExpectVector(RootPosition(), 5.0f, 5.0f, 0.0f);
}

TEST_F(SkeletonInstanceTest, PlayOnceHoldsTheLastPoseAndFinishes)
{
  TAnimation* pDie = m_pInstance->AddAnimationFull(SEQ_Slide, 1.0f, 0.0f, 0.5f, TAnimation::FLAG_PlayOnce);
  Frame(1.5f);
  EXPECT_EQ(pDie->GetState(), TAnimation::STATE_Playing);
  // The sequence is 2 long, and 1.5 + 1.0 runs past its end. This frame only switches to blending
  // out, and the weight starts to fall with the next one.
  Frame(1.0f);
  // Its time is held at the end instead of looping.
  EXPECT_EQ(pDie->GetState(), TAnimation::STATE_BlendingOut);
  EXPECT_EQ(pDie->GetSequenceTime(), 2.0f);
  ExpectVector(RootPosition(), 10.0f, 0.0f, 0.0f);
  // The blend-out still needs 0.5, more than the 0.25 asked about. After one more quarter exactly
  // 0.25 is left, and the answer turns true.
  EXPECT_FALSE(pDie->IsFinishing(0.25f));
  Frame(0.25f);
  EXPECT_EQ(pDie->GetWeight(), 0.5f);
  EXPECT_TRUE(pDie->IsFinishing(0.25f));

  m_oClock.Next();
  // Called on the animation directly to see its result: false means that it has ended and its slot
  // has been given back.
  EXPECT_FALSE(pDie->UpdateTime(0.25f));
  EXPECT_FALSE(pDie->IsActive());
  EXPECT_FALSE(m_pInstance->IsAnyAnimationPlaying());
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 0);

  // A finished animation adds nothing to the total weight; with a
  // blend-out time of 0 it goes on the first update in state 2.
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 0.5f, 0.0f);
  TAnimation* pQuick = m_pInstance->AddAnimationFull(SEQ_Run, 1.0f, 0.0f, 0.0f, TAnimation::FLAG_PlayOnce);
  Frame(1.0f);
  EXPECT_EQ(pQuick->GetState(), TAnimation::STATE_BlendingOut);
  // In the frame where it starts to blend out, the second animation still counts with its full
  // weight, 0.5 + 1. One frame later just the walk's 0.5 is left.
  EXPECT_EQ(m_pInstance->GetTotalBaseWeight(), 1.5f);
  Frame(0.01f);
  EXPECT_FALSE(pQuick->IsActive());
  EXPECT_EQ(m_pInstance->GetTotalBaseWeight(), 0.5f);
  EXPECT_TRUE(pWalk->IsActive());
}

TEST_F(SkeletonInstanceTest, SetPlayOnceFinishesTheCurrentCycle)
{
  TAnimation* pSlide = m_pInstance->AddAnimation(SEQ_Slide, 1.0f, 0.0f);
  Frame(3.0f);
  EXPECT_EQ(pSlide->GetSequenceTime(), 1.0f);
  // Drops the cycles already completed: the running time goes from 3 back to 1, the place within
  // the current cycle. So 0.5 more still plays, and another 0.6 passes the end at 2.
  pSlide->SetPlayOnce(0.5f);
  EXPECT_EQ(pSlide->GetSeqTime(), 1.0f);
  EXPECT_EQ(pSlide->GetBlendOutTime(), 0.5f);
  Frame(0.5f);
  EXPECT_EQ(pSlide->GetState(), TAnimation::STATE_Playing);
  Frame(0.6f);
  EXPECT_EQ(pSlide->GetState(), TAnimation::STATE_BlendingOut);
  EXPECT_EQ(pSlide->GetSequenceTime(), 2.0f);
}

TEST_F(SkeletonInstanceTest, TimeWrapsHoldsAndRunsBackwards)
{
  TAnimation* pSlide = m_pInstance->AddAnimation(SEQ_Slide, 1.0f, 0.0f);
  TAnimation* pDie = m_pInstance->AddAnimation(SEQ_Die, 1.0f, 0.0f);
  // The slide loops with a length of 2, so 2.5 wraps to 0.5. The other sequence has length 1 and
  // does not loop, so it is held at 1. The running time is not wrapped.
  Frame(2.5f);
  EXPECT_EQ(pSlide->GetSequenceTime(), 0.5f);
  EXPECT_EQ(pDie->GetSequenceTime(), 1.0f);
  EXPECT_EQ(pSlide->GetSeqTime(), 2.5f);

  // Backwards past the start: both jump to the end.
  pSlide->SetSpeed(-1.0f);
  EXPECT_EQ(pDie->SetSpeed(-1.0f), 1.0f);
  // The slide would land at 0.5 - 0.75 = -0.25. It is set to the end, 2, and the overshoot is not
  // carried over to give 1.75. The other goes from 1 to 0.25.
  Frame(0.75f);
  EXPECT_EQ(pSlide->GetSequenceTime(), 2.0f);
  EXPECT_EQ(pDie->GetSequenceTime(), 0.25f);
  Frame(0.5f);
  EXPECT_EQ(pDie->GetSequenceTime(), 1.0f);
  // The running time counts up even at negative speed: 2.5 + 0.75 + 0.5.
  EXPECT_EQ(pSlide->GetSeqTime(), 3.75f);

  // SetTime wraps a looping sequence and holds one that does not loop.
  EXPECT_EQ(pSlide->SetTime(5.0f), 3.75f);
  EXPECT_EQ(pSlide->GetSequenceTime(), 1.0f);
  pDie->SetTime(-3.0f);
  EXPECT_EQ(pDie->GetSequenceTime(), 0.0f);
  pDie->SetTime(4.0f);
  EXPECT_EQ(pDie->GetSequenceTime(), 1.0f);
}

TEST_F(SkeletonInstanceTest, FullSlotsRecycleTheWeakestBaseAnimation)
{
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 0.5f, 0.0f);
  TAnimation* pRun = m_pInstance->AddAnimation(SEQ_Run, 0.3f, 0.0f);
  TAnimation* pSlide = m_pInstance->AddAnimation(SEQ_Slide, 0.3f, 0.0f);
  TAnimation* pWave = m_pInstance->AddAnimation(SEQ_Wave, 0.1f, 0.0f);
  // The free list hands out the last slot first.
  EXPECT_GT(pWalk, pRun);

  // Full: the first of the weakest base animations makes room, also for
  // an overlay sequence.
  TAnimation* pNod = m_pInstance->AddAnimation(SEQ_Nod, 1.0f, 0.0f);
  EXPECT_EQ(pNod, pRun);
  EXPECT_EQ(m_pInstance->GetAnimation(SEQ_Run), nullptr);
  EXPECT_EQ(m_pInstance->GetAnimation(SEQ_Wave), pWave);
  EXPECT_EQ(Count(m_pInstance->GetOverlayAnimations()), 2);
  EXPECT_EQ(m_pInstance->GetOverlayAnimationCount(), 2);
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 2);

  // A soft-stopping animation is freed, not blended out.
  pSlide->SetSoftStop(TTRUE);
  // Slide is now the weakest base animation. Its slot is reused at once, and neither its soft-stop
  // flag nor a pending state update is left behind.
  TAnimation* pDie = m_pInstance->AddAnimation(SEQ_Die, 1.0f, 0.0f);
  EXPECT_EQ(pDie, pSlide);
  EXPECT_EQ(pDie->GetFlags(), TAnimation::FLAG_Active);
  EXPECT_EQ(m_pInstance->GetFlags(), 0u);
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 2);
  EXPECT_EQ(m_pInstance->GetBaseAnimations().Begin(), pWalk);
}

TEST_F(SkeletonInstanceTest, OnlyOverlaysRunningTheWeakestOverlayGoes)
{
  // Two slots, both taken by overlays.
  fixtures::Skeleton oSkeleton = StandardSkeleton();
  oSkeleton.iAnimationSlots = 2;
  // The old skeleton is taken down from the user to the source: instance, keys, library, file. The
  // pointer is cleared so that TearDown cannot delete the old instance a second time.
  TSkeletonInstance::Delete(m_pInstance);
  m_pInstance = nullptr;
  m_pSkeleton->GetKeyLibraryInstance().Destroy();
  m_oManager.UnloadLibrary(m_pLibrary);
  m_oKVZ.Close();
  LoadSkeleton(oSkeleton);
  m_pInstance = m_pSkeleton->CreateInstance(TTRUE);

  TAnimation* pWave = m_pInstance->AddAnimation(SEQ_Wave, 0.6f, 0.0f);
  TAnimation* pNod = m_pInstance->AddAnimation(SEQ_Nod, 0.4f, 0.0f);
  // There is no base animation to give way, so the weaker overlay, at 0.4, makes room even for a
  // base sequence.
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  EXPECT_EQ(pWalk, pNod);
  EXPECT_EQ(m_pInstance->GetAnimation(SEQ_Wave), pWave);
  EXPECT_EQ(m_pInstance->GetOverlayAnimationCount(), 1);
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 1);
}

TEST_F(SkeletonInstanceTest, RemovingBlendsOutOrFrees)
{
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  TAnimation* pRun = m_pInstance->AddAnimation(SEQ_Run, 1.0f, 0.0f);
  pWalk->Remove(0.5f);
  EXPECT_EQ(pWalk->GetState(), TAnimation::STATE_BlendingOut);
  EXPECT_EQ(pWalk->GetDestWeight(), 0.0f);
  // Half of the blend-out time takes the weight from 1 to 0.5. It still counts in the total until
  // the second half brings it to 0 and frees the slot.
  Frame(0.25f);
  EXPECT_EQ(pWalk->GetWeight(), 0.5f);
  EXPECT_EQ(m_pInstance->GetTotalBaseWeight(), 1.5f);
  Frame(0.25f);
  EXPECT_FALSE(pWalk->IsActive());
  EXPECT_EQ(m_pInstance->GetTotalBaseWeight(), 1.0f);

  // The freed slot is the next one handed out.
  EXPECT_EQ(m_pInstance->AddAnimation(SEQ_Slide, 1.0f, 0.0f), pWalk);

  // Removing twice is refused.
  m_pInstance->RemoveAnimation(pRun, 0.0f);
  testsupport::TAssertCounter oCounter;
  m_pInstance->RemoveAnimation(pRun, 0.0f);
  // Null is ignored without an assertion, so the count of 1 comes from the second removal alone.
  m_pInstance->RemoveAnimation(nullptr, 0.0f);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("TTRUE == a_pAnimation->IsActive()"));
  EXPECT_EQ(m_pInstance->GetBaseAnimationCount(), 1);
}

TEST_F(SkeletonInstanceTest, SoftStopsBlendOutOverOneSecond)
{
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 0.5f, 0.0f);
  EXPECT_FALSE(pWalk->SetSoftStop(TTRUE));
  // A soft stop overrides the blend-out time of 0: the slot stays in use, the weight is raised
  // from 0.5 to 1, and the blend-out takes 1.
  pWalk->Remove(0.0f);
  EXPECT_TRUE(pWalk->IsActive());
  EXPECT_EQ(pWalk->GetWeight(), 1.0f);
  EXPECT_EQ(pWalk->GetBlendOutTime(), 1.0f);
  EXPECT_EQ(pWalk->GetState(), TAnimation::STATE_BlendingOut);
  EXPECT_EQ(m_pInstance->GetFlags(), TUINT32(TSkeletonInstance::FLAG_UpdateState));
  // The next UpdateTime builds the state itself.
  m_oClock.Next();
  // Deliberately not followed by UpdateState, so the pose can only come from the update flag set
  // by the removal. Half of the blend-out has passed, which leaves a weight of 0.5.
  m_pInstance->UpdateTime(0.5f);
  EXPECT_EQ(m_pInstance->GetFlags(), 0u);
  ExpectVector(RootPosition(), 10.0f, 0.0f, 0.0f);
  EXPECT_EQ(pWalk->GetWeight(), 0.5f);

  // Removing everything frees soft stops at once and leaves the flag.
  TAnimation* pNod = m_pInstance->AddAnimation(SEQ_Nod, 1.0f, 0.0f);
  pNod->SetSoftStop(TTRUE);
  m_pInstance->RemoveAllAnimations();
  EXPECT_FALSE(m_pInstance->IsAnyAnimationPlaying());
  EXPECT_EQ(m_pInstance->GetFlags(), TUINT32(TSkeletonInstance::FLAG_UpdateState));
  EXPECT_EQ(m_pInstance->GetOverlayAnimationCount(), 0);
}

TEST_F(SkeletonInstanceTest, DestinationWeightsBlendAgain)
{
  TAnimation* pWalk = m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  // With a blend time of 0 the weight jumps to its new value at once. The result is the value from
  // before the call.
  EXPECT_EQ(pWalk->SetDestWeight(0.5f, 0.0f), 1.0f);
  EXPECT_EQ(pWalk->GetWeight(), 0.5f);
  EXPECT_EQ(pWalk->SetDestWeight(1.0f, 1.0f), 0.5f);
  EXPECT_EQ(pWalk->GetState(), TAnimation::STATE_BlendingIn);
  // A quarter of the blend time of 1 raises the weight from 0.5 to 0.75.
  Frame(0.25f);
  EXPECT_EQ(pWalk->GetWeight(), 0.75f);
}

TEST_F(SkeletonInstanceTest, ASkeletonWithoutSlotsStartsNothing)
{
  fixtures::Skeleton oSkeleton = StandardSkeleton();
  oSkeleton.iAnimationSlots = 0;
  TSkeletonInstance::Delete(m_pInstance);
  m_pInstance = nullptr;
  m_pSkeleton->GetKeyLibraryInstance().Destroy();
  m_oManager.UnloadLibrary(m_pLibrary);
  m_oKVZ.Close();
  LoadSkeleton(oSkeleton);
  m_pInstance = m_pSkeleton->CreateInstance(TFALSE);

  testsupport::TAssertCounter oCounter;
  // There is neither a free slot nor a running animation to recycle, so the call asserts and
  // returns null.
  EXPECT_EQ(m_pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f), nullptr);
  EXPECT_TRUE(oCounter.Saw("!pIterateList->IsEmpty()"));
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( pAnimation )"));
  // A frame without any animation has to pass as well.
  Frame(0.1f);
}
