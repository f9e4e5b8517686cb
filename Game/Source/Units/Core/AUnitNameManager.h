// The names of units: pooled names registered for unit ids by whoever spawns
// a named unit, and found again by scripts, quests and interactions. A name
// maps to an id (17 hash buckets); the id is looked up in the unit manager
// when asked, so names outlive their units.
#pragma once

#include "FSM/AFunctionTable.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class AUnitNameManager : public Vorlen::TObject, public Vorlen::TSingleton<AUnitNameManager>
{
  TDECLARE_CLASS(AUnitNameManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_BUCKETS = 17;

  AUnitNameManager();
  ~AUnitNameManager() override;

  AUnitNameManager(const AUnitNameManager&) = delete;
  AUnitNameManager& operator=(const AUnitNameManager&) = delete;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // Registers the name for the id (an existing name moves to the id).
  void SetUnitName(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iId);
  // The id of the name, or -1.
  Vorlen::TINT32 GetUnitId(const Vorlen::TPString8& a_rName) const;
  // The unit manager's unit of the name's id, or null.
  AUnit* FindUnit(Vorlen::TPString8 a_oName);
  // The first name of the id in bucket order, or an empty name.
  Vorlen::TPString8 GetUnitName(Vorlen::TINT32 a_iId) const;
  void RemoveUnitName(const Vorlen::TPString8& a_rName);
  // Every name goes.
  void Clear();
  // The first live unit in the unit manager's list whose type has the name.
  AUnit* FindUnitOfType(Vorlen::TPString8 a_oTypeName);

  Vorlen::TINT32 GetNumNames() const { return m_iNumNames; }
  // The bucket of a name: h = h * 5 + c over its (signed) characters, mod 17.
  static Vorlen::TINT32 GetBucketIndex(const Vorlen::TPString8& a_rName);

  static AFunctionTable ms_oFunctionTable;

private:
  struct Node
  {
    Vorlen::TPString8 m_oName;
    Vorlen::TINT32 m_iId;
    Node* m_pNext;
  };

  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  Node* Find(const Vorlen::TPString8& a_rName) const;

  Vorlen::TINT32 m_iNumNames;
  Vorlen::TINT32 m_iNumBuckets;
  Node** m_ppBuckets;
};
