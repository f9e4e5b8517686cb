// The animated effects: 250 alive at most, released ones freed to make
// room, chains that start their next, the wait, fade and die chain that
// removes a dropped object on time, held effects, the collect form, the
// effects that go when their unit does, and a fade that carries an
// animatable object rather than a unit.
#include <gtest/gtest.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "FX/AAniEffectManager.h"
#include "FX/AFadeAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AUnitManager.h"

using namespace unitmodels;

namespace {

class AniEffects : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NE(TClass::Find(TGetClass(AMovableUnit).GetName(), TNULL), nullptr);
    m_pCalf = MakeUnitType("calf", "AMovableUnit", {"cowtype"});
    ASSERT_NE(m_pCalf, nullptr);
  }
  static float Opacity(AUnit* a_pUnit)
  {
    return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject()->GetModelInstance()->GetOpacity();
  }
  bool IsInWorld(AUnit* a_pUnit)
  {
    AUnitManager::UnitList& rList = m_pUnits->GetUnitList();
    for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
      if (pUnit == a_pUnit) return !pUnit->IsMarkedForDeletion();
    return false;
  }

  AUnitType* m_pCalf = nullptr;
};

// Answers the collect form with the number of objects it has seen.
class CollectCounter : public AInventoryAniEffect::CallBackInterface
{
public:
  TINT32 OnObjectCollected(AAnimatableObject* a_pObject) override
  {
    m_pLast = a_pObject;
    return ++m_iCount;
  }
  AAnimatableObject* m_pLast = nullptr;
  TINT32 m_iCount = 0;
};

TEST_F(AniEffects, TheTwoHundredAndFiftyFirstEffectIsRefusedUnlessOneCanBeFreed)
{
  AAniEffectManager& rEffects = *m_pEffects;
  AWaitAniEffect* pFirst = nullptr;
  while (rEffects.GetNumEffects() < AAniEffectManager::MAX_EFFECTS)
  {
    AWaitAniEffect* pWait = rEffects.CreateEffect<AWaitAniEffect>();
    ASSERT_NE(pWait, nullptr);
    if (!pFirst) pFirst = pWait;
  }
  EXPECT_EQ(rEffects.CreateEffect<AWaitAniEffect>(), nullptr) << "250 live, none releasable";
  EXPECT_EQ(rEffects.CreateTrackBoneEffect(), nullptr);
  EXPECT_FALSE(rEffects.CanCreateEffects(1));

  // A released effect is freed to make room; a second release is ignored.
  rEffects.ReleaseEffect(pFirst);
  rEffects.ReleaseEffect(pFirst);
  EXPECT_TRUE(pFirst->IsReleased());
  EXPECT_FALSE(pFirst->IsActive());
  EXPECT_TRUE(rEffects.CanCreateEffects(1));
  EXPECT_FALSE(rEffects.HoldsEffect(pFirst));
  EXPECT_NE(rEffects.CreateEffect<AFadeAniEffect>(), nullptr);
  EXPECT_EQ(rEffects.GetNumEffects(), AAniEffectManager::MAX_EFFECTS);
  // An effect the manager does not hold is ignored.
  rEffects.ReleaseEffect(pFirst);
  rEffects.RemoveEffect(pFirst);

  rEffects.ReleaseAllEffects();
  rEffects.Update(0.0f);
  EXPECT_EQ(rEffects.GetNumEffects(), 0);
}

TEST_F(AniEffects, WaitFadeAndDieRemoveADroppedObjectOnTime)
{
  AUnit* pUnit = Spawn(m_pCalf, TVector4(1, 0, 1, 1));
  ASSERT_NE(pUnit, nullptr);
  ASSERT_TRUE(m_pEffects->ScheduleRemoval(pUnit, 0.5f, 0.5f));
  ASSERT_EQ(m_pEffects->GetNumEffects(), 3);
  const struct
  {
    float fTime;
    float fMinOpacity, fMaxOpacity;
    bool bInWorld;
  } aChecks[] = {{0.4f, 1.0f, 1.0f, true}, {0.75f, 0.3f, 0.7f, true}, {1.05f, 0.0f, 1.0f, false}};
  float fTime = 0.0f;
  for (const auto& rCheck : aChecks)
  {
    SCOPED_TRACE(rCheck.fTime);
    while (fTime < rCheck.fTime - 1e-4f)
    {
      m_pEffects->Update(0.05f);
      fTime += 0.05f;
    }
    EXPECT_EQ(IsInWorld(pUnit), rCheck.bInWorld);
    if (!rCheck.bInWorld) break;
    EXPECT_GE(Opacity(pUnit), rCheck.fMinOpacity);
    EXPECT_LE(Opacity(pUnit), rCheck.fMaxOpacity);
  }
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0) << "the chain is freed with its unit";
}

