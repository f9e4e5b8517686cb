/*
 * Keeps GUI elements in a tree and places, ticks and draws them. An element's children form a ring
 * closed by m_oChildren; walking it from ChildRBegin with GetPrevChild gives the drawing order, so
 * the last one visited lies on top. Placement joins an anchor point on the parent's box with a
 * pivot point on the element's own box, both measured from the centre. PreRender hands these
 * offsets to the renderer, while GetScreenTransform combines them up to the root for work in
 * screen coordinates.
 */
#include "GUI/T2GUIElement.h"

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TUINT32 T2GUIElement::s_uiVisibilityMask = 0xFFFFFFFF;

// Node

void T2GUIElementNode::LinkBefore(T2GUIElementNode& a_rNode)
{
  // Drawn before the given node: on its "next" side.
  m_pPrev = &a_rNode;
  m_pNext = a_rNode.m_pNext;
  // The old neighbour must be updated before a_rNode.m_pNext is overwritten, as it is reached
  // through that pointer. This node must be unlinked on entry, since its former neighbours are not
  // repaired.
  a_rNode.m_pNext->m_pPrev = this;
  a_rNode.m_pNext = this;
}

void T2GUIElementNode::LinkAfter(T2GUIElementNode& a_rNode)
{
  m_pNext = &a_rNode;
  m_pPrev = a_rNode.m_pPrev;
  // As in LinkBefore, the old neighbour comes first, while a_rNode.m_pPrev still leads to it.
  a_rNode.m_pPrev->m_pNext = this;
  a_rNode.m_pPrev = this;
}

void T2GUIElementNode::Unlink()
{
  m_pPrev->m_pNext = m_pNext;
  m_pNext->m_pPrev = m_pPrev;
  // Pointing at itself marks the node as unlinked. A second Unlink then changes nothing, which
  // lets RemoveSelf run on an element without a parent.
  m_pNext = this;
  m_pPrev = this;
}

// Element

T2GUIElement::T2GUIElement()
    : m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_pParent(TNULL),
      m_eAnchor(T2GUIATTACHMENT_MIDDLECENTER),
      m_ePivot(T2GUIATTACHMENT_MIDDLECENTER),
      m_uiColour(0xFFFFFFFF),
      m_uiFlags(FLAG_VISIBLE | FLAG_FOCUSED),
      m_fnPostRenderCallback(TNULL),
      m_uiVisibilityMask(0xFFFFFFFF)
{
}

T2GUIElement::~T2GUIElement()
{
  // Children left behind are detached, so none keeps a pointer to this one.
  while (m_oChildren.IsLinked())
  {
    T2GUIElement* pChild = FromNode(m_oChildren.GetNext());
    pChild->Unlink();
    pChild->m_pParent = TNULL;
  }
  // Otherwise the parent's ring would still point to the destroyed element.
  RemoveSelf();
}

void T2GUIElement::Tick(TFLOAT a_fDeltaTime)
{
  // Hidden children are ticked too. The step to the next child follows the call, so a child must
  // still exist and be linked after its Tick, or its later siblings are not reached.
  for (T2GUIElement* pChild = ChildRBegin(); pChild; pChild = GetPrevChild(pChild)) pChild->Tick(a_fDeltaTime);
}

// Gives the two offsets that PreRender and GetScreenTransform share. Without a parent the anchor
// stays at (0, 0), the centre.
void T2GUIElement::GetOffsets(TVector2& a_rAnchor, TVector2& a_rPivot) const
{
  a_rAnchor.Set(0.0f, 0.0f);
  a_rPivot.Set(0.0f, 0.0f);
  if (m_pParent)
  {
    TFLOAT fParentWidth, fParentHeight;
    m_pParent->GetDimensions(fParentWidth, fParentHeight);
    AnchorPos(a_rAnchor.x, a_rAnchor.y, fParentWidth, fParentHeight);
  }
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  PivotPos(a_rPivot.x, a_rPivot.y, fWidth, fHeight);
}

void T2GUIElement::PreRender()
{
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!pRenderer) return;
  TVector2 vAnchor, vPivot;
  GetOffsets(vAnchor, vPivot);
  // PostRender must pop this again; both do nothing without a renderer, so the renderer must not
  // change between them.
  pRenderer->PushTransform(m_oTransform, vAnchor, vPivot);
}

void T2GUIElement::Render()
{
  for (T2GUIElement* pChild = ChildRBegin(); pChild; pChild = GetPrevChild(pChild))
  {
    if (!pChild->IsVisible()) continue;
    pChild->PreRender();
    pChild->Render();
    pChild->PostRender();
  }
  // Called after the children, so what it draws lies above them, and still under this element's
  // transform.
  if (m_fnPostRenderCallback) m_fnPostRenderCallback();
}

void T2GUIElement::PostRender()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->PopTransform();
}

// Size, colour and focus

void T2GUIElement::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  a_rWidth = m_fWidth;
  a_rHeight = m_fHeight;
}

