/*
 * Keeps menu items in a circular doubly linked ring whose links are never null: an item on its own
 * points at itself, so linking needs no empty-list case.
 */
#include "GUI/AGUI2MenuItem.h"

using namespace Vorlen;

AGUI2MenuItem::AGUI2MenuItem() : m_pPrevItem(this), m_pNextItem(this), m_bEnabled(TTRUE), m_iId(0) {}

AGUI2MenuItem::~AGUI2MenuItem()
{
  Unlink();
}

void AGUI2MenuItem::SetAlpha(TFLOAT a_fAlpha)
{
  for (T2GUIElement* pChild = ChildBegin(); pChild; pChild = GetNextChild(pChild)) pChild->SetAlpha(a_fAlpha);
  T2GUIElement::SetAlpha(a_fAlpha);
}

TINT32 AGUI2MenuItem::ProcessMenuFlags(TUINT32& a_ruiFlags)
{
  if (a_ruiFlags & MENUFLAGS_BACK) return MENURESULT_BACK;
  if (a_ruiFlags & MENUFLAGS_ACTIVATE) return MENURESULT_ACTIVATE;
  return MENURESULT_NAVIGATE;
}

void AGUI2MenuItem::LinkBefore(AGUI2MenuItem& a_rOther)
{
  if (&a_rOther == this) return;
  // Leaves the old ring first, or its neighbours would still point here.
  Unlink();
  m_pNextItem = &a_rOther;
  m_pPrevItem = a_rOther.m_pPrevItem;
  a_rOther.m_pPrevItem->m_pNextItem = this;
  a_rOther.m_pPrevItem = this;
}

void AGUI2MenuItem::Unlink()
{
  m_pPrevItem->m_pNextItem = m_pNextItem;
  m_pNextItem->m_pPrevItem = m_pPrevItem;
  // Self-links let Unlink run again, as it does in the destructor.
  m_pPrevItem = this;
  m_pNextItem = this;
}
