// Labels a point of the 3D world with a distance in a small box whose
// corner pointer points at the spot; the box stays on screen on the side
// where there is room, and when the point leaves the screen it is pinned to
// the edge and its pointer turns yellow.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Math/TVector4.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AGUI2DistanceMarker
{
public:
  static constexpr Vorlen::TINT32 TEXT_SIZE = 32;
  // No arrangement yet.
  static constexpr Vorlen::TINT32 ARRANGEMENT_NONE = 9;

  AGUI2DistanceMarker();
  // Removes the text, the pointer, the holder and the box.
  ~AGUI2DistanceMarker();
  AGUI2DistanceMarker(const AGUI2DistanceMarker&) = delete;
  AGUI2DistanceMarker& operator=(const AGUI2DistanceMarker&) = delete;

  // Under the parent (the GUI root for null), hidden. Always true.
  Vorlen::TBOOL Create(Vorlen::T2GUIElement* a_pParent);
  // The distance with two decimals and the unit word; the marker follows
  // the point from now on.
  void SetDistance(const Vorlen::TVector4& a_rWorldPoint, Vorlen::TFLOAT a_fDistance);
  void SetVisible(Vorlen::TBOOL a_bVisible);
  // While visible, the box goes to the point's place on screen.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The box at a screen point (clamped to the GUI root), arranged where
  // there is room.
  void PlaceAt(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void Arrange(Vorlen::TINT32 a_iArrangement);
  // The number with two decimals: "%d,%02d" of the whole part and the
  // hundredths (cut) in languages 4 and 5, else "%0.2f".
  static void FormatDistance(Vorlen::TWCHAR* a_wszOut, Vorlen::TFLOAT a_fDistance, Vorlen::TINT32 a_iLanguage);

  Vorlen::TINT32 GetArrangement() const { return m_iArrangement; }
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  const Vorlen::TVector4& GetScreenPosition() const { return m_vScreenPosition; }
  Vorlen::TBOOL IsVisible() const { return m_bVisible; }
  Vorlen::T2GUIRectangle& GetFrame() { return m_oFrame; }
  Vorlen::T2GUIRectangle& GetPointer() { return m_oPointer; }
  Vorlen::T2GUIRectangle& GetPointerHolder() { return m_oPointerHolder; }
  Vorlen::TFLOAT GetWidth() const { return m_fWidth; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }

  static Vorlen::T2GUITextureSection* GetRedSection() { return ms_pRedSection; }
  static Vorlen::T2GUITextureSection* GetYellowSection() { return ms_pYellowSection; }
  // The class-wide sections forgotten (tests).
  static void ResetSections();

private:
  // The text box made again at the text's width; the box sized to it.
  void FitText();

  Vorlen::T2GUIRectangle m_oFrame;
  Vorlen::T2GUIRectangle m_oPointerHolder;
  Vorlen::T2GUIRectangle m_oPointer;
  AGUI2TextBox m_oText;
  Vorlen::TWCHAR m_wszText[TEXT_SIZE];
  Vorlen::TVector4 m_vScreenPosition;
  Vorlen::TVector4 m_vWorldPosition;
  Vorlen::TFLOAT m_fWidth;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TINT32 m_iArrangement;
  Vorlen::TBOOL m_bVisible;

  static Vorlen::T2GUITextureSection* ms_pRedSection;
  static Vorlen::T2GUITextureSection* ms_pYellowSection;
};
