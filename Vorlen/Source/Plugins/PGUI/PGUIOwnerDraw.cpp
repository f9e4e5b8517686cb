/*
 * Passes a panel's layout, measuring and InvokeOwner calls on to the handler given to SetHandler.
 * Without a handler, layout and measuring just mark themselves done.
 */
#include "Plugins/PGUI/PGUIOwnerDraw.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIOwnerDraw)
TDEFINE_CLASS_RECORD(PGUIOwnerDraw, PGUIPanel, 0, 1)

PGUIClassRecord PGUIOwnerDraw::ms_oRecord;

void PGUIOwnerDraw::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIPanel));
  ms_oRecord.BeginWidget(&ms_oClass, "Owner-Draw Panel", PGUIPanel::GetPanelClassInfo());
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIOwnerDraw::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIOwnerDraw::Layout()
{
  if (m_pHandler) m_pHandler->Layout(this);
  SetLayoutValid(TTRUE);
}

void PGUIOwnerDraw::UpdateSize(TINT32, TINT32)
{
  SetSizeValid(TTRUE);
  // One axis that is not fixed is enough to ask the handler.
  if ((GetHorizontalSizeMode() != SIZE_FIXED || GetVerticalSizeMode() != SIZE_FIXED) && m_pHandler) m_pHandler->CalculateSize(this);
}

void PGUIOwnerDraw::InvokeOwner(uintptr_t a_uiValue)
{
  if (m_pHandler) m_pHandler->Invoke(this, a_uiValue);
}

// The previous handler is returned, not deleted, so a caller can put it back later.
PGUIOwnerDrawHandler* PGUIOwnerDraw::SetHandler(PGUIOwnerDrawHandler* a_pHandler)
{
  PGUIOwnerDrawHandler* pPrevious = m_pHandler;
  m_pHandler = a_pHandler;
  return pPrevious;
}
