// The base of the per-unit-type data records: one record per data block of a
// unit type, read from the block; a record may give each unit of the type a
// component when the unit is spawned.
#pragma once

#include "Vorlen/TGenericDList.h"
#include "Vorlen/TObject.h"

class AUnit;
class PBProperties;

class AUnitStaticData : public Vorlen::TObject, public Vorlen::TGenericDList::TNode
{
  TDECLARE_CLASS(AUnitStaticData, Vorlen::TObject)

public:
  AUnitStaticData() = default;
  ~AUnitStaticData() override = default;

  // Reads the record from its block; a false result drops the record.
  virtual Vorlen::TBOOL Parse(const PBProperties* a_pProperties);
  // Called for each record of the type when a unit of the type is spawned.
  virtual void CreateComponent(AUnit* a_pUnit);
  // Called for each record of the type when a unit of the type is despawned.
  virtual void OnUnitDespawn(AUnit* a_pUnit);
};
