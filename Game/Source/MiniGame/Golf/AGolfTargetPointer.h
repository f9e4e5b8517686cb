// Where a golf ball or the hole flag is: while the target is on screen the
// target arrow of the base rings it (when highlighted); while it is off
// screen, a round marker sits at the screen's edge in its direction, turned
// towards it, with an upright icon in a ring of four quarter pieces.
#pragma once

#include "GUI/AGUI2TargetArrow.h"
#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class ACamera;

class AGolfTargetPointer : public AGUI2TargetArrow
{
public:
  static constexpr Vorlen::TINT32 NUM_RING_PIECES = 4;
  static constexpr Vorlen::TINT32 MODE = 9;

  AGolfTargetPointer();
  ~AGolfTargetPointer();

  // The marker under the GUI's top element, the ring under the marker, the
  // pieces and icon in the ring; the base under the top element, mode 9;
  // disabled, not highlighted, hidden.
  void Create();
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  void SetHighlight(Vorlen::TBOOL a_bHighlight);
  void SetColour(Vorlen::TUINT32 a_uiColour);
  // The icon's section; with a marker section, the marker takes it and its
  // size, and the icon the marker's size.
  void SetIcons(const char* a_szIcon, const char* a_szMarker = TNULL);
  // True when the off-screen marker shows. The camera may be given (tests);
  // else the current one.
  Vorlen::TBOOL Update(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fDeltaTime, const ACamera* a_pCamera = TNULL);
  // The placement from a projected GUI point within a screen of that size.
  Vorlen::TBOOL Place(Vorlen::TVector2 a_vPoint, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL IsPointerEnabled() const { return m_bEnabled; }
  Vorlen::TBOOL IsHighlighted() const { return m_bHighlight; }
  Vorlen::TBOOL IsPointerCreated() const { return m_bCreated; }
  Vorlen::T2GUIRectangle& GetMarker() { return m_oMarker; }
  Vorlen::T2GUIRectangle& GetIcon() { return m_oIcon; }
  Vorlen::TFLOAT GetMarkerTurn() const { return m_fTurn; }

private:
  Vorlen::T2GUIRectangle m_oMarker;
  Vorlen::T2GUIElement m_oRing;
  Vorlen::T2GUIRectangle m_aPieces[NUM_RING_PIECES];
  Vorlen::T2GUIRectangle m_oIcon;
  Vorlen::TFLOAT m_fTurn = 0.0f;
  Vorlen::TBOOL m_bEnabled = TFALSE;
  Vorlen::TBOOL m_bCreated = TFALSE;
  Vorlen::TBOOL m_bHighlight = TFALSE;
};
