// The proxies of unit ids: one block of 340 proxies made at construction, a
// proxy in use lying in the bucket of its id (id & 2047), a free one in the
// free list. Taking and returning a proxy only relinks it.
#pragma once

#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUIDMap : public Vorlen::TObject
{
  TDECLARE_CLASS(AUIDMap, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_PROXIES = 340;
  static constexpr Vorlen::TINT32 NUM_BUCKETS = 2048;

  AUIDMap();
  // Unlinks every proxy, then frees the block at once.
  ~AUIDMap() override;
  // How the owner lets the map go: at once when no proxy is held; otherwise
  // the holders are reported and the map stays until the last proxy is
  // released, so that late releases find it.
  void Delete() override;

  AUIDMap(const AUIDMap&) = delete;
  AUIDMap& operator=(const AUIDMap&) = delete;

  // The unit's own proxy (a_rOut is the unit's reference): GetOrCreateProxy
  // with the unit's id.
  void RegisterUnit(AUnit* a_pUnit, Vorlen::TRef<AUnitProxy>& a_rOut);
  // The proxy of the id, taken from the free list when there is none; its
  // unit becomes a_pUnit (null too). Null when no proxy is free.
  void GetOrCreateProxy(AUnit* a_pUnit, Vorlen::TINT32 a_iId, Vorlen::TRef<AUnitProxy>& a_rOut);
  // The proxy of the id with its unit unchanged, or a new one of no unit;
  // null when no proxy is free.
  void GetProxy(Vorlen::TINT32 a_iId, Vorlen::TRef<AUnitProxy>& a_rOut);
  // Out of its bucket, onto the free list.
  void ReleaseProxy(AUnitProxy* a_pProxy);

  Vorlen::TINT32 GetNumFreeProxies() const { return m_oFreeProxies.Count(); }
  static Vorlen::TINT32 GetBucketIndex(Vorlen::TINT32 a_iId) { return a_iId & (NUM_BUCKETS - 1); }
  const Vorlen::TNodeList<AUnitProxy>& GetBucket(Vorlen::TINT32 a_iIndex) const { return m_aBuckets[a_iIndex & (NUM_BUCKETS - 1)]; }

private:
  AUnitProxy* Find(Vorlen::TINT32 a_iId) const;

  AUnitProxy* m_pProxies;
  // Let go of while proxies were held.
  Vorlen::TBOOL m_bOrphaned;
  Vorlen::TNodeList<AUnitProxy> m_aBuckets[NUM_BUCKETS];
  Vorlen::TNodeList<AUnitProxy> m_oFreeProxies;
};
