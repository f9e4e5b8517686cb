/*
 * Fills and resets a component class's self-description: storing the type name also looks up the
 * run-time class, and clearing unlinks the record first.
 */
#include "TGUI/TGUIComponentClassInfo.h"

#include "Vorlen/TClass.h"

namespace Vorlen {

TClass* TGUIComponentClassInfo::SetTypeName(const TPString8& a_rName)
{
  m_oTypeName = a_rName;
  m_pClass = TClass::Find(a_rName.GetString());
  return m_pClass;
}

void TGUIComponentClassInfo::Clear()
{
  if (IsLinked()) Remove();
  m_oTypeName = TPString8();
  m_oDisplayName = TPString8();
  m_pClass = TNULL;
  m_aElementSlots.FreeArray();
}

}  // namespace Vorlen
