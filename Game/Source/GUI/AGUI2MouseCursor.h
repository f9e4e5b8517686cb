// The game's software mouse pointer: a picture under the GUI root that the
// first mouse moves, faster for fast moves, held inside the root and, when
// asked, inside a circle; a second picture shows while the left button is
// held. It stays hidden in the tree: the game GUI draws it on top itself.
//
// The position is in the root's space (origin at its centre); the screen
// position is the picture's hot spot (its top-left corner) in screen
// pixels, which hit tests use.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"

namespace Vorlen {
class T2GUITextureSection;
class TInputDeviceMouse;
}  // namespace Vorlen

class AGUI2MouseCursor : public Vorlen::T2GUIRectangle
{
public:
  static constexpr Vorlen::TFLOAT NO_RADIAL_LIMIT = -1.0f;

  AGUI2MouseCursor();
  ~AGUI2MouseCursor() override = default;

  // Binds mouse 0 and takes the up picture's size at the scale; added to
  // the GUI root, hidden. False, with nothing changed, without a mouse or
  // without the up picture; a down picture not found is left out.
  Vorlen::TBOOL Create(const char* a_szUpSection, const char* a_szDownSection, Vorlen::TFLOAT a_fScale);
  // The mouse's move of this frame, the picture for the left button, the
  // element placed and the screen position refreshed.
  void Update();
  // Faster by 2 past the first threshold and by 4 past the second, each
  // axis on its own; then held in the root and in the circle.
  void MoveCursor(Vorlen::TFLOAT a_fDX, Vorlen::TFLOAT a_fDY);

  const Vorlen::TVector2& GetCursorPos() const { return m_vScreenPosition; }
  const Vorlen::TVector2& GetPosition() const { return m_vPosition; }
  // Takes effect at the next Update.
  void SetPosition(const Vorlen::TVector2& a_rPosition) { m_vPosition = a_rPosition; }
  void SetRadialLimit(Vorlen::TFLOAT a_fCentreX, Vorlen::TFLOAT a_fCentreY, Vorlen::TFLOAT a_fRadius);
  void ClearRadialLimit();

  Vorlen::TInputDeviceMouse* GetMouse() const { return m_pMouse; }
  const Vorlen::TVector2& GetHotSpot() const { return m_vHotSpot; }
  Vorlen::TBOOL IsButtonDown() const { return m_bButtonDown; }

private:
  // The factor of one axis' move.
  Vorlen::TFLOAT Acceleration(Vorlen::TFLOAT a_fDelta) const;
  void ShowSection(Vorlen::T2GUITextureSection* a_pSection);

  Vorlen::TVector2 m_vPosition;
  Vorlen::TVector2 m_vHotSpot;
  Vorlen::TVector2 m_vScreenPosition;
  Vorlen::TInputDeviceMouse* m_pMouse;
  Vorlen::T2GUITextureSection* m_pUpSection;
  Vorlen::T2GUITextureSection* m_pDownSection;
  // Speed factor, first and second threshold of a frame's move.
  Vorlen::TFLOAT m_afAcceleration[3];
  Vorlen::TINT32 m_iAccelerationSteps;
  Vorlen::TBOOL m_bButtonDown;
  Vorlen::TVector2 m_vRadialCentre;
  Vorlen::TFLOAT m_fRadialRadius;
};
