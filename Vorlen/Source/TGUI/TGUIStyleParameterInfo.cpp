/*
 * Keeps a style parameter and its descriptor in step: the name and type setters update both. The
 * descriptor is created with a pointer back to its info and deleted with it, so each info needs a
 * descriptor of its own.
 */
#include "TGUI/TGUIStyleParameterInfo.h"

#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

namespace Vorlen {

TGUIStyleParameterInfo::TGUIStyleParameterInfo() : m_pType(TNULL), m_iIndex(-1)
{
  m_pSpec = new TGUIStyleParameterSpec(TPString8(), TNULL, TPString8("Style Params"), 0, &TGetClass(TGUIStyle), 0,
                                       &TGUIWidget::SetStyleParameterFromSpec, &TGUIWidget::GetStyleParameterFromSpec, this);
}

TGUIStyleParameterInfo& TGUIStyleParameterInfo::operator=(const TGUIStyleParameterInfo& a_rOther)
{
  if (&a_rOther == this) return *this;
  m_oName = a_rOther.m_oName;
  m_pType = a_rOther.m_pType;
  // Copies the contents, not the pointer; sharing one descriptor would make both destructors
  // delete it.
  if (m_pSpec && a_rOther.m_pSpec) *m_pSpec = *a_rOther.m_pSpec;
  m_iIndex = a_rOther.m_iIndex;
  return *this;
}

TGUIStyleParameterInfo::~TGUIStyleParameterInfo()
{
  delete m_pSpec;
}

void TGUIStyleParameterInfo::SetName(const TPString8& a_rName)
{
  m_oName = a_rName;
  if (m_pSpec) m_pSpec->SetName(a_rName);
}

void TGUIStyleParameterInfo::SetType(TClass* a_pType)
{
  m_pType = a_pType;
  if (m_pSpec) m_pSpec->SetType(a_pType);
}

}  // namespace Vorlen
