// An element of the 2D GUI tree: a box of width x height centred on its local
// origin, with a colour (ARGB, alpha in the top byte), a local transform, an
// anchor point on its parent's box and a pivot point on its own box, flags,
// a visibility mask and an ordered list of children. The tree links elements
// only; it owns none of them.
//
// Draw order: children are drawn from ChildRBegin to ChildBegin, so the one
// ChildBegin returns is drawn last, on top. AddChildTail puts a child on top
// of its siblings, AddChildHead under them.
#pragma once

#include "Core/Types.h"
#include "GUI/T2GUITransform.h"

namespace Vorlen {

// Anchor and pivot points: a 3 x 3 grid in reading order (y grows downwards).
// A value outside 0..8 acts as the centre.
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

// The link part of an element: a node of a circular doubly linked list. In a
// child list, next leads toward the children drawn earlier and prev toward
// those drawn later; an unlinked node points at itself both ways.
class T2GUIElementNode
{
public:
  T2GUIElementNode() : m_pNext(this), m_pPrev(this) {}
  // Unlinks the node.
  virtual ~T2GUIElementNode() { Unlink(); }
  T2GUIElementNode(const T2GUIElementNode&) = delete;
  T2GUIElementNode& operator=(const T2GUIElementNode&) = delete;

  // Insert this (unlinked) node just before / after the given one in draw
  // order; after LinkBefore, GetPrev is the given node.
  void LinkBefore(T2GUIElementNode& a_rNode);
  void LinkAfter(T2GUIElementNode& a_rNode);
  // Joins the neighbours; harmless on an unlinked node.
  void Unlink();
  TBOOL IsLinked() const { return m_pNext != this; }
  T2GUIElementNode* GetNext() const { return m_pNext; }
  T2GUIElementNode* GetPrev() const { return m_pPrev; }

private:
  T2GUIElementNode* m_pNext;
  T2GUIElementNode* m_pPrev;
};

class T2GUIElement : public T2GUIElementNode
{
public:
  typedef void (*t_PostRenderCallback)();

  static constexpr TUINT32 FLAG_VISIBLE = 0x1;
  static constexpr TUINT32 FLAG_FOCUSED = 0x2;
  static constexpr TUINT32 FLAG_RENDER_BEFORE_CHILDREN = 0x8;
  static constexpr TUINT32 FLAG_IN_FRONT = 0x10;

  // Elements whose visibility mask shares no bit with it are not drawn.
  static TUINT32 s_uiVisibilityMask;

  // No parent, no children, identity transform, 0 x 0, opaque white,
  // visible and focused, anchor and pivot at the centre.
  T2GUIElement();
  // Leaves its parent; the children are detached (their parent cleared).
  ~T2GUIElement() override;
  T2GUIElement(const T2GUIElement&) = delete;
  T2GUIElement& operator=(const T2GUIElement&) = delete;

  // Ticks every child in draw order, shown or not.
  virtual void Tick(TFLOAT a_fDeltaTime);
  // Pushes the transform, moved by the anchor and pivot offsets, on the
  // current renderer.
  virtual void PreRender();
  // Renders the visible children in draw order (each between its own
  // PreRender and PostRender), then calls the post-render callback.
  virtual void Render();
  // Pops the renderer's transform.
  virtual void PostRender();

  virtual void GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const;
  virtual TFLOAT GetWidth() const;
  virtual TFLOAT GetHeight() const;
  virtual void SetWidth(TFLOAT a_fWidth);
  virtual void SetHeight(TFLOAT a_fHeight);
  virtual void SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight);
  // (-w/2, -h/2) and (+w/2, +h/2) of GetDimensions.
  virtual void GetMins(TFLOAT& a_rX, TFLOAT& a_rY) const;
  virtual void GetMaxs(TFLOAT& a_rX, TFLOAT& a_rY) const;
  virtual void SetColour(TUINT32 a_uiColour);
  // The alpha byte from [0, 1] (clamped first); the RGB part stays.
  virtual void SetAlpha(TFLOAT a_fAlpha);
  // Nothing here; text elements with shadows override it.
  virtual void SetShadowAlpha(TFLOAT a_fAlpha);
  virtual void SetFocus(TBOOL a_bFocus);
  // Inside the box of GetMins and GetMaxs, edges included, in local space.
  virtual TBOOL IsPointInside(TFLOAT a_fX, TFLOAT a_fY) const;

  // Tree.

  // Takes the child from wherever it is and puts it on top of its new
  // siblings (AddChildTail) or under them (AddChildHead).
  void AddChildTail(T2GUIElement& a_rChild);
  void AddChildHead(T2GUIElement& a_rChild);
  // Links an unlinked element just before another in draw order; its parent
  // is left as it is.
  void LinkChildBefore(T2GUIElement& a_rElement, T2GUIElement& a_rBefore);
  // Leaves the list and the parent.
  void RemoveSelf();
  // The child drawn last / first; null without children.
  T2GUIElement* ChildBegin() const;
  T2GUIElement* ChildRBegin() const;
  // The child drawn just before / just after the given one; null past the
  // ends and for an unlinked child.
  T2GUIElement* GetNextChild(T2GUIElement* a_pChild) const;
  T2GUIElement* GetPrevChild(T2GUIElement* a_pChild) const;
  T2GUIElement* GetParent() const { return m_pParent; }

