// The unit types, read once from the unit-type file, and the making and
// releasing of unit objects by type. Types are found by their lower-case
// pooled name; the first type with a key wins.
#pragma once

#include "Units/Core/AUnitType.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AUnit;
class PBProperties;

class AUnitFactory : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitFactory, Vorlen::TObject)

public:
  AUnitFactory() = default;
  // Deletes every unit type.
  ~AUnitFactory() override = default;

  AUnitFactory(const AUnitFactory&) = delete;
  AUnitFactory& operator=(const AUnitFactory&) = delete;

  // Every property of the file's "Main" block is one type (its key and its
  // block). False when the file does not load or has no readable "Main".
  Vorlen::TBOOL LoadUnitTypes(const char* a_szFileName);
  // A new type parsed from the block; null when a type of the key's
  // lower-case name exists already, or the block has no "Unit" block.
  AUnitType* AddUnitType(const char* a_szKey, const PBProperties* a_pBlock);
  // The first type of the name (lower-cased when it is not), or null: a
  // name the file lacks is reported missing.
  AUnitType* FindUnitType(const Vorlen::TPString8& a_rName) const;
  AUnitType* FindUnitType(const char* a_szName) const;
  // As FindUnitType, for a probe that goes on without the type: no report.
  AUnitType* FindUnitTypeIfAny(const Vorlen::TPString8& a_rName) const;

  // A new unit of the type's class, counted in the type; null for a type
  // without a unit class or a class that cannot be made.
  AUnit* CreateUnitObject(AUnitType* a_pType);
  // Uncounts the unit from its type.
  void ReleaseUnitObject(AUnit* a_pUnit);

  Vorlen::TNodeList<AUnitType>& GetUnitTypes() { return m_oUnitTypes; }
  Vorlen::TINT32 GetNumUnitTypes() const { return m_oUnitTypes.Count(); }

private:
  Vorlen::TNodeList<AUnitType> m_oUnitTypes;
};
