// A ring of arrows (or circle segments) that marks a point of the screen:
// the pieces point at it, spin around it and close in on it. Ten modes give
// the ring its look; switching mode makes it fly to its new radius and blend
// to its new colour. Owners call Update every frame.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AGUI2TargetArrow
{
public:
  static constexpr Vorlen::TINT32 MAX_ARROWS = 6;
  static constexpr Vorlen::TINT32 NUM_MODES = 10;
  static constexpr Vorlen::TINT32 NUM_TEXTURES = 4;
  // The mode of a ring that has none yet.
  static constexpr Vorlen::TINT32 MODE_NONE = 11;

  AGUI2TargetArrow();
  // Removes the pieces from their parent, last first.
  ~AGUI2TargetArrow();
  AGUI2TargetArrow(const AGUI2TargetArrow&) = delete;
  AGUI2TargetArrow& operator=(const AGUI2TargetArrow&) = delete;

  // The pieces, hidden, under the parent (the GUI root for null), centred
  // on it; mode 4.
  void Create(Vorlen::T2GUIElement* a_pParent);
  // Shows or hides the used pieces; disabled zeroes the radius, and with
  // the set-spread flag the radius takes the spread.
  void SetVisible(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bSetSpread, Vorlen::TFLOAT a_fSpread);
  // The pieces' size for a distance.
  void SetSize(Vorlen::TFLOAT a_fDistance);
  // Current and target colour at once, without a blend.
  void SetColour(Vorlen::TINT32 a_iAlpha, Vorlen::TINT32 a_iRed, Vorlen::TINT32 a_iGreen, Vorlen::TINT32 a_iBlue);
  // A negative coordinate becomes 0.
  void SetCentre(const Vorlen::TVector2& a_rCentre);
  void SetCentre(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void GetCentre(Vorlen::TVector2& a_rOut) const { a_rOut = m_vCentre; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  // Nothing for the current mode; the mode is clipped to 0..9.
  void SetMode(Vorlen::TINT32 a_iMode);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void Layout();
  // The radius equals its target exactly.
  Vorlen::TBOOL IsSettled() const { return m_fSpread == m_fSpreadTarget; }

  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  Vorlen::TFLOAT GetSpread() const { return m_fSpread; }
  Vorlen::TFLOAT GetSpreadTarget() const { return m_fSpreadTarget; }
  Vorlen::TFLOAT GetSpin() const { return m_fSpin; }
  Vorlen::TFLOAT GetSpinSpeed() const { return m_fSpinSpeed; }
  Vorlen::TUINT32 GetColour() const { return m_uiColour; }
  Vorlen::TINT32 GetNumArrows() const { return m_iNumArrows; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  const Vorlen::TVector2& GetPosition(Vorlen::TINT32 a_iIndex) const { return m_avPositions[a_iIndex]; }

  // The shared texture table, looked up by every Create; tests forget it.
  static Vorlen::T2GUITextureSection* GetTexture(Vorlen::TINT32 a_iIndex) { return ms_apTextures[a_iIndex]; }
  static void ResetTextures();

private:
  struct ModeRow
  {
    Vorlen::TINT32 iTexture;
    Vorlen::TFLOAT fSpreadTarget;
    // Radius speed: in units per second, or times the root's width.
    Vorlen::TFLOAT fSpreadSpeed;
    Vorlen::TBOOL bSpeedOfRootWidth;
    Vorlen::TFLOAT fSpinSpeed;
    Vorlen::TFLOAT afColour[4];
    Vorlen::TFLOAT fScale;
    Vorlen::TBOOL bStopAtRest;
    Vorlen::TFLOAT fAngleOffset;
  };
  static const ModeRow ms_aModes[NUM_MODES];

  Vorlen::T2GUIRectangle m_aArrows[MAX_ARROWS];
  Vorlen::TVector2 m_vCentre;
  Vorlen::TVector2 m_avPositions[MAX_ARROWS];
  Vorlen::TFLOAT m_fArrowWidth;
  Vorlen::TFLOAT m_fArrowHeight;
  Vorlen::TINT32 m_iNumArrows;
  Vorlen::TINT32 m_iMode;
  Vorlen::TINT32 m_iTexture;
  Vorlen::TFLOAT m_fSpin;
  Vorlen::TFLOAT m_fScale;
  Vorlen::TFLOAT m_fSpread;
  Vorlen::TFLOAT m_fSpreadTarget;
  Vorlen::TFLOAT m_fSpinSpeed;
  Vorlen::TFLOAT m_fSpreadSpeed;
  Vorlen::TFLOAT m_fBlendSpeed;
  Vorlen::TFLOAT m_fBlend;
  Vorlen::TFLOAT m_fAngleOffset;
  Vorlen::TFLOAT m_afColour[4];
  Vorlen::TFLOAT m_afTargetColour[4];
  Vorlen::TUINT32 m_uiColour;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TBOOL m_bCreated;
  Vorlen::TBOOL m_bStopAtRest;

  static Vorlen::T2GUITextureSection* ms_apTextures[NUM_TEXTURES];
};
