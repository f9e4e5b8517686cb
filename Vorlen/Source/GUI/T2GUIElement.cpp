#include "GUI/T2GUIElement.h"

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"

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
      m_fRotation(0.0f),
      m_fnPostRenderCallback(TNULL),
      m_bVisible(TTRUE),
      m_bInFront(TFALSE)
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
  m_oTransform.SetIdentity();
  m_oTransform.Rotate(a_fRotation);
  m_oTransform.SetTranslation(a_fX, a_fY);
  m_fRotation = a_fRotation;
}

namespace {

// The offset of a point of the 3 x 3 grid from the centre of a box, in half
// sizes; a value outside the grid is the centre.
void AttachmentOffset(T2GUIATTACHMENT a_eAttachment, TFLOAT& a_rX, TFLOAT& a_rY)
{
  a_rX = 0.0f;
  a_rY = 0.0f;
  if (a_eAttachment < T2GUIATTACHMENT_TOPLEFT || a_eAttachment > T2GUIATTACHMENT_BOTTOMRIGHT) return;
  a_rX = TFLOAT(TINT32(a_eAttachment) % 3 - 1);
  a_rY = TFLOAT(TINT32(a_eAttachment) / 3 - 1);
}

}  // namespace

void T2GUIElement::AnchorPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fParentWidth, TFLOAT a_fParentHeight) const
{
  TFLOAT fX, fY;
  AttachmentOffset(m_eAnchor, fX, fY);
  a_rX += fX * a_fParentWidth * 0.5f;
  a_rY += fY * a_fParentHeight * 0.5f;
}

void T2GUIElement::PivotPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fWidth, TFLOAT a_fHeight) const
{
  TFLOAT fX, fY;
  AttachmentOffset(m_ePivot, fX, fY);
  a_rX -= fX * a_fWidth * 0.5f;
  a_rY -= fY * a_fHeight * 0.5f;
}

void T2GUIElement::PreRender()
{
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!pRenderer) return;
  TVector2 vAnchor(0.0f, 0.0f);
  if (m_pParent) AnchorPos(vAnchor.x, vAnchor.y, m_pParent->m_fWidth, m_pParent->m_fHeight);
  TVector2 vPivot(0.0f, 0.0f);
  PivotPos(vPivot.x, vPivot.y, m_fWidth, m_fHeight);
  pRenderer->PushTransform(m_oTransform, vAnchor, vPivot);
}

void T2GUIElement::Render()
{
  for (T2GUIElement* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
  {
    if (!pChild->IsVisible()) continue;
    pChild->PreRender();
    pChild->Render();
    pChild->PostRender();
  }
  if (m_fnPostRenderCallback) m_fnPostRenderCallback();
}

void T2GUIElement::PostRender()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->PopTransform();
}

T2GUIElement::t_PostRenderCallback T2GUIElement::SetPostRenderCallback(t_PostRenderCallback a_fnCallback)
{
  t_PostRenderCallback fnPrevious = m_fnPostRenderCallback;
  m_fnPostRenderCallback = a_fnCallback;
  return fnPrevious;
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
