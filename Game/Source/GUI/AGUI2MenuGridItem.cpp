/*
 * Keeps a grid item's place in its ring and sorts menu flags into results; an item starts as a
 * ring of one, so linking and unlinking need no null checks.
 */
#include "GUI/AGUI2MenuGridItem.h"

#include "GUI/AGUI2MenuItem.h"

using namespace Vorlen;

AGUI2MenuGridItem::AGUI2MenuGridItem()
    : m_pPrev(this), m_pNext(this), m_pLeft(TNULL), m_pRight(TNULL), m_pUp(TNULL), m_pDown(TNULL), m_bEnabled(TTRUE)
{
}

AGUI2MenuGridItem::~AGUI2MenuGridItem()
{
  m_pPrev->m_pNext = m_pNext;
  m_pNext->m_pPrev = m_pPrev;
}

TINT32 AGUI2MenuGridItem::ProcessMenuFlags(TUINT32& a_ruiFlags)
{
  // Back wins when both flags are set.
  if (a_ruiFlags & AGUI2MenuItem::MENUFLAGS_BACK) return AGUI2MenuItem::MENURESULT_BACK;
  if (a_ruiFlags & AGUI2MenuItem::MENUFLAGS_ACTIVATE) return AGUI2MenuItem::MENURESULT_ACTIVATE;
  return AGUI2MenuItem::MENURESULT_NAVIGATE;
}

void AGUI2MenuGridItem::LinkBefore(AGUI2MenuGridItem& a_rOther)
{
  if (&a_rOther == this) return;
  // Leaves the old ring first; for a ring of one this changes nothing.
  m_pPrev->m_pNext = m_pNext;
  m_pNext->m_pPrev = m_pPrev;
  m_pNext = &a_rOther;
  m_pPrev = a_rOther.m_pPrev;
  a_rOther.m_pPrev->m_pNext = this;
  a_rOther.m_pPrev = this;
}