TFLOAT T2GUIElement::GetWidth() const
{
  return m_fWidth;
}

TFLOAT T2GUIElement::GetHeight() const
{
  return m_fHeight;
}

void T2GUIElement::SetWidth(TFLOAT a_fWidth)
{
  m_fWidth = a_fWidth;
}

void T2GUIElement::SetHeight(TFLOAT a_fHeight)
{
  m_fHeight = a_fHeight;
}

void T2GUIElement::SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  m_fWidth = a_fWidth;
  m_fHeight = a_fHeight;
}

void T2GUIElement::GetMins(TFLOAT& a_rX, TFLOAT& a_rY) const
{
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  // The box is centred on the origin: a width of 100 runs from -50 to 50.
  a_rX = -fWidth * 0.5f;
  a_rY = -fHeight * 0.5f;
}

void T2GUIElement::GetMaxs(TFLOAT& a_rX, TFLOAT& a_rY) const
{
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  a_rX = fWidth * 0.5f;
  a_rY = fHeight * 0.5f;
}

void T2GUIElement::SetColour(TUINT32 a_uiColour)
{
  m_uiColour = a_uiColour;
}

void T2GUIElement::SetAlpha(TFLOAT a_fAlpha)
{
  // Clamped first: a value outside [0, 1] would wrap around in the byte.
  if (!(a_fAlpha > 0.0f)) a_fAlpha = 0.0f;
  if (a_fAlpha > 1.0f) a_fAlpha = 1.0f;
  // Truncated, not rounded: 0.5 gives 127.5 and so 127, which GetAlpha returns as about 0.498.
  const TUINT32 uiAlpha = TUINT32(TINT32(a_fAlpha * 255.0f)) & 0xFF;
  // Alpha is the top byte; the other three bytes of the colour are kept.
  m_uiColour = (m_uiColour & 0x00FFFFFF) | (uiAlpha << 24);
}

TFLOAT T2GUIElement::GetAlpha() const
{
  return TFLOAT(m_uiColour >> 24) * 0.003921569f;
}

void T2GUIElement::SetShadowAlpha(TFLOAT) {}

void T2GUIElement::SetFocus(TBOOL a_bFocus)
{
  if (a_bFocus)
    m_uiFlags |= FLAG_FOCUSED;
  else
    m_uiFlags &= ~FLAG_FOCUSED;
}

// The point must be in the element's own space, with the origin at its centre. Points exactly on
// an edge count as inside.
TBOOL T2GUIElement::IsPointInside(TFLOAT a_fX, TFLOAT a_fY) const
{
  TFLOAT fMinX, fMinY, fMaxX, fMaxY;
  GetMins(fMinX, fMinY);
  GetMaxs(fMaxX, fMaxY);
  return fMinX <= a_fX && a_fX <= fMaxX && fMinY <= a_fY && a_fY <= fMaxY;
}

T2GUIElement::t_PostRenderCallback T2GUIElement::SetPostRenderCallback(t_PostRenderCallback a_fnCallback)
{
  // The old callback is returned so that the caller can put it back later.
  t_PostRenderCallback fnPrevious = m_fnPostRenderCallback;
  m_fnPostRenderCallback = a_fnCallback;
  return fnPrevious;
}

// Tree

void T2GUIElement::AddChildTail(T2GUIElement& a_rChild)
{
  if (&a_rChild == this) return;
  // Leaves the former parent first, as a node can be in one ring only. Adding a child again moves
  // it to the end of the drawing order.
  a_rChild.RemoveSelf();
  a_rChild.m_pParent = this;
  // Next to the head on its "next" side: drawn last.
  a_rChild.LinkBefore(m_oChildren);
}

void T2GUIElement::AddChildHead(T2GUIElement& a_rChild)
{
  if (&a_rChild == this) return;
  a_rChild.RemoveSelf();
  a_rChild.m_pParent = this;
  // On the "prev" side of the head, where ChildRBegin starts: drawn first, below its siblings.
  a_rChild.LinkAfter(m_oChildren);
}

void T2GUIElement::LinkChildBefore(T2GUIElement& a_rElement, T2GUIElement& a_rBefore)
{
  // Only the links change: a_rElement must be unlinked on entry, and its m_pParent is not set
  // here.
  a_rElement.LinkBefore(a_rBefore);
}

void T2GUIElement::RemoveSelf()
{
  Unlink();
  m_pParent = TNULL;
}

T2GUIElement* T2GUIElement::ChildBegin() const
{
  // The child drawn last, so a walk from here with GetNextChild goes from top to bottom. After
  // adding A, B and C with AddChildTail it visits C, B, A.
  return m_oChildren.IsLinked() ? FromNode(m_oChildren.GetNext()) : TNULL;
}

T2GUIElement* T2GUIElement::ChildRBegin() const
{
  return m_oChildren.IsLinked() ? FromNode(m_oChildren.GetPrev()) : TNULL;
}

