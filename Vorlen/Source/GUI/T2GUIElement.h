// An element of the 2D GUI tree: a box with dimensions, colour, alpha, a
// place relative to its parent and a shown flag, with its children in order.
// The tree links elements only; it owns none of them.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "GUI/T2GUITransform.h"

namespace Vorlen {

// Anchor and pivot points: a 3 x 3 grid in reading order (y grows downwards).
enum T2GUIATTACHMENT : TINT32
{
  T2GUIATTACHMENT_TOPLEFT,
  T2GUIATTACHMENT_TOPCENTER,
  T2GUIATTACHMENT_TOPRIGHT,
  T2GUIATTACHMENT_MIDDLELEFT,
  T2GUIATTACHMENT_MIDDLECENTER,
  T2GUIATTACHMENT_MIDDLERIGHT,
  T2GUIATTACHMENT_BOTTOMLEFT,
  T2GUIATTACHMENT_BOTTOMCENTER,
  T2GUIATTACHMENT_BOTTOMRIGHT,
};

class T2GUIElement
{
public:
  typedef void (*t_PostRenderCallback)();

  T2GUIElement();
  // Leaves its parent; its children become roots of their own.
  virtual ~T2GUIElement();
  T2GUIElement(const T2GUIElement&) = delete;
  T2GUIElement& operator=(const T2GUIElement&) = delete;

  void GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
  {
    a_rWidth = m_fWidth;
    a_rHeight = m_fHeight;
  }
  TFLOAT GetWidth() const { return m_fWidth; }
  TFLOAT GetHeight() const { return m_fHeight; }
  virtual void SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight);

  // ARGB.
  void SetColour(TUINT32 a_uiColour) { m_uiColour = a_uiColour; }
  TUINT32 GetColour() const { return m_uiColour; }
  void SetAlpha(TFLOAT a_fAlpha) { m_fAlpha = a_fAlpha; }
  TFLOAT GetAlpha() const { return m_fAlpha; }

  void SetAttachment(T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot)
  {
    m_eAnchor = a_eAnchor;
    m_ePivot = a_ePivot;
  }
  T2GUIATTACHMENT GetAnchor() const { return m_eAnchor; }
  T2GUIATTACHMENT GetPivot() const { return m_ePivot; }

  // Identity, turned by the angle (radians), then moved to (x, y).
  void SetTransform(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fRotation = 0.0f);
  TFLOAT GetX() const { return m_oTransform.GetTranslation().x; }
  TFLOAT GetY() const { return m_oTransform.GetTranslation().y; }
  TFLOAT GetRotation() const { return m_fRotation; }
  const T2GUITransform& GetTransform() const { return m_oTransform; }

  // Add the offset of the anchor point on a parent box of that size, and of
  // the pivot point on the element's own box of that size.
  void AnchorPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fParentWidth, TFLOAT a_fParentHeight) const;
  void PivotPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fWidth, TFLOAT a_fHeight) const;

  // Drawing through the current GUI renderer: PreRender pushes the
  // element's transform, Render draws the shown children (each between its
  // own PreRender and PostRender) and then calls the post-render callback,
  // PostRender pops the transform.
  virtual void PreRender();
  virtual void Render();
  virtual void PostRender();
  // Returns the previous callback.
  t_PostRenderCallback SetPostRenderCallback(t_PostRenderCallback a_fnCallback);

  // A rectangle in front asks the renderer to draw it over the others.
  void SetInFront() { m_bInFront = TTRUE; }
  TBOOL IsInFront() const { return m_bInFront; }

  void Show() { m_bVisible = TTRUE; }
  void Hide() { m_bVisible = TFALSE; }
  TBOOL IsVisible() const { return m_bVisible; }

  // Appends the element as the last child; an element that has a parent
  // leaves it first.
  void AddChildTail(T2GUIElement* a_pElement);
  // Leaves the parent; nothing happens without one.
  void RemoveSelf();

  T2GUIElement* GetParent() const { return m_pParent; }
  T2GUIElement* GetFirstChild() const { return m_pFirstChild; }
  T2GUIElement* GetLastChild() const { return m_pLastChild; }
  T2GUIElement* GetNextSibling() const { return m_pNext; }
  T2GUIElement* GetPrevSibling() const { return m_pPrev; }

private:
  T2GUIElement* m_pParent;
  T2GUIElement* m_pFirstChild;
  T2GUIElement* m_pLastChild;
  T2GUIElement* m_pNext;
  T2GUIElement* m_pPrev;
  TFLOAT m_fWidth;
  TFLOAT m_fHeight;
  TUINT32 m_uiColour;
  TFLOAT m_fAlpha;
  T2GUIATTACHMENT m_eAnchor;
  T2GUIATTACHMENT m_ePivot;
  T2GUITransform m_oTransform;
  TFLOAT m_fRotation;
  t_PostRenderCallback m_fnPostRenderCallback;
  TBOOL m_bVisible;
  TBOOL m_bInFront;
};

}  // namespace Vorlen
