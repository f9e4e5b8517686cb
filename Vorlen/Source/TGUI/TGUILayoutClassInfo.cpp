/*
 * Resolves a layout's class by type name once, at construction, and unlinks the record on
 * destruction if it is in a list.
 */
#include "TGUI/TGUILayoutClassInfo.h"

namespace Vorlen {

TGUILayoutClassInfo::TGUILayoutClassInfo(const TPString8& a_rTypeName, const TPString8& a_rDisplayName, t_SpecArray* a_pSpecs)
    : m_oTypeName(a_rTypeName), m_oDisplayName(a_rDisplayName), m_pClass(TClass::Find(a_rTypeName.GetString())), m_pSpecs(a_pSpecs)
{
}

TGUILayoutClassInfo::~TGUILayoutClassInfo()
{
  if (IsLinked()) Remove();
}

}  // namespace Vorlen
