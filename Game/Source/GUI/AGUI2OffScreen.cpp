/*
 * Finds GUI elements whose box reaches past the screen's edges and describes them. Find starts a
 * recursive walk in which each visible element that qualifies has its local box carried to the
 * screen, compared with the screen's size and, if it sticks out, counted and handed to the
 * callback along with its parent's geometry. GetKind and GetPicture turn an element into readable
 * text: its chain of class names and the name of the texture section it shows.
 */
#include "GUI/AGUI2OffScreen.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <typeinfo>

#include "GUI/AGUI2FloatHudElement.h"
#include "GUI/T2GUIPolygon.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// An edge may pass the screen's border by this much before it counts: a left edge at -0.4 is
// accepted, one at -0.6 is reported.
constexpr TFLOAT kSlack = 0.5f;

// The element's own box in its space: its vertices' for a polygon.
TBOOL GetLocalBox(const T2GUIElement& a_rElement, TVector2& a_rMin, TVector2& a_rMax)
{
  if (const T2GUIPolygon* pPolygon = dynamic_cast<const T2GUIPolygon*>(&a_rElement))
  {
    if (!pPolygon->GetVertices() || pPolygon->GetNumVertices() == 0) return TFALSE;
    // Seeded from a real vertex, since starting at zero would stretch the box of a polygon lying
    // away from the origin.
    a_rMin = a_rMax = pPolygon->GetVertices()[0];
    for (TUINT32 i = 1; i < pPolygon->GetNumVertices(); i++)
    {
      const TVector2& rVertex = pPolygon->GetVertices()[i];
      a_rMin.x = TMath::Min(a_rMin.x, rVertex.x);
      a_rMin.y = TMath::Min(a_rMin.y, rVertex.y);
      a_rMax.x = TMath::Max(a_rMax.x, rVertex.x);
      a_rMax.y = TMath::Max(a_rMax.y, rVertex.y);
    }
    // One extent is enough for a polygon, so a straight line still has a box while a single point
    // has none. Other elements need both width and height.
    return a_rMax.x > a_rMin.x || a_rMax.y > a_rMin.y;
  }
  a_rElement.GetMins(a_rMin.x, a_rMin.y);
  a_rElement.GetMaxs(a_rMax.x, a_rMax.y);
  return a_rMax.x > a_rMin.x && a_rMax.y > a_rMin.y;
}

// Returns the number found in the whole subtree. A hidden element ends the walk for everything
// below it, whereas one with zero alpha or no box is only left out itself and its children are
// still visited.
TINT32 Visit(const T2GUIElement& a_rElement, TFLOAT a_fWidth, TFLOAT a_fHeight, AGUI2OffScreen::t_Visit a_fnVisit, void* a_pUser)
{
  if (!a_rElement.IsVisible()) return 0;
  // The floating texts' layer draws them at their own points: its box
  // only frames them.
  if (dynamic_cast<const AGUI2FloatHudElement*>(&a_rElement)) return 0;
  TINT32 iFound = 0;
  TVector2 vMin, vMax;
  // The typeid test matches the exact class only: a plain T2GUIElement is not measured, but
  // classes derived from it are.
  if (typeid(a_rElement) != typeid(T2GUIElement) && a_rElement.GetAlpha() > 0.0f && GetLocalBox(a_rElement, vMin, vMax))
  {
    T2GUITransform oScreen;
    a_rElement.GetScreenTransform(oScreen);
    // The values are matched to Element's fields by position, so this list has to follow any
    // change in their order. The width and height are in the element's own space, before scaling;
    // the four zero edges are filled from the corners below.
    AGUI2OffScreen::Element oBox = {&a_rElement, 0.0f, 0.0f, 0.0f, 0.0f, vMax.x - vMin.x, vMax.y - vMin.y, oScreen.GetTranslation(), oScreen.GetXAxis(),
                                      oScreen.GetYAxis(), 0.0f, 0.0f, TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f)};
    // For an element without a parent these fields keep their zeros, and the parent's size also
    // stays zero when the parent has no box.
    if (const T2GUIElement* pParent = a_rElement.GetParent())
    {
      T2GUITransform oParent;
      pParent->GetScreenTransform(oParent);
      oBox.vParentOrigin = oParent.GetTranslation();
      oBox.vParentXAxis = oParent.GetXAxis();
      oBox.vParentYAxis = oParent.GetYAxis();
      TVector2 vParentMin, vParentMax;
      if (GetLocalBox(*pParent, vParentMin, vParentMax))
      {
        oBox.fParentWidth = vParentMax.x - vParentMin.x;
        oBox.fParentHeight = vParentMax.y - vParentMin.y;
      }
    }
    // All four corners are needed because the transform may rotate: a 10 by 20 box turned by 90
    // degrees covers 20 by 10 on the screen, with other corners at the extremes.
    const TVector2 aCorners[4] = {{vMin.x, vMin.y}, {vMax.x, vMin.y}, {vMin.x, vMax.y}, {vMax.x, vMax.y}};
    for (TINT32 i = 0; i < 4; i++)
    {
      TVector2 vPoint;
      oScreen.Transform(vPoint, aCorners[i]);
      // The first corner replaces the initial zero, which would otherwise take part in the minimum
      // and maximum.
      oBox.fLeft = i ? TMath::Min(oBox.fLeft, vPoint.x) : vPoint.x;
      oBox.fTop = i ? TMath::Min(oBox.fTop, vPoint.y) : vPoint.y;
      oBox.fRight = i ? TMath::Max(oBox.fRight, vPoint.x) : vPoint.x;
      oBox.fBottom = i ? TMath::Max(oBox.fBottom, vPoint.y) : vPoint.y;
    }
    if (oBox.fLeft < -kSlack || oBox.fTop < -kSlack || oBox.fRight > a_fWidth + kSlack || oBox.fBottom > a_fHeight + kSlack)
    {
      iFound++;
      // Without a callback the walk only counts. A parent is reported before its children, and the
      // children are taken from last to first.
      if (a_fnVisit) a_fnVisit(oBox, a_pUser);
    }
  }
  for (T2GUIElement* pChild = a_rElement.ChildRBegin(); pChild; pChild = a_rElement.GetPrevChild(pChild))
    iFound += Visit(*pChild, a_fWidth, a_fHeight, a_fnVisit, a_pUser);
  return iFound;
}

}  // namespace

