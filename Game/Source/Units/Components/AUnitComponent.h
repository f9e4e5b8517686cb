// The base of every unit component: one ability of a unit (control,
// interactions, inventory, sound...). A component stands in its unit's list
// from its creation to the unit's end and knows its unit through a counted
// reference to the unit's proxy; its manager takes it back.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class AUnitComponentManager;
class AInteractionSequence;

class AUnitComponent : public Vorlen::TObject, public Vorlen::T2SList<AUnitComponent, 0>::Node
{
  TDECLARE_CLASS(AUnitComponent, Vorlen::TObject)

public:
  AUnitComponent() : m_bEnabled(TTRUE) {}
  ~AUnitComponent() override = default;

  // The class's script table; kinds with a table of their own override it.
  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // The manager that takes the component back; null: the unit deletes it.
  virtual AUnitComponentManager* GetManager() = 0;
  virtual void SaveState(AHackedQuickSave::Buffer*) {}
  virtual void LoadState(AHackedQuickSave::Buffer*) {}
  virtual void Reserved1() {}
  // The unit's model is now shown (hidden).
  virtual void OnVisibilityChanged(Vorlen::TBOOL) {}
  // The model's second state flag is now set (clear).
  virtual void OnModelFlagChanged(Vorlen::TBOOL) {}
  // The unit joined an interaction (null: left it).
  virtual void OnInteractionChanged(AInteractionSequence*) {}
  // Enabled components only.
  virtual void Update(Vorlen::TFLOAT) {}
  // The unit's late update (the frame delta); every component, enabled or not.
  virtual void LateUpdate(Vorlen::TFLOAT) {}
  virtual void OnUnitNotify(Vorlen::TINT32) {}
  virtual void Reserved2(Vorlen::TUINT32) {}

  // Null while the component has no unit or the unit is gone.
  AUnit* GetUnit() const;
  // Refers to the unit's own proxy; null forgets the unit.
  void SetUnit(AUnit* a_pUnit);
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }

  // A component context: that component; a unit context: the unit's
  // component of exactly the table's class; otherwise null.
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  static AFunctionTable ms_oFunctionTable;

protected:
  Vorlen::TRef<AUnitProxy> m_pUnitProxy;
  Vorlen::TBOOL m_bEnabled;
};
