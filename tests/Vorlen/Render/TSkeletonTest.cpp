#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimationTestSupport.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace animtest;

TEST_F(SkeletonTest, RecordsAreReadInPlace)
{
  EXPECT_EQ(m_pSkeleton->GetBoneCount(), 3);
  EXPECT_EQ(m_pSkeleton->GetAutoBoneCount(), 2);
  EXPECT_EQ(m_pSkeleton->GetSequenceCount(), int(SEQ_Count));
  EXPECT_EQ(m_pSkeleton->GetAnimationMaxCount(), 4);
  EXPECT_EQ(m_pSkeleton->GetInstanceCount(), 0);
  EXPECT_EQ(m_pSkeleton->GetKeyLibraryInstance().GetLibrary(), m_pLibrary);

  const TSkeletonBone* pHand = m_pSkeleton->GetBone(2);
  EXPECT_EQ(pHand->GetParentBone(), 1);
  EXPECT_EQ(std::string(pHand->GetName(), pHand->GetNameLength()), "Hand");
  ExpectVector(pHand->GetPosition(), 0.0f, 0.0f, 1.0f);
  ExpectVector(pHand->GetTransform().GetTranslation3(), 0.0f, 1.0f, 1.0f);
  ExpectVector(pHand->GetTransformInv().GetTranslation3(), 0.0f, -1.0f, -1.0f);

  const TSkeletonSequence* pDie = m_pSkeleton->GetSequence(SEQ_Die);
  EXPECT_FALSE(pDie->IsLooping());
  EXPECT_FALSE(pDie->IsOverlay());
  EXPECT_TRUE(m_pSkeleton->GetSequence(SEQ_Wave)->IsOverlay());
  EXPECT_EQ(pDie->GetDuration(), 1.0f);
  EXPECT_EQ(pDie->GetSequenceBone(0)->GetKeyCount(), 2);
  EXPECT_EQ(pDie->GetSequenceBone(0)->GetKeyTIndex(1), 1);
}

TEST_F(SkeletonTest, NamesAreFoundByLengthAndTextIgnoringCase)
{
  EXPECT_EQ(m_pSkeleton->GetBoneID("spine", 0), 1);
  EXPECT_EQ(m_pSkeleton->GetBoneID("HAND", 0), 2);
  EXPECT_EQ(m_pSkeleton->GetBoneID("Spinex", 5), 1);
  EXPECT_EQ(m_pSkeleton->GetBoneID("Spin", 0), -1);
  EXPECT_EQ(m_pSkeleton->GetBoneID("Spine", 4), -1);
  EXPECT_EQ(m_pSkeleton->GetBone("root", 0), m_pSkeleton->GetBone(0));
  EXPECT_EQ(m_pSkeleton->GetBone("tail", 0), nullptr);
  EXPECT_EQ(m_pSkeleton->GetSequenceID("nod", 0), int(SEQ_Nod));
  EXPECT_EQ(m_pSkeleton->GetSequence("SLIDE", 0), m_pSkeleton->GetSequence(SEQ_Slide));
  EXPECT_EQ(m_pSkeleton->GetSequenceID("Sleep", 0), -1);
}

TEST_F(SkeletonTest, InterpolationIsChosenOnceFromTheStoredMode)
{
  struct Case
  {
    TUINT32 uiMode;
    t_fnQuatLerp fnExpected;
  };
  for (const Case& c : {Case{0, TQuaternion::Nlerp}, Case{1, TQuaternion::Slerp}, Case{2, TQuaternion::Nlerp}})
  {
    fixtures::Skeleton oSkeleton = StandardSkeleton();
    oSkeleton.uiInterpolation = c.uiMode;
    m_pSkeleton->GetKeyLibraryInstance().Destroy();
    m_oManager.UnloadLibrary(m_pLibrary);
    m_oKVZ.Close();
    LoadSkeleton(oSkeleton);
    TSkeletonInstance* pInstance = m_pSkeleton->CreateInstance(TTRUE);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(m_pSkeleton->GetQInterpFn(), c.fnExpected) << c.uiMode;
    TSkeletonInstance::Delete(pInstance);
  }

  // A field beyond the modes (never accepted from a file) is not taken for
  // a function.
  TSkeleton* pRaw = m_oKVZ.CastSymbol<TSkeleton>("Skeleton");
  reinterpret_cast<TUINT32*>(pRaw)[15] = 0x401000;
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(pRaw->CreateInstance(TTRUE), nullptr);
  EXPECT_EQ(pRaw->GetQInterpFn(), nullptr);
  EXPECT_EQ(oCounter.Count(), 2);
  pRaw->SetQInterpFn(0);
}

