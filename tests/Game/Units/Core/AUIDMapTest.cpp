// The identifier map and the unit proxies: buckets, proxies of ids without a
// unit, the life of a proxy across its unit's destruction, and the limit of
// 340 proxies.
#include <vector>

#include "Core/TMemory.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Units/Core/AUIDMap.h"
#include "Units/Core/AUIDMapEvent.h"
#include "support/TLogRecord.h"
#include "support/THeapInfo.h"

using namespace Vorlen;
using namespace unitstest;

namespace {

TEST(AUIDMap, IdsOfOneBucketAreToldApartAndAnUnknownIdGetsAProxyOfNoUnit)
{
  AUIDMap oMap;
  EXPECT_EQ(AUIDMap::GetBucketIndex(1), AUIDMap::GetBucketIndex(2049));
  EXPECT_EQ(AUIDMap::GetBucketIndex(2049), 1);

  AUnit oOne, oOther;
  TRef<AUnitProxy> oRef1, oRef2049, oAgain;
  oMap.GetOrCreateProxy(&oOne, 1, oRef1);
  oMap.GetProxy(2049, oRef2049);
  ASSERT_NE(oRef1.Get(), nullptr);
  ASSERT_NE(oRef2049.Get(), nullptr);
  EXPECT_NE(oRef1.Get(), oRef2049.Get());
  EXPECT_EQ(oMap.GetBucket(1).Count(), 2);
  EXPECT_EQ(oRef1->GetUnit(), &oOne);
  EXPECT_EQ(oRef2049->GetUnit(), nullptr);
  EXPECT_EQ(oRef2049->GetId(), 2049);

  // The proxy of an id is found again, its unit unchanged by GetProxy and set
  // by GetOrCreateProxy.
  oMap.GetProxy(1, oAgain);
  EXPECT_EQ(oAgain.Get(), oRef1.Get());
  EXPECT_EQ(oAgain->GetUnit(), &oOne);
  oMap.GetOrCreateProxy(&oOther, 2049, oAgain);
  EXPECT_EQ(oAgain.Get(), oRef2049.Get());
  EXPECT_EQ(oRef2049->GetUnit(), &oOther);
  EXPECT_EQ(oMap.GetNumFreeProxies(), AUIDMap::MAX_NUM_PROXIES - 2);

  // The last reference gives the proxy back.
  oAgain = TNULL;
  oRef2049 = TNULL;
  EXPECT_EQ(oMap.GetNumFreeProxies(), AUIDMap::MAX_NUM_PROXIES - 1);
  EXPECT_EQ(oMap.GetBucket(1).Count(), 1);
  oRef1 = TNULL;
  EXPECT_EQ(oMap.GetNumFreeProxies(), AUIDMap::MAX_NUM_PROXIES);
}

// The map's events as a listener hears them: whether each came from the
// destructor.
struct MapEvents
{
  static TBOOL OnEvent(void* a_pSelf, AUIDMapEvent* a_pEvent)
  {
    static_cast<MapEvents*>(a_pSelf)->aDestroyed.push_back(a_pEvent->IsDestroyed());
    return TTRUE;
  }
  std::vector<bool> aDestroyed;
};

TEST(AUIDMap, AMapLetGoOfWhileAProxyIsHeldStaysUntilTheProxyIsReleased)
{
  EXPECT_FALSE(TGlobalEvent<AUIDMapEvent>::HasListeners()) << "nothing of the program listens";
  MapEvents oEvents;
  TGlobalListener<AUIDMapEvent> oListener;
  oListener.Connect(&oEvents, &MapEvents::OnEvent);
  testsupport::TLogRecord oLog;
  AUIDMap* pMap = new AUIDMap;
  AUnit oUnit;
  TRef<AUnitProxy> oHeld;
  pMap->GetOrCreateProxy(&oUnit, 7, oHeld);
  oHeld->SetUnit(nullptr);
  pMap->Delete();
  EXPECT_TRUE(oLog.Saw("AUIDMap: 1 unit proxies are still held"));
  EXPECT_EQ(oHeld->GetId(), 7);
  EXPECT_EQ(oHeld->GetMap(), pMap);
  EXPECT_EQ(oEvents.aDestroyed, std::vector<bool>({false}));

  // The release gives the proxy back to its map, which goes with it.
  const TMemory::MemInfo oBefore = testsupport::HeapInfo();
  oHeld = TNULL;
  const TMemory::MemInfo oAfter = testsupport::HeapInfo();
  EXPECT_LE(oAfter.m_uiNumProcesses + 2, oBefore.m_uiNumProcesses);
  EXPECT_EQ(oEvents.aDestroyed, std::vector<bool>({false, true}));

  // With nothing held the map goes at once, unreported.
  oLog.Clear();
  (new AUIDMap)->Delete();
  EXPECT_FALSE(oLog.Saw("AUIDMap"));
}

class AUIDMapTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    WriteUnitTypes({{"dot", RoundTypeNode("dot", 0.0f)}, {"bigdot", TypeNode("bigdot", "ATestUnit", "ATestBigSteer")}});
    MakeManager();
  }
};

TEST_F(AUIDMapTest, AProxyAnswersNoUnitOnceItsUnitIsDestroyedAndIsFreeWhenTheLastHolderLetsGo)
{
  AUnit* pUnit = Spawn("dot");
  TRef<AUnitProxy> oHeld;
  pUnit->GetProxyRef(oHeld);
  EXPECT_EQ(oHeld->GetUnit(), pUnit);
  // Registered before the unit existed: the same proxy.
  TRef<AUnitProxy> oEarly;
  m_pUnits->GetUIDMap()->GetProxy(pUnit->GetId() + 1, oEarly);
  AUnit* pNext = Spawn("dot");
  TRef<AUnitProxy> oNext;
  pNext->GetProxyRef(oNext);
  EXPECT_EQ(oNext.Get(), oEarly.Get());
  EXPECT_EQ(oEarly->GetUnit(), pNext);

  const TINT32 iFree = m_pUnits->GetUIDMap()->GetNumFreeProxies();
  m_pUnits->DestroyUnit(pUnit);
  EXPECT_EQ(oHeld->GetUnit(), nullptr);
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), iFree);
  oHeld = TNULL;
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), iFree + 1);
}

TEST_F(AUIDMapTest, WithEveryProxyInUseANewUnitHasNoneUntilOneIsReleased)
{
  std::vector<AUnit*> aUnits;
  // More units than the small steers: the rest take large ones.
  for (int i = 0; i < AUIDMap::MAX_NUM_PROXIES; i++) aUnits.push_back(Spawn(i < 300 ? "dot" : "bigdot"));
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), 0);

  AUnit* pWithout = Spawn("dot");
  ASSERT_NE(pWithout, nullptr);
  TRef<AUnitProxy> oRef;
  pWithout->GetProxyRef(oRef);
  EXPECT_EQ(oRef.Get(), nullptr);
  // It lives and is destroyed like any other.
  m_pUnits->OnUpdate(0.1f);
  m_pUnits->DestroyUnit(pWithout);
  m_pUnits->DestroyUnit(aUnits[5]);
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(m_pUnits->GetUIDMap()->GetNumFreeProxies(), 1);

  AUnit* pNext = Spawn("dot");
  pNext->GetProxyRef(oRef);
  ASSERT_NE(oRef.Get(), nullptr);
  EXPECT_EQ(oRef->GetUnit(), pNext);
  EXPECT_EQ(oRef->GetId(), pNext->GetId());
}

}  // namespace