TINT32 AGUI2OffScreen::Find(const T2GUIElement& a_rRoot, TFLOAT a_fScreenWidth, TFLOAT a_fScreenHeight, t_Visit a_fnVisit, void* a_pUser)
{
  return Visit(a_rRoot, a_fScreenWidth, a_fScreenHeight, a_fnVisit, a_pUser);
}

const char* AGUI2OffScreen::GetPicture(const T2GUIElement& a_rElement)
{
  // Each section of the table has a material of its own.
  const T2GUIRectangle* pRectangle = dynamic_cast<const T2GUIRectangle*>(&a_rElement);
  const T2GUIMaterial* pMaterial = pRectangle ? pRectangle->GetMaterial() : TNULL;
  if (!pMaterial) return TNULL;
  // Looks the name up backwards, by comparing material pointers across the table; the first match
  // wins. A rectangle whose material belongs to no section gives null.
  for (TINT32 i = 0; i < T2GUITextureSectionManager::GetNumSections(); i++)
    if (const T2GUITextureSection* pSection = T2GUITextureSectionManager::GetSection(i); pSection && pSection->GetMaterial() == pMaterial)
      return pSection->GetName();
  return TNULL;
}

const char* AGUI2OffScreen::GetKind(const T2GUIElement& a_rElement)
{
  // Demangled into a buffer of its own, kept until the next call: the
  // element's class after those of up to five parents below the root.
  static char s_acName[512];
  const T2GUIElement* aChain[6];
  TINT32 iChain = 0;
  // Collected from the element upwards and printed in reverse, so the outermost parent comes
  // first, joined by " > ". The root has no parent and is left out, so asking for the root itself
  // gives an empty string.
  for (const T2GUIElement* p = &a_rElement; p && p->GetParent() && iChain < 6; p = p->GetParent()) aChain[iChain++] = p;
  size_t uiLength = 0;
  for (TINT32 i = iChain - 1; i >= 0; i--)
  {
    TINT32 iStatus = 0;
    const char* szMangled = typeid(*aChain[i]).name();
    // Given no buffer, this allocates one with malloc. szShown may point into it, so it is freed
    // only after the copy; on failure the mangled name is shown and free receives null, which is
    // allowed.
    char* szName = abi::__cxa_demangle(szMangled, TNULL, TNULL, &iStatus);
    const char* szShown = iStatus == 0 && szName ? szName : szMangled;
    if (strncmp(szShown, "Vorlen::", 8) == 0) szShown += 8;
    for (const char* p = i == iChain - 1 ? "" : " > "; *p && uiLength + 1 < sizeof(s_acName); p++) s_acName[uiLength++] = *p;
    for (const char* p = szShown; *p && uiLength + 1 < sizeof(s_acName); p++) s_acName[uiLength++] = *p;
    free(szName);
    if (const char* szPicture = GetPicture(*aChain[i]))
    {
      if (uiLength + 1 < sizeof(s_acName)) s_acName[uiLength++] = '(';
      for (const char* p = szPicture; *p && uiLength + 2 < sizeof(s_acName); p++) s_acName[uiLength++] = *p;
      s_acName[uiLength++] = ')';
    }
  }
  s_acName[uiLength] = '\0';
  return s_acName;
}
