// Support of the tests of units, components and steers: unit-type blocks
// built on the heap as binary property trees, and a small world (string
// pool, steer and kinematics pools, a unit manager with its component
// managers, random source) in which units are made from types and spawned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ARandom.h"
#include "FSM/AFSMManager.h"
#include "Math/TVector4.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "support/TClassInitialisationScope.h"
#include "support/TStringPoolScope.h"

namespace unittest {

// The entries of one property block, in order.
class BlockBuilder
{
public:
  BlockBuilder& Float(const char* a_szName, float a_fValue);
  BlockBuilder& Int(const char* a_szName, int a_iValue);
  BlockBuilder& Bool(const char* a_szName, bool a_bValue);
  BlockBuilder& String(const char* a_szName, const char* a_szValue);
  // A locale string id.
  BlockBuilder& LocaleString(const char* a_szName, int a_iId);
  // A value naming a property; the builder keeps the name record.
  BlockBuilder& Name(const char* a_szName, const char* a_szValue);
  BlockBuilder& Block(const char* a_szName, const BlockBuilder& a_rBlock);
  // An array of the values of a_rElements (their names are not kept;
  // floats, integers, booleans, strings and names).
  BlockBuilder& Array(const char* a_szName, const BlockBuilder& a_rElements);

  // A tree on the heap holding the entries; the caller deletes it.
  PBProperties* Build() const;

private:
  struct Entry
  {
    std::string m_oName;
    PBPropertyValue::Type m_eType;
    uint32_t m_uiBits;
    std::string m_oText;
    std::shared_ptr<BlockBuilder> m_pBlock;
    std::shared_ptr<PBPropertyName> m_pName;
  };
  std::vector<Entry> m_oEntries;
};

typedef std::unique_ptr<PBProperties> TreePtr;

// A unit type parsed from a type block ("Unit" with its name and steer, then
// the static data blocks).
std::unique_ptr<AUnitType> MakeUnitType(const BlockBuilder& a_rTypeBlock);

// A unit type of the class AUnit with a name and, when given, a steer class.
BlockBuilder TypeBlock(const char* a_szName, const char* a_szSteer = nullptr, const char* a_szClass = "AUnit");

// The pools and managers units need, for one test: a unit manager (made
// without unit types, whatever the current folder holds: a file manager is
// made for it when there is none) to which the world adds the types it is
// given; its units are gone before the pools.
class UnitWorld
{
public:
  UnitWorld();
  ~UnitWorld();

  // A unit type of the factory (keyed by its name), kept until the world
  // goes; null when the factory has a type of that name already.
  AUnitType* MakeType(const BlockBuilder& a_rTypeBlock);
  // A unit of the type spawned by the manager at the place; null when the
  // spawn fails.
  AUnit* Spawn(AUnitType* a_pType, const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f),
               const Vorlen::TVector4& a_rDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  // Destroys one unit and frees it at once.
  void Destroy(AUnit* a_pUnit);

  ASteerPool& SteerPool() { return *m_pSteerPool; }
  AKinematicsPool& KinematicsPool() { return *m_pKinematicsPool; }
  AUnitManager& Units() { return *m_pUnits; }

private:
  testsupport::TStringPoolScope m_oStrings;
  // Classes initialised meanwhile (unit classes of the types, script tables) are taken down with the world.
  testsupport::TClassInitialisationScope m_oClasses{&TGetClass(Vorlen::TObject)};
  bool m_bOwnsFileManager;
  ARandom m_oRandom;
  std::unique_ptr<ASteerPool> m_pSteerPool;
  std::unique_ptr<AKinematicsPool> m_pKinematicsPool;
  AUnitManager* m_pUnits;
};

// A machine of one state without instructions in list 0 of the manager: it
// runs until it is asked to exit.
AFSM* AddIdleFSM(AFSMManager& a_rManager, const char* a_szName);

// Free slots of a pool.
template <typename Pool>
int CountFreeSlots(const Pool& a_rPool)
{
  return int((a_rPool.GetCapacity() - a_rPool.GetUsedSize()) / a_rPool.GetObjectSize());
}

}  // namespace unittest
