#include "GUI/T2GUIElement.h"

namespace Vorlen {

T2GUIElement::T2GUIElement()
    : m_pParent(TNULL),
      m_pFirstChild(TNULL),
      m_pLastChild(TNULL),
      m_pNext(TNULL),
      m_pPrev(TNULL),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_uiColour(0xFFFFFFFF),
      m_fAlpha(1.0f),
      m_eAnchor(T2GUIATTACHMENT_MIDDLECENTER),
      m_ePivot(T2GUIATTACHMENT_MIDDLECENTER),
      m_fX(0.0f),
      m_fY(0.0f),
      m_fRotation(0.0f),
      m_bVisible(TTRUE)
{
}

T2GUIElement::~T2GUIElement()
{
  RemoveSelf();
  while (m_pFirstChild) m_pFirstChild->RemoveSelf();
}

void T2GUIElement::SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  m_fWidth = a_fWidth;
  m_fHeight = a_fHeight;
}

void T2GUIElement::SetTransform(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fRotation)
{
  m_fX = a_fX;
  m_fY = a_fY;
  m_fRotation = a_fRotation;
}

void T2GUIElement::AddChildTail(T2GUIElement* a_pElement)
{
  if (!a_pElement || a_pElement == this) return;
  a_pElement->RemoveSelf();
  a_pElement->m_pParent = this;
  a_pElement->m_pPrev = m_pLastChild;
  a_pElement->m_pNext = TNULL;
  if (m_pLastChild)
    m_pLastChild->m_pNext = a_pElement;
  else
    m_pFirstChild = a_pElement;
  m_pLastChild = a_pElement;
}

void T2GUIElement::RemoveSelf()
{
  if (!m_pParent) return;
  if (m_pPrev)
    m_pPrev->m_pNext = m_pNext;
  else
    m_pParent->m_pFirstChild = m_pNext;
  if (m_pNext)
    m_pNext->m_pPrev = m_pPrev;
  else
    m_pParent->m_pLastChild = m_pPrev;
  m_pParent = TNULL;
  m_pNext = TNULL;
  m_pPrev = TNULL;
}

}  // namespace Vorlen