TEST_F(AniEffects, AChainStartsItsNextAndAHeldEffectWaitsForItsHolder)
{
  AUnit* pUnit = Spawn(m_pCalf);
  AWaitAniEffect* pFirst = m_pEffects->CreateEffect<AWaitAniEffect>();
  AWaitAniEffect* pSecond = m_pEffects->CreateEffect<AWaitAniEffect>();
  pFirst->SetDuration(0.2f);
  pSecond->SetDuration(0.2f);
  pFirst->SetNext(pSecond);
  EXPECT_TRUE(pFirst->IsActive());
  EXPECT_FALSE(pSecond->IsActive()) << "the next waits for its turn";
  m_pEffects->Update(0.1f);
  EXPECT_EQ(pSecond->GetTime(), 0.0f);
  m_pEffects->Update(0.15f);
  EXPECT_FALSE(m_pEffects->HoldsEffect(pFirst));
  EXPECT_TRUE(pSecond->IsActive());
  EXPECT_FLOAT_EQ(pSecond->GetTime(), 0.15f) << "it starts in the frame the first ends";

  // Tracking its target, a held effect ends inactive and stays its holder's.
  AUnit* pTarget = Spawn(m_pCalf, TVector4(0.3f, 0, 0, 1));
  ATrackBoneAniEffect* pTrack = m_pEffects->CreateTrackBoneEffect();
  ASSERT_NE(pTrack, nullptr);
  pTrack->SetTrackedUnit(pUnit);
  pTrack->SetTargetUnit(pTarget);
  pTrack->SetTargetBone(TPString8("nosuchbone"));
  pTrack->SetMaxSpeed(40.0f);
  pTrack->SetAcceleration(20.0f);
  pTrack->SetArrivalDistance(0.5f);
  m_pEffects->Update(0.1f);
  EXPECT_FALSE(pTrack->IsActive());
  EXPECT_TRUE(m_pEffects->HoldsEffect(pTrack));
  m_pEffects->RemoveEffect(pTrack);
  m_pEffects->ReleaseEffect(pTrack);
  m_pEffects->FreeEffects();
  EXPECT_FALSE(m_pEffects->HoldsEffect(pTrack));
}

TEST_F(AniEffects, EffectsGoWithTheUnitTheyActOn)
{
  AUnit* pItem = Spawn(m_pCalf);
  AUnit* pReceiver = Spawn(m_pCalf, TVector4(2, 0, 0, 1));
  AFadeAniEffect* pFade = m_pEffects->CreateEffect<AFadeAniEffect>();
  pFade->SetUnit(pItem);
  pFade->SetDuration(5.0f);
  AInventoryAniEffect* pCarrier = m_pEffects->CreateEffect<AInventoryAniEffect>();
  pCarrier->SetItemUnit(pItem);
  pCarrier->SetReceiver(pReceiver);
  pFade->SetNext(pCarrier);
  AWaitAniEffect* pOther = m_pEffects->CreateEffect<AWaitAniEffect>();
  pOther->SetDuration(5.0f);

  // The receiver goes: the carrier that would hand the item to it goes too.
  m_pUnits->DestroyUnit(pReceiver);
  EXPECT_TRUE(pCarrier->IsReleased());
  EXPECT_FALSE(pFade->IsReleased());
  m_pEffects->Update(0.1f);
  EXPECT_EQ(pFade->GetNext(), nullptr) << "no link to a freed effect";
  // The item goes: its fade goes, the unit's pointer is never used again.
  m_pUnits->DestroyUnit(pItem);
  m_pEffects->Update(0.1f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);
  EXPECT_EQ(m_pEffects->GetEffect(0), pOther);
}

TEST_F(AniEffects, TheCollectFormHidesItsObjectAndTellsItsCallBack)
{
  AUnit* pCoin = Spawn(m_pCalf);
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pCoin)->GetAnimatableObject();
  CollectCounter oCounter;
  for (int i = 0; i < 2; i++)
  {
    AInventoryAniEffect* pCollect = m_pEffects->CreateEffect<AInventoryAniEffect>();
    pCollect->SetCollect(pObject, 0, &oCounter);
    m_pEffects->Update(0.1f);
  }
  EXPECT_EQ(oCounter.m_iCount, 2);
  EXPECT_EQ(oCounter.m_pLast, pObject);
  EXPECT_FALSE(pObject->GetModelInstance()->IsVisible());
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
}

// A fade on an object of a scene thins it out over its duration; units
// going, one or all, leave it running.
TEST_F(AniEffects, AFadeCarriesAnAnimatableObjectThroughUnitRemovals)
{
  AAnimatableObject* pObject = MakeObject(m_pCowType);
  AUnit* pUnit = Spawn(m_pCalf);
  AFadeAniEffect* pFade = m_pEffects->CreateEffect<AFadeAniEffect>();
  pFade->SetObject(pObject);
  pFade->SetDuration(1.0f);
  m_pEffects->Update(0.25f);
  EXPECT_FLOAT_EQ(pObject->GetModelInstance()->GetOpacity(), 0.75f);
  m_pUnits->DestroyUnit(pUnit);
  m_pUnits->DestroyAllUnits();
  EXPECT_FALSE(pFade->IsReleased());
  m_pEffects->Update(0.5f);
  EXPECT_FLOAT_EQ(pObject->GetModelInstance()->GetOpacity(), 0.25f);
  m_pEffects->Update(0.5f);
  EXPECT_FLOAT_EQ(pObject->GetModelInstance()->GetOpacity(), 0.0f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
}

}  // namespace