TEST_F(SkeletonTest, SamplingWithoutAnInstanceFollowsTheSkeletonsInterpolation)
{
  // Spine of "Turn" at a quarter of the sequence: a quarter of the way
  // through a quarter turn, interpolated as the skeleton's instances do.
  const TQuaternion oFrom = TQuaternion::IDENTITY;
  const TQuaternion oTo = RotationZ(TMath::PI * 0.5f);
  const TFLOAT fRatio = TFLOAT(TSkeletonKeyTime(0.25f, 1.0f)) / 65535.0f;

  for (TUINT32 uiMode : {0u, 1u})
  {
    SCOPED_TRACE(uiMode);
    m_pSkeleton->SetQInterpFn(uiMode);
    TQuaternion oExpected;
    (uiMode == 1 ? TQuaternion::Slerp : TQuaternion::Nlerp)(oExpected, oFrom, oTo, fRatio);

    TMatrix44 oLocal;
    EXPECT_EQ(m_pSkeleton->GetBoneLocalTransform(1, SEQ_Turn, 0.25f, 0, oLocal), 0);
    TMatrix44 oExpectedMatrix;
    oExpectedMatrix.SetFromQuaternion(oExpected);
    oExpectedMatrix.GetTranslation3() = TVector3(0.0f, 1.0f, 0.0f);
    ExpectMatrix(oLocal, oExpectedMatrix);
  }
  // The two differ here, so the check above tells them apart.
  TQuaternion oSlerp, oNlerp;
  TQuaternion::Slerp(oSlerp, oFrom, oTo, fRatio);
  TQuaternion::Nlerp(oNlerp, oFrom, oTo, fRatio);
  EXPECT_GT(std::fabs(oSlerp.z - oNlerp.z), 1e-4f);
}

TEST_F(SkeletonTest, BoneTransformsOfASequenceWithoutAnInstance)
{
  // Root half way along "Slide", the spine below it in its base pose.
  TMatrix44 oRoot, oSpine;
  EXPECT_EQ(m_pSkeleton->GetBoneLocalTransform(0, SEQ_Slide, 1.0f, 0, oRoot), 0);
  const TFLOAT fHalf = 10.0f * TFLOAT(TSkeletonKeyTime(1.0f, 2.0f)) / 65535.0f;
  ExpectVector(oRoot.GetTranslation3(), fHalf, 0.0f, 0.0f);
  m_pSkeleton->GetBoneTransform(1, SEQ_Slide, 1.0f, oSpine);
  ExpectVector(oSpine.GetTranslation3(), fHalf, 1.0f, 0.0f);

  // The hint comes back moved; at the end the last key holds.
  EXPECT_EQ(m_pSkeleton->GetBoneLocalTransform(0, SEQ_Slide, 2.0f, 0, oRoot), 1);
  ExpectVector(oRoot.GetTranslation3(), 10.0f, 0.0f, 0.0f);

  // A bone without keys in the sequence: its base pose.
  m_pSkeleton->GetBoneLocalTransform(1, SEQ_Walk, 0.5f, 0, oSpine);
  ExpectMatrix(oSpine, m_pSkeleton->GetBone(1)->GetTransform());

  // Without a library the base pose too.
  m_pSkeleton->GetKeyLibraryInstance().Destroy();
  m_pSkeleton->GetBoneLocalTransform(0, SEQ_Slide, 1.0f, 0, oRoot);
  ExpectMatrix(oRoot, TMatrix44::IDENTITY);
}

