// One kind of unit as read from the unit-type data: its name, display name,
// unit class and steer class, the count of its live units, and its static
// data records in the order of the type block.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

class PBProperties;

class AUnitType : public Vorlen::TNodeList<AUnitType>::TNode
{
public:
  AUnitType();
  // Deletes every static data record.
  ~AUnitType();

  AUnitType(const AUnitType&) = delete;
  AUnitType& operator=(const AUnitType&) = delete;

  // The "Unit" block (name, display name, unit class, steer class), then the
  // static data. A unit class is accepted only when its name is an
  // identifier and a registered class below AUnit has it; otherwise the
  // type keeps none (with a warning) and makes no units.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties);
  // One record for each block whose key names a static data class (or is
  // "Animations"); a record whose parse fails is dropped.
  void ParseStaticData(const PBProperties* a_pProperties);

  const Vorlen::TPString8& GetName() const { return m_Name; }
  // The localised display name; an empty text without one.
  const Vorlen::TWCHAR* GetDisplayName() const;
  Vorlen::TINT32 GetDisplayNameId() const { return m_iDisplayNameId; }
  void SetDisplayNameId(Vorlen::TINT32 a_iId) { m_iDisplayNameId = a_iId; }
  const Vorlen::TPString8& GetSteerClassName() const { return m_SteerClassName; }
  Vorlen::TClass* GetUnitClass() const { return m_pUnitClass; }
  Vorlen::TINT32 GetUnitCount() const { return m_iUnitCount; }
  // The first record whose class is exactly a_pClass, or null.
  AUnitStaticData* GetStaticData(const Vorlen::TClass* a_pClass) const;
  Vorlen::TDList<AUnitStaticData>& GetStaticDataList() { return m_oStaticData; }

  // Gives each live unit of the type (in the unit manager's order) its
  // 1-based ordinal among them.
  void RenumberUnits();

  // A class name that data may give: letters, digits and '_' only.
  static Vorlen::TBOOL IsClassIdentifier(const char* a_szName);

private:
  friend class AUnitFactory;
  friend class AUnitManager;

  Vorlen::TPString8 m_Name;
  Vorlen::TINT32 m_iDisplayNameId;
  Vorlen::TPString8 m_SteerClassName;
  Vorlen::TClass* m_pUnitClass;
  Vorlen::TINT32 m_iUnitCount;
  Vorlen::TDList<AUnitStaticData> m_oStaticData;
};
