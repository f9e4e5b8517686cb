// The shown elements of a GUI tree that reach past the screen: every element
// drawn (its own visible flag and its parents' set, not fully transparent,
// with a box of some size, not a bare group) whose box, placed on the screen,
// is not inside it by half a pixel. A polygon's box is its vertices'; the
// floating texts' layer, which draws them at their own points, is passed
// over with its children.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2OffScreen
{
public:
  struct Element
  {
    const Vorlen::T2GUIElement* pElement;
    // The box on the screen, in pixels.
    Vorlen::TFLOAT fLeft, fTop, fRight, fBottom;
    // Its own box's size, and where its origin (a box's middle) and its
    // axes lie on the screen: a point (x, y) of its own space is drawn at
    // origin + x x-axis + y y-axis.
    Vorlen::TFLOAT fWidth, fHeight;
    Vorlen::TVector2 vOrigin, vXAxis, vYAxis;
    // The same of its parent (a size of 0 for a bare group or no parent):
    // where the rule that places the element finds its frame.
    Vorlen::TFLOAT fParentWidth, fParentHeight;
    Vorlen::TVector2 vParentOrigin, vParentXAxis, vParentYAxis;
  };
  typedef void (*t_Visit)(const Element& a_rElement, void* a_pUser);

  // Visits each such element under the root (the root included) in draw
  // order; returns their number.
  static Vorlen::TINT32 Find(const Vorlen::T2GUIElement& a_rRoot, Vorlen::TFLOAT a_fScreenWidth, Vorlen::TFLOAT a_fScreenHeight,
                             t_Visit a_fnVisit, void* a_pUser);
  // The element's kind for a log line: the classes of up to five of its
  // parents below the root, then its own, each rectangle's with the name of
  // the texture section it shows ("A > B(Score_Wood) > C").
  static const char* GetKind(const Vorlen::T2GUIElement& a_rElement);
  // The name of the texture section a rectangle shows; null for another
  // element or a material of no section.
  static const char* GetPicture(const Vorlen::T2GUIElement& a_rElement);
};
