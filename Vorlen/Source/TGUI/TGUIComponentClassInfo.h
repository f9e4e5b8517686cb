// How a component class describes itself to the GUI manager: its names,
// its run-time class and the names of its element slots in slot order.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

class TClass;

class TGUIComponentClassInfo : public TNodeList<TGUIComponentClassInfo>::TNode
{
public:
  TGUIComponentClassInfo() : m_pClass(TNULL), m_aElementSlots(3) {}
  // Unlinks the record from the manager's list.
  ~TGUIComponentClassInfo()
  {
    if (IsLinked()) Remove();
  }
  TGUIComponentClassInfo(const TGUIComponentClassInfo&) = delete;
  TGUIComponentClassInfo& operator=(const TGUIComponentClassInfo&) = delete;

  // Stores the name and returns the class of that name (null when none).
  TClass* SetTypeName(const TPString8& a_rName);
  void SetDisplayName(const TPString8& a_rName) { m_oDisplayName = a_rName; }
  void AddElementSlot(const TPString8& a_rName) { m_aElementSlots.Push(a_rName); }
  // Unlinked, names empty, no class, no slot names.
  void Clear();

  const TPString8& GetTypeName() const { return m_oTypeName; }
  const TPString8& GetDisplayName() const { return m_oDisplayName; }
  TClass* GetClass() const { return m_pClass; }
  TINT32 GetNumElementSlots() const { return m_aElementSlots.Size(); }
  const TPString8& GetElementSlot(TINT32 a_iIndex) const { return m_aElementSlots[a_iIndex]; }
  // -1 when the name is not a slot.
  TINT32 FindElementSlot(const TPString8& a_rName) const
  {
    for (TINT32 i = 0; i < m_aElementSlots.Size(); i++)
      if (m_aElementSlots[i] == a_rName) return i;
    return -1;
  }

private:
  TPString8 m_oTypeName;
  TPString8 m_oDisplayName;
  TClass* m_pClass;
  TArray<TPString8> m_aElementSlots;
};

}  // namespace Vorlen