TEST_F(SkeletonTest, InstancesAreCountedAndFreed)
{
  TSkeletonInstance* pA = m_pSkeleton->CreateInstance(TTRUE);
  TSkeletonInstance* pB = m_pSkeleton->CreateInstance(TFALSE);
  ASSERT_TRUE(pA && pB);
  EXPECT_EQ(m_pSkeleton->GetInstanceCount(), 2);
  EXPECT_EQ(pA->GetSkeleton(), m_pSkeleton);
  EXPECT_FALSE(pA->IsAnyAnimationPlaying());
  ExpectMatrix(pA->GetBone(1).m_Transform, TMatrix44::IDENTITY);
  ExpectVector(pA->GetBone(1).m_Position, 0.0f, 1.0f, 0.0f);
  pA->Delete();
  TSkeletonInstance::Delete(pB);
  TSkeletonInstance::Delete(nullptr);
  EXPECT_EQ(m_pSkeleton->GetInstanceCount(), 0);
}

TEST_F(SkeletonTest, DamagedSkeletonsFailTheLoad)
{
  using fixtures::SkeletonLayout;
  struct Damage
  {
    const char* szName;
    std::function<void(fixtures::KVZWriter::Section&, const SkeletonLayout&)> fnDamage;
  };
  auto Set16 = [](uint32_t a_uiField, int16_t a_iValue) {
    return [=](fixtures::KVZWriter::Section& r, const SkeletonLayout& l) { r.Set<int16_t>(l.uiRecord + a_uiField, a_iValue); };
  };
  const Damage aDamage[] = {
      {"bone count past the bones", Set16(0, 40)},
      {"negative bone count", Set16(0, -1)},
      {"more attachments than bones", Set16(2, 4)},
      {"negative attachments", Set16(2, -1)},
      {"sequence count past the sequences", Set16(4, 30)},
      {"negative sequence count", Set16(4, -2)},
      {"negative slot count", Set16(6, -1)},
      {"a key window in the file", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiRecord + 12, 0x1000); }},
      {"interpolation mode 3", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiRecord + 60, 3); }},
      {"bones outside the section", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiRecord + 52, 0x100000); }},
      {"bones misaligned", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiRecord + 52, l.uiBones + 2); }},
      {"sequences outside the section", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiRecord + 56, r.Size() - 40); }},
      {"bone name too long", [](auto& r, auto& l) { r.template Set<uint8_t>(l.uiBones + 192 + 144, 32); }},
      {"parent after the bone", [](auto& r, auto& l) { r.template Set<int16_t>(l.uiBones + 192 + 176, 2); }},
      {"bone its own parent", [](auto& r, auto& l) { r.template Set<int16_t>(l.uiBones + 192 + 176, 1); }},
      {"parent -2", [](auto& r, auto& l) { r.template Set<int16_t>(l.uiBones + 176, -2); }},
      {"sequence name too long", [](auto& r, auto& l) { r.template Set<uint8_t>(l.uiSequences + 48 * 2, 200); }},
      {"tracks outside the section", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiSequences + 48 + 44, r.Size() - 8); }},
      {"key size below 6 with translations", [](auto& r, auto& l) { r.template Set<uint8_t>(l.oTracks[SEQ_Walk] + 1, 4); }},
      {"key size below 4", [](auto& r, auto& l) { r.template Set<uint8_t>(l.oTracks[SEQ_Turn] + 8 + 1, 3); }},
      {"key count past the keys", [](auto& r, auto& l) { r.template Set<uint16_t>(l.oTracks[SEQ_Turn] + 8 + 2, 60000); }},
      {"keys outside the section", [](auto& r, auto& l) { r.template Set<uint32_t>(l.oTracks[SEQ_Nod] + 8 + 4, r.Size() - 4); }},
      // The record's key window is written when the skeleton is bound: what
      // it leads to must not lie there.
      {"tracks inside the skeleton record", [](auto& r, auto& l) { r.template Set<uint32_t>(l.uiSequences + 48 + 44, l.uiRecord + 12); }},
      {"keys inside the skeleton record", [](auto& r, auto& l) { r.template Set<uint32_t>(l.oTracks[SEQ_Nod] + 8 + 4, l.uiRecord + 16); }},
  };

  for (const Damage& d : aDamage)
  {
    SCOPED_TRACE(d.szName);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const SkeletonLayout oLayout = fixtures::AddSkeleton(rSection, StandardSkeleton());
    oWriter.AddSymbol("Skeleton", rSection, oLayout.uiRecord);
    d.fnDamage(rSection, oLayout);
    TKVZ oKVZ;
    ASSERT_TRUE(Load(oKVZ, oWriter, "damaged.kvz"));
    EXPECT_EQ(TSkeleton::FromKVZ(oKVZ, "Skeleton"), nullptr);
  }

  // The record must fit, and the symbol exist.
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  fixtures::AddSkeleton(rSection, StandardSkeleton());
  oWriter.AddSymbol("Skeleton", rSection, rSection.Size() - 32);
  TKVZ oKVZ;
  ASSERT_TRUE(Load(oKVZ, oWriter, "short.kvz"));
  EXPECT_EQ(TSkeleton::FromKVZ(oKVZ, "Skeleton"), nullptr);
  EXPECT_EQ(TSkeleton::FromKVZ(oKVZ, "Other"), nullptr);
}

