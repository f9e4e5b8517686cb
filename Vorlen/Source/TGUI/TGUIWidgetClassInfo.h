// How a widget class describes itself to the GUI manager: its names, its
// component slots, its property descriptors and its state variables (named single
// bits of the widget's state word, kept in bit order). A state condition
// (mask, value) over those bits matches a state S when (S & mask) == value.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

struct TGUIStateVarInfo
{
  TPString8 oName;
  TUINT32 uiBit = 0;
};

struct TGUIStateCondition
{
  TUINT32 uiMask = 0;
  TUINT32 uiValue = 0;

  TBOOL Matches(TUINT32 a_uiState) const { return (a_uiState & uiMask) == uiValue; }
  TBOOL operator==(const TGUIStateCondition& a_rOther) const { return uiMask == a_rOther.uiMask && uiValue == a_rOther.uiValue; }
};

class TGUIWidgetClassInfo : public TNodeList<TGUIWidgetClassInfo>::TNode
{
public:
  typedef TGUIDeserialisable::t_SpecArray t_SpecArray;

  TGUIWidgetClassInfo();
  // Unlinks the record from the manager's list.
  ~TGUIWidgetClassInfo();
  TGUIWidgetClassInfo(const TGUIWidgetClassInfo&) = delete;
  TGUIWidgetClassInfo& operator=(const TGUIWidgetClassInfo&) = delete;

  // As the destructor, leaving an empty record that can be used again.
  void Clear();

  // Stores the name and returns the class of that name (null when none).
  TClass* SetTypeName(const TPString8& a_rName);
  void SetDisplayName(const TPString8& a_rName) { m_oDisplayName = a_rName; }
  void SetPropertySpecs(t_SpecArray* a_pSpecs, t_SpecArray* a_pSorted);
  void SetConcrete(TBOOL a_bConcrete) { m_uiConcrete = a_bConcrete ? 1 : 0; }
  void AddComponentSlot(const TPString8& a_rName);
  // Inserted in bit order, after the entries of an equal bit.
  void AddStateVar(const TGUIStateVarInfo& a_rVar);
  void AddStateVars(const TArray<TGUIStateVarInfo>& a_rVars);

  const TGUIStateVarInfo* FindStateVar(const TPString8& a_rName) const;
  // 0 when there is no variable of the name.
  TUINT32 GetStateVarBit(const TPString8& a_rName) const;
  // -1 when there is no slot of the name.
  TINT32 FindComponentSlot(const TPString8& a_rName) const;
  TGUIPropertySpec* FindPropertySpec(const TPString8& a_rName) const;
  // "default" for mask 0, else the variables of the mask in bit order,
  // joined by " and ", each after "not " when its value bit is clear.
  TPString8 GetConditionText(TUINT32 a_uiMask, TUINT32 a_uiValue) const;
  // The condition a state block of booleans forms over this class's variables.
  TGUIStateCondition FormCondition(const PProperties* a_pStateBlock) const;

  TINT32 GetNumStateVars() const { return m_aStateVars.Size(); }
  const TGUIStateVarInfo& GetStateVar(TINT32 a_iIndex) const { return m_aStateVars[a_iIndex]; }
  const TArray<TGUIStateVarInfo>& GetStateVars() const { return m_aStateVars; }
  TINT32 GetNumComponentSlots() const { return m_aComponentSlots.Size(); }
  const TPString8& GetComponentSlot(TINT32 a_iIndex) const { return m_aComponentSlots[a_iIndex]; }
  const TPString8& GetTypeName() const { return m_oTypeName; }
  const TPString8& GetDisplayName() const { return m_oDisplayName; }
  TClass* GetClass() const { return m_pClass; }
  t_SpecArray* GetPropertySpecs() const { return m_pSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const { return m_pSortedSpecs; }
  TUINT32 GetContextActionMask() const { return m_uiContextActionMask; }
  TBOOL IsConcrete() const { return m_uiConcrete != 0; }

private:
  TPString8 m_oTypeName;
  TPString8 m_oDisplayName;
  TClass* m_pClass;
  TArray<TPString8> m_aComponentSlots;
  TArray<TGUIStateVarInfo> m_aStateVars;
  t_SpecArray* m_pSpecs;
  t_SpecArray* m_pSortedSpecs;
  TUINT32 m_uiContextActionMask;
  TUINT8 m_uiConcrete;
};

}  // namespace Vorlen
