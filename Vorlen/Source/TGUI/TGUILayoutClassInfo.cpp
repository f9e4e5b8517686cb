#include "TGUI/TGUILayoutClassInfo.h"

namespace Vorlen {

TGUILayoutClassInfo::TGUILayoutClassInfo(const TPString8& a_rTypeName, const TPString8& a_rDisplayName, t_DescriptorArray* a_pDescriptors)
    : m_oTypeName(a_rTypeName), m_oDisplayName(a_rDisplayName), m_pClass(TClass::Find(a_rTypeName.GetString())), m_pDescriptors(a_pDescriptors)
{
}

TGUILayoutClassInfo::~TGUILayoutClassInfo()
{
  if (IsLinked()) Remove();
}

}  // namespace Vorlen
