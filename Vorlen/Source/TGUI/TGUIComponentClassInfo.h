// How a component class describes itself to the GUI manager.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

class TClass;

class TGUIComponentClassInfo : public TNodeList<TGUIComponentClassInfo>::TNode
{
public:
  TGUIComponentClassInfo() : m_pClass(TNULL) {}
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
  // Unlinked, names empty, no class.
  void Clear();

  const TPString8& GetTypeName() const { return m_oTypeName; }
  const TPString8& GetDisplayName() const { return m_oDisplayName; }
  TClass* GetClass() const { return m_pClass; }

private:
  TPString8 m_oTypeName;
  TPString8 m_oDisplayName;
  TClass* m_pClass;
};

}  // namespace Vorlen