T2GUIElement* T2GUIElement::GetNextChild(T2GUIElement* a_pChild) const
{
  // The ring ends at this element's own head, so a_pChild must be one of its children; the head of
  // another ring would be taken for an element.
  if (!a_pChild || !a_pChild->IsLinked() || a_pChild->GetNext() == &m_oChildren) return TNULL;
  return FromNode(a_pChild->GetNext());
}

T2GUIElement* T2GUIElement::GetPrevChild(T2GUIElement* a_pChild) const
{
  if (!a_pChild || !a_pChild->IsLinked() || a_pChild->GetPrev() == &m_oChildren) return TNULL;
  return FromNode(a_pChild->GetPrev());
}

// Placement

namespace T2GUIElementAttachment {

// The offset of a point of the 3 x 3 grid from the centre of a box, in half
// sizes; a value outside the grid is the centre.
void Offset(T2GUIATTACHMENT a_eAttachment, TFLOAT& a_rX, TFLOAT& a_rY)
{
  a_rX = 0.0f;
  a_rY = 0.0f;
  if (a_eAttachment < T2GUIATTACHMENT_TOPLEFT || a_eAttachment > T2GUIATTACHMENT_BOTTOMRIGHT) return;
  // The column is the remainder and the row the quotient: value 5 gives x = 5 % 3 - 1 = 1 and y =
  // 5 / 3 - 1 = 0, the middle of the side at positive x.
  a_rX = TFLOAT(TINT32(a_eAttachment) % 3 - 1);
  a_rY = TFLOAT(TINT32(a_eAttachment) / 3 - 1);
}

}  // namespace T2GUIElementAttachment

void T2GUIElement::AnchorPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fParentWidth, TFLOAT a_fParentHeight) const
{
  TFLOAT fX, fY;
  T2GUIElementAttachment::Offset(m_eAnchor, fX, fY);
  // Added to what the caller passes in, so GetOffsets clears the values first. With x = 1 and a
  // parent 640 wide this adds 320.
  a_rX += fX * a_fParentWidth * 0.5f;
  a_rY += fY * a_fParentHeight * 0.5f;
}

void T2GUIElement::PivotPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fWidth, TFLOAT a_fHeight) const
{
  TFLOAT fX, fY;
  T2GUIElementAttachment::Offset(m_ePivot, fX, fY);
  // Subtracted, because the box has to move the opposite way to bring its pivot onto the anchor: x
  // = 1 and a width of 100 shift it by -50.
  a_rX -= fX * a_fWidth * 0.5f;
  a_rY -= fY * a_fHeight * 0.5f;
}

void T2GUIElement::SetTransform(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fAngle)
{
  // Starting from the identity leaves nothing of the former rotation or translation.
  m_oTransform.SetIdentity();
  m_oTransform.Rotate(a_fAngle);
  m_oTransform.SetTranslation(a_fX, a_fY);
}

void T2GUIElement::GetScreenTransform(T2GUITransform& a_rOut) const
{
  TVector2 vAnchor, vPivot;
  GetOffsets(vAnchor, vPivot);

  T2GUITransform oParent;
  if (m_pParent)
  {
    // Climbs to the root, where the branch below supplies the mapping to the display.
    m_pParent->GetScreenTransform(oParent);
  }
  else
  {
    TFLOAT fWidth, fHeight;
    GetDimensions(fWidth, fHeight);
    // Without a display the root's own size stands in for it, which makes the scale 1.
    TFLOAT fDisplayWidth = fWidth;
    TFLOAT fDisplayHeight = fHeight;
    TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
    if (pRenderer && pRenderer->IsDisplayCreated())
    {
      const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
      fDisplayWidth = TFLOAT(pParams->uiWidth);
      fDisplayHeight = TFLOAT(pParams->uiHeight);
    }
    // A 640 x 512 root on a 1280 x 1024 display gets translation (640, 512) and scale 2 in both
    // directions. A zero size takes scale 1 to avoid the division.
    oParent.SetTranslation(fDisplayWidth * 0.5f, fDisplayHeight * 0.5f);
    oParent.Scale(fWidth != 0.0f ? fDisplayWidth / fWidth : 1.0f, fHeight != 0.0f ? fDisplayHeight / fHeight : 1.0f);
  }

  T2GUITransform oLocal = m_oTransform;
  TVector2 vPoint;
  // The anchor is a point in the parent's space, so the parent's transform carries it to the
  // screen, where it becomes the new origin. The pivot goes through the local transform in the
  // same way and therefore turns with the element.
  oParent.Transform(vPoint, vAnchor);
  oParent.SetTranslation(vPoint);
  oLocal.Transform(vPoint, vPivot);
  oLocal.SetTranslation(vPoint);
  T2GUITransform::Multiply(a_rOut, oParent, oLocal);
}

void T2GUIElement::GetInvScreenTransform(T2GUITransform& a_rOut) const
{
  T2GUITransform oScreen;
  GetScreenTransform(oScreen);
  // Takes a screen point back into the element's centred space, the one IsPointInside expects.
  oScreen.GetInverse(a_rOut);
}

}  // namespace Vorlen
