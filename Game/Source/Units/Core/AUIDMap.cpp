/*
 * Hands out counted proxies that stand for unit ids, all from one fixed block. A lookup walks the
 * bucket of the id; on a miss the head of the free list moves into that bucket, and ReleaseProxy
 * moves it back. Delete on a map with held proxies only marks it orphaned, and the release that
 * fills the free list again destroys it.
 */
#include "Units/Core/AUIDMap.h"

#include "Units/Core/AUIDMapEvent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AUIDMap, TObject, 0, 1)

AUIDMap::AUIDMap() : m_pProxies(new AUnitProxy[MAX_NUM_PROXIES]), m_bOrphaned(TFALSE)
{
  for (TINT32 i = 0; i < MAX_NUM_PROXIES; i++)
  {
    m_pProxies[i].m_pMap = this;
    m_oFreeProxies.InsertTail(&m_pProxies[i]);
  }
}

AUIDMap::~AUIDMap()
{
  // Thrown before anything is unlinked, so listeners still find the map whole.
  AUIDMapEvent oEvent(this, TTRUE);
  TGlobalEvent<AUIDMapEvent>::Throw(&oEvent);
  m_oFreeProxies.RemoveAll();
  for (TINT32 i = 0; i < NUM_BUCKETS; i++) m_aBuckets[i].RemoveAll();
  delete[] m_pProxies;
}

void AUIDMap::Delete()
{
  AUIDMapEvent oEvent(this, TFALSE);
  TGlobalEvent<AUIDMapEvent>::Throw(&oEvent);
  const TINT32 iHeld = MAX_NUM_PROXIES - m_oFreeProxies.Count();
  if (iHeld == 0)
  {
    delete this;
    return;
  }
  TUtil::Log(TUtil::LogType_Warning, "AUIDMap: %d unit proxies are still held; the map stays until they are released\n", iHeld);
  m_bOrphaned = TTRUE;
}

AUnitProxy* AUIDMap::Find(TINT32 a_iId) const
{
  // Ids that differ by a multiple of 2048 share a bucket: 5 and 2053 both give 5, so the full id
  // is compared below.
  const TNodeList<AUnitProxy>& rBucket = m_aBuckets[GetBucketIndex(a_iId)];
  for (AUnitProxy* pProxy = rBucket.Begin(); pProxy != rBucket.End(); pProxy = pProxy->Next())
    if (pProxy->m_iId == a_iId) return pProxy;
  return TNULL;
}

void AUIDMap::RegisterUnit(AUnit* a_pUnit, TRef<AUnitProxy>& a_rOut)
{
  GetOrCreateProxy(a_pUnit, a_pUnit ? a_pUnit->GetId() : 0, a_rOut);
}

void AUIDMap::GetOrCreateProxy(AUnit* a_pUnit, TINT32 a_iId, TRef<AUnitProxy>& a_rOut)
{
  AUnitProxy* pProxy = Find(a_iId);
  if (!pProxy)
  {
    if (m_oFreeProxies.IsEmpty())
    {
      a_rOut = TNULL;
      return;
    }
    pProxy = m_oFreeProxies.Remove(m_oFreeProxies.Head());
    m_aBuckets[GetBucketIndex(a_iId)].InsertTail(pProxy);
    pProxy->m_pMap = this;
    pProxy->m_iId = a_iId;
  }
  // The proxy counts its new holder before it learns its unit: assigning may
  // release the reference a_rOut held before.
  a_rOut = pProxy;
  pProxy->m_pUnit = a_pUnit;
}

void AUIDMap::GetProxy(TINT32 a_iId, TRef<AUnitProxy>& a_rOut)
{
  if (AUnitProxy* pProxy = Find(a_iId))
  {
    a_rOut = pProxy;
    return;
  }
  GetOrCreateProxy(TNULL, a_iId, a_rOut);
}

void AUIDMap::ReleaseProxy(AUnitProxy* a_pProxy)
{
  if (!TVERIFY(a_pProxy != TNULL && a_pProxy->m_pMap == this)) return;
  // A proxy already free is left alone; linking it twice would spoil the count that decides the
  // map's end.
  if (a_pProxy->GetList() == &m_oFreeProxies) return;
  if (a_pProxy->IsLinked()) a_pProxy->Remove();
  m_oFreeProxies.InsertHead(a_pProxy);
  // The last held proxy of a map let go of: the map goes now.
  if (m_bOrphaned && m_oFreeProxies.Count() == MAX_NUM_PROXIES) delete this;
}
