// An element's box on the screen, for layout tests: about the element's
// centre, its own size (or given half sizes) times its screen scale.
#pragma once

#include <cmath>

#include "GUI/T2GUIElement.h"

namespace testsupport {

// Holds four screen edges, with y growing downwards, and answers containment and overlap
// questions; ScreenBoxOf builds one from an element's screen transform and size.
struct TScreenBox
{
  float fLeft, fTop, fRight, fBottom;
  float CentreX() const { return 0.5f * (fLeft + fRight); }
  float CentreY() const { return 0.5f * (fTop + fBottom); }
  float Width() const { return fRight - fLeft; }
  bool Inside(const TScreenBox& a_rOuter, float a_fSlack = 0.0f) const
  {
    // Slack moves each outer edge outwards, so with 1 the box may stick out by 1 on each side.
    return fLeft >= a_rOuter.fLeft - a_fSlack && fTop >= a_rOuter.fTop - a_fSlack && fRight <= a_rOuter.fRight + a_fSlack &&
           fBottom <= a_rOuter.fBottom + a_fSlack;
  }
  bool Meets(const TScreenBox& a_rOther) const
  {
    // The comparisons are strict: boxes that only share an edge do not meet.
    return fLeft < a_rOther.fRight && a_rOther.fLeft < fRight && fTop < a_rOther.fBottom && a_rOther.fTop < fBottom;
  }
};

inline TScreenBox ScreenBoxOf(const Vorlen::T2GUIElement& a_rElement, float a_fHalfWidth = -1.0f, float a_fHalfHeight = -1.0f)
{
  Vorlen::T2GUITransform oScreen;
  a_rElement.GetScreenTransform(oScreen);
  float fWidth = 0.0f, fHeight = 0.0f;
  a_rElement.GetDimensions(fWidth, fHeight);
  // A negative half size asks for the element's own, so 0 is kept as a real size.
  if (a_fHalfWidth < 0.0f) a_fHalfWidth = 0.5f * fWidth;
  if (a_fHalfHeight < 0.0f) a_fHalfHeight = 0.5f * fHeight;
  // Dropping the scale's sign keeps left before right when mirrored: half width 50, scale -0.5 and
  // centre 200 give 175 to 225.
  const float fHalfW = a_fHalfWidth * std::fabs(oScreen.GetScaleX()), fHalfH = a_fHalfHeight * std::fabs(oScreen.GetScaleY());
  const Vorlen::TVector2& rCentre = oScreen.GetTranslation();
  return {rCentre.x - fHalfW, rCentre.y - fHalfH, rCentre.x + fHalfW, rCentre.y + fHalfH};
}

}  // namespace testsupport
