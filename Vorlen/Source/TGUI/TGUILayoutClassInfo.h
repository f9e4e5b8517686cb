// How a layout class describes itself to the GUI manager: its names and its
// property descriptors.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUILayoutClassInfo : public TNodeList<TGUILayoutClassInfo>::TNode
{
public:
  typedef TGUIDeserialisable::t_SpecArray t_SpecArray;

  // Looks the class up by the type name (null when none).
  TGUILayoutClassInfo(const TPString8& a_rTypeName, const TPString8& a_rDisplayName, t_SpecArray* a_pSpecs);
  // Unlinks the record from the manager's list.
  ~TGUILayoutClassInfo();
  TGUILayoutClassInfo(const TGUILayoutClassInfo&) = delete;
  TGUILayoutClassInfo& operator=(const TGUILayoutClassInfo&) = delete;

  const TPString8& GetTypeName() const { return m_oTypeName; }
  const TPString8& GetDisplayName() const { return m_oDisplayName; }
  TClass* GetClass() const { return m_pClass; }
  t_SpecArray* GetPropertySpecs() const { return m_pSpecs; }

private:
  TPString8 m_oTypeName;
  TPString8 m_oDisplayName;
  TClass* m_pClass;
  t_SpecArray* m_pSpecs;
};

}  // namespace Vorlen
