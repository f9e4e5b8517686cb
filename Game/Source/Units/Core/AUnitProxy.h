// What holders of a unit keep across frames: a counted stand-in for one unit
// id that knows the unit while it lives and answers null once it is gone.
// Proxies live in the identifier map; the last released reference hands a
// proxy back to its map instead of freeing it.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class AUIDMap;

class AUnitProxy : public Vorlen::TObject, public Vorlen::TRefCounted, public Vorlen::TNodeList<AUnitProxy>::TNode
{
  TDECLARE_CLASS(AUnitProxy, Vorlen::TObject)

public:
  AUnitProxy() : m_pUnit(TNULL), m_iId(0), m_pMap(TNULL) {}
  ~AUnitProxy() override = default;

  // The last reference went: back to the map (a proxy of no map is freed).
  void Delete() override;

  AUnit* GetUnit() const { return m_pUnit; }
  // The unit a held proxy stands for: null without one, and once the world
  // has freed the unit.
  static AUnit* UnitOf(const Vorlen::TRef<AUnitProxy>& a_rProxy) { return a_rProxy.Get() ? a_rProxy->GetUnit() : TNULL; }
  void SetUnit(AUnit* a_pUnit) { m_pUnit = a_pUnit; }
  Vorlen::TINT32 GetId() const { return m_iId; }
  AUIDMap* GetMap() const { return m_pMap; }

private:
  friend class AUIDMap;

  AUnit* m_pUnit;
  Vorlen::TINT32 m_iId;
  AUIDMap* m_pMap;
};
