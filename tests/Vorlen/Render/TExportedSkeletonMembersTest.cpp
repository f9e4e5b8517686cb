// Copies and assignments that the skeleton classes export.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using animtest::SkeletonTest;

namespace {

class ExportedSkeletonMembers : public SkeletonTest
{
};

}  // namespace

TEST(ExportedSkeletonBone, ConstructionCopiesAndAccess)
{
  TSkeletonBone oBone;
  EXPECT_EQ(oBone.GetRotation().w, 1.0f);
  oBone.m_uiNameLength = 4;
  // Five bytes are copied so that the terminator comes along; the name length of 4 leaves it out.
  memcpy(oBone.m_szName, "Root", 5);
  oBone.m_iParentBone = -1;
  oBone.m_Position.Set(1, 2, 3);
  // A fresh bone has w = 1, so this rotation with z = 1 and w = 0 can only show up in the copy if
  // it was really copied.
  oBone.GetRotation().Set(0, 0, 1, 0);
  oBone.GetTransformInv() = TMatrix44::IDENTITY;
  oBone.m_Transform = TMatrix44::IDENTITY;

  const TSkeletonBone oCopy(oBone);
  EXPECT_EQ(oCopy.GetRotation().z, 1.0f);
  EXPECT_EQ(oCopy.GetNameLength(), 4);
  EXPECT_STREQ(oCopy.GetName(), "Root");
  EXPECT_EQ(oCopy.GetParentBone(), -1);
  EXPECT_EQ(oCopy.GetPosition().y, 2.0f);
  EXPECT_EQ(oCopy.GetTransformInv().m_f44, 1.0f);
}

TEST_F(ExportedSkeletonMembers, SkeletonAssignmentOpensItsOwnWindow)
{
  // The fixture's skeleton already holds a window on the library, so the count is compared with
  // this starting value, not with zero.
  const TINT32 iReferences = m_pLibrary->GetReferenceCount();
  {
    TSkeleton oCopy;
    oCopy = *m_pSkeleton;
    EXPECT_EQ(oCopy.GetBoneCount(), 3);
    EXPECT_EQ(oCopy.GetAutoBoneCount(), 2);
    EXPECT_EQ(oCopy.GetSequenceCount(), m_pSkeleton->GetSequenceCount());
    EXPECT_EQ(oCopy.GetAnimationMaxCount(), 4);
    // The copy points at the same bone array as the source; bones are shared, not duplicated.
    EXPECT_EQ(oCopy.GetBones(), m_pSkeleton->GetBones());
    EXPECT_EQ(oCopy.GetSequence("Walk", 4), m_pSkeleton->GetSequence("walk", 4));
    EXPECT_EQ(oCopy.GetBone("Spine", 5), m_pSkeleton->GetBone(1));
    EXPECT_EQ(oCopy.GetKeyLibraryInstance().GetLibrary(), m_pLibrary);
    EXPECT_EQ(m_pLibrary->GetReferenceCount(), iReferences + 1);
    EXPECT_EQ(oCopy.GetInstanceCount(), 0);
    EXPECT_NE(oCopy.GetQInterpFn(), nullptr);
    // A library window has to be closed before it is destroyed, and skeleton copies leave that to
    // their user. Closing it here brings the reference count back to the starting value.
    oCopy.GetKeyLibraryInstance().Destroy();
  }
  EXPECT_EQ(m_pLibrary->GetReferenceCount(), iReferences);
}

TEST_F(ExportedSkeletonMembers, InstanceAssignmentTakesTheStateIntoItsOwnSlots)
{
  TSkeletonInstance* pSource = m_pSkeleton->CreateInstance(TTRUE);
  TSkeletonInstance* pTarget = m_pSkeleton->CreateInstance(TTRUE);
  ASSERT_NE(pSource, nullptr);
  ASSERT_NE(pTarget, nullptr);
  pSource->AddAnimation(animtest::SEQ_Slide, 1.0f, 0.0f);
  pSource->AddAnimation(animtest::SEQ_Wave, 0.5f, 0.0f);
  // Slide lasts 2 s, so 0.5 s is a quarter of the way from key 0 to key 1. The assignment has to
  // bring over this time as well as the pose.
  pSource->UpdateTime(0.5f);
  pSource->UpdateState(TTRUE);
  EXPECT_TRUE(pSource->IsAnyBaseAnimationPlaying());
  EXPECT_TRUE(pSource->IsAnyOverlayAnimationPlaying());

  *pTarget = *pSource;
  EXPECT_TRUE(pTarget->IsAnyAnimationPlaying());
  TAnimation* pSlide = pTarget->GetAnimation(animtest::SEQ_Slide);
  ASSERT_NE(pSlide, nullptr);
  // The same sequence has to sit in a slot of the target's own, with the target as owner; sharing
  // the source's animation would let one instance change the other.
  EXPECT_NE(pSlide, pSource->GetAnimation(animtest::SEQ_Slide));
  EXPECT_EQ(pSlide->GetOwner(), pTarget);
  EXPECT_FLOAT_EQ(pSlide->GetSequenceTime(), 0.5f);
  ASSERT_NE(pTarget->GetAnimation(animtest::SEQ_Wave), nullptr);
  animtest::ExpectVector(pTarget->GetBone(0).m_Position, pSource->GetBone(0).m_Position.x, pSource->GetBone(0).m_Position.y,
                         pSource->GetBone(0).m_Position.z);

  // The two go on apart.
  m_oClock.Next();
  pTarget->RemoveAllAnimations();
  EXPECT_FALSE(pTarget->IsAnyAnimationPlaying());
  EXPECT_TRUE(pSource->IsAnyBaseAnimationPlaying());
  // Removing the copied animations must free the target's slots, so a new one can be added.
  EXPECT_NE(pTarget->AddAnimation(animtest::SEQ_Run, 1.0f, 0.0f), nullptr);

  // Instances of another skeleton are refused.
  TSkeleton oOther;
  // oOther has the same bones and sequences as the fixture's skeleton, so the refusal below
  // depends on which skeleton object an instance belongs to, not on its layout.
  oOther = *m_pSkeleton;
  TSkeletonInstance* pOther = oOther.CreateInstance(TTRUE);
  ASSERT_NE(pOther, nullptr);
  testsupport::TAssertCounter oCounter;
  *pOther = *pSource;
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_FALSE(pOther->IsAnyAnimationPlaying());
  // The order matters: the instance goes first, then the window of its skeleton, and oOther itself
  // last, at the end of the scope.
  pOther->Delete();
  oOther.GetKeyLibraryInstance().Destroy();

  pSource->Delete();
  pTarget->Delete();
  EXPECT_EQ(m_pSkeleton->GetInstanceCount(), 0);
}