TEST_F(SkeletonTest, AtMostOneHundredTwentySevenAnimatedBones)
{
  for (int iBones : {127, 128})
  {
    fixtures::Skeleton oSkeleton;
    for (int i = 0; i < iBones + 1; i++)
    {
      std::string oName = "b";
      oName += std::to_string(i);
      oSkeleton.oBones.push_back({oName, int16_t(i - 1)});
    }
    oSkeleton.iAttachmentBones = 1;
    oSkeleton.oSequences = {{"Idle", 0, 0, 1.0f, {}}};
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
    TKVZ oKVZ;
    ASSERT_TRUE(Load(oKVZ, oWriter, "many.kvz"));
    EXPECT_EQ(TSkeleton::FromKVZ(oKVZ, "Skeleton") != nullptr, iBones == 127) << iBones;
  }
}

TEST_F(SkeletonTest, KeysOutsideTheWindowAreNotRead)
{
  // Bind a window of one rotation key and no translations: "Turn" needs
  // rotation key 1 and "Walk" translation key 1.
  m_pSkeleton->GetKeyLibraryInstance().CreateEx(m_pLibrary, 0, 1, 0, 0, 0, 0);
  testsupport::TAssertCounter oCounter;
  TMatrix44 oLocal;
  m_pSkeleton->GetBoneLocalTransform(1, SEQ_Turn, 0.5f, 0, oLocal);
  ExpectMatrix(oLocal, m_pSkeleton->GetBone(1)->GetTransform());
  m_pSkeleton->GetBoneLocalTransform(0, SEQ_Walk, 0.5f, 0, oLocal);
  ExpectMatrix(oLocal, TMatrix44::IDENTITY);
  EXPECT_EQ(oCounter.Count(), 2);

  TSkeletonInstance* pInstance = m_pSkeleton->CreateInstance(TTRUE);
  pInstance->AddAnimation(SEQ_Walk, 1.0f, 0.0f);
  pInstance->UpdateState(TTRUE);
  ExpectVector(pInstance->GetBone(0).m_Position, 0.0f, 0.0f, 0.0f);
  pInstance->Delete();
}

TEST(Skeleton, UnknownInterpolationIsRefused)
{
  TSkeleton oSkeleton;
  oSkeleton.SetQInterpFn(1);
  EXPECT_EQ(oSkeleton.GetQInterpFn(), TQuaternion::Slerp);
  oSkeleton.SetQInterpFn(7);
  EXPECT_EQ(oSkeleton.GetQInterpFn(), TQuaternion::Nlerp);

  // A constructed skeleton has no bones and no slots, but makes instances.
  TSkeletonInstance* pInstance = oSkeleton.CreateInstance(TTRUE);
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->AddAnimation(0, 1.0f, 0.0f), nullptr);
  pInstance->Delete();
}
