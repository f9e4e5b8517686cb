// How a layout class describes itself to the GUI manager: its names and its
// property descriptors.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUILayoutClassInfo : public TNodeList<TGUILayoutClassInfo>::TNode
{
public:
  typedef TGUIDeserialisable::t_DescriptorArray t_DescriptorArray;

  // Looks the class up by the type name (null when none).
  TGUILayoutClassInfo(const TPString8& a_rTypeName, const TPString8& a_rDisplayName, t_DescriptorArray* a_pDescriptors);
  // Unlinks the record from the manager's list.
  ~TGUILayoutClassInfo();
  TGUILayoutClassInfo(const TGUILayoutClassInfo&) = delete;
  TGUILayoutClassInfo& operator=(const TGUILayoutClassInfo&) = delete;

  const TPString8& GetTypeName() const { return m_oTypeName; }
  const TPString8& GetDisplayName() const { return m_oDisplayName; }
  TClass* GetClass() const { return m_pClass; }
  t_DescriptorArray* GetPropertyDescriptors() const { return m_pDescriptors; }

private:
  TPString8 m_oTypeName;
  TPString8 m_oDisplayName;
  TClass* m_pClass;
  t_DescriptorArray* m_pDescriptors;
};

}  // namespace Vorlen