  // State.

  void Show() { m_uiFlags |= FLAG_VISIBLE; }
  void Hide() { m_uiFlags &= ~FLAG_VISIBLE; }
  void SetVisible(TBOOL a_bVisible) { a_bVisible ? Show() : Hide(); }
  TBOOL IsVisible() const { return (m_uiFlags & FLAG_VISIBLE) && (m_uiVisibilityMask & s_uiVisibilityMask); }
  TBOOL IsFocused() const { return (m_uiFlags & FLAG_FOCUSED) != 0; }
  void SetInFront() { m_uiFlags |= FLAG_IN_FRONT; }
  TBOOL IsInFront() const { return (m_uiFlags & FLAG_IN_FRONT) != 0; }
  void SetRenderBeforeChildren() { m_uiFlags |= FLAG_RENDER_BEFORE_CHILDREN; }
  TBOOL ShouldRenderBeforeChildren() const { return (m_uiFlags & FLAG_RENDER_BEFORE_CHILDREN) != 0; }
  void SetFlags(TUINT32 a_uiFlags) { m_uiFlags |= a_uiFlags; }
  TBOOL HasFlags(TUINT32 a_uiFlags) const { return (m_uiFlags & a_uiFlags) == a_uiFlags; }
  TUINT32 GetVisibilityMask() const { return m_uiVisibilityMask; }
  void SetVisibilityMask(TUINT32 a_uiMask) { m_uiVisibilityMask = a_uiMask; }
  TUINT32 GetColour() const { return m_uiColour; }
  // The alpha byte / 255.
  TFLOAT GetAlpha() const;
  // Returns the previous callback.
  t_PostRenderCallback SetPostRenderCallback(t_PostRenderCallback a_fnCallback);

  // Placement.

  void SetAttachment(T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot)
  {
    m_eAnchor = a_eAnchor;
    m_ePivot = a_ePivot;
  }
  void SetAnchor(T2GUIATTACHMENT a_eAnchor) { m_eAnchor = a_eAnchor; }
  void SetPivot(T2GUIATTACHMENT a_ePivot) { m_ePivot = a_ePivot; }
  T2GUIATTACHMENT GetAnchor() const { return m_eAnchor; }
  T2GUIATTACHMENT GetPivot() const { return m_ePivot; }
  // Add the anchor offset on a parent box of that size / the pivot offset on
  // the element's own box of that size.
  void AnchorPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fParentWidth, TFLOAT a_fParentHeight) const;
  void PivotPos(TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT a_fWidth, TFLOAT a_fHeight) const;
  T2GUITransform& GetTransform() { return m_oTransform; }
  const T2GUITransform& GetTransform() const { return m_oTransform; }
  void SetTransform(const T2GUITransform& a_rTransform) { m_oTransform = a_rTransform; }
  // Identity, turned by the angle (radians), then moved to (x, y).
  void SetTransform(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fAngle);
  void SetTranslation(TFLOAT a_fX, TFLOAT a_fY) { m_oTransform.SetTranslation(a_fX, a_fY); }
  void SetTranslation(const TVector2& a_rTranslation) { m_oTransform.SetTranslation(a_rTranslation); }
  // Local space to screen pixels. A root fills the display (the render
  // interface's, else a display of the root's own size); an axis of zero
  // size maps at scale 1.
  void GetScreenTransform(T2GUITransform& a_rOut) const;
  // Screen pixels to local space.
  void GetInvScreenTransform(T2GUITransform& a_rOut) const;

protected:
  // The anchor offset in the parent's box (none without a parent) and the
  // pivot offset in the own box, as PreRender pushes them.
  void GetOffsets(TVector2& a_rAnchor, TVector2& a_rPivot) const;

  // Mutable: derived elements measure their size when it is asked.
  mutable TFLOAT m_fWidth;
  mutable TFLOAT m_fHeight;

private:
  static T2GUIElement* FromNode(T2GUIElementNode* a_pNode) { return static_cast<T2GUIElement*>(a_pNode); }

  T2GUIElement* m_pParent;
  T2GUITransform m_oTransform;
  T2GUIElementNode m_oChildren;
  T2GUIATTACHMENT m_eAnchor;
  T2GUIATTACHMENT m_ePivot;
  TUINT32 m_uiColour;
  TUINT32 m_uiFlags;
  t_PostRenderCallback m_fnPostRenderCallback;
  TUINT32 m_uiVisibilityMask;
};

}  // namespace Vorlen
