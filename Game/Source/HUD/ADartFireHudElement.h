// The darts game's aiming aids (HUD mask 16) over the 3D board: a bullseye
// ring over a depth-only mask, a horizontal and a vertical sweeping bar that
// the mask hides where it is opaque, a target-lock marker at a world
// position and a "+N" score pop-up. The board's screen rectangle comes from
// its four world corners projected through the current camera.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class ADartFireHudElement : public AHudElement
{
  TDECLARE_CLASS(ADartFireHudElement, AHudElement)

public:
  static constexpr Vorlen::TUINT32 AIM_COLOUR = 0xD8FFD800;
  static constexpr Vorlen::TUINT32 SCORE_COLOUR = 0xFFE60000;
  static constexpr Vorlen::TINT32 SCORE_SIZE = 16;

  // Draws mask, ring, horizontal and vertical bar (the visible ones) in
  // that order, then its own children.
  class Canvas : public Vorlen::T2GUIElement
  {
  public:
    explicit Canvas(ADartFireHudElement& a_rOwner) : m_rOwner(a_rOwner) {}
    void Render() override;

  private:
    ADartFireHudElement& m_rOwner;
  };

  ADartFireHudElement();
  ~ADartFireHudElement() override;

  // Before Initialise.
  void SetParent(Vorlen::T2GUIElement* a_pParent) { m_pParent = a_pParent; }
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT) override {}

  void SetBoard(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB, const Vorlen::TVector4& a_rC, const Vorlen::TVector4& a_rD);
  void SetRingOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void SetHorizontalBar(Vorlen::TFLOAT a_fY);
  void SetVerticalBar(Vorlen::TFLOAT a_fX);
  void SetHorizontalBarVisible(Vorlen::TBOOL a_bVisible) { m_oHorizontalBar.SetVisible(a_bVisible); }
  void SetVerticalBarVisible(Vorlen::TBOOL a_bVisible) { m_oVerticalBar.SetVisible(a_bVisible); }
  void SetRingVisible(Vorlen::TBOOL a_bVisible);
  void SetTargetLockVisible(Vorlen::TBOOL a_bVisible) { m_oTargetLock.SetVisible(a_bVisible); }
  void SetVerticalBarHighlight(Vorlen::TBOOL a_bOn);
  void SetAimColour(Vorlen::TFLOAT a_fRed, Vorlen::TFLOAT a_fGreen, Vorlen::TFLOAT a_fBlue);
  void ResetAimColour();
  void SetTargetLockAlpha(Vorlen::TFLOAT a_fAlpha) { m_oTargetLock.SetAlpha(a_fAlpha); }
  void SetScoreAlpha(Vorlen::TFLOAT a_fAlpha) { m_oScoreText.SetAlpha(a_fAlpha); }
  // The marker over a world point, which it keeps as the point it follows.
  void PlaceTargetLock(const Vorlen::TVector4& a_rWorldPosition);
  const Vorlen::TVector4& GetFollowedPoint() const { return m_vFollowed; }
  // The label is not shown.
  void ShowScore(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TINT32 a_iPoints, const Vorlen::TWCHAR* a_wszLabel, Vorlen::TFLOAT a_fRed,
                 Vorlen::TFLOAT a_fGreen, Vorlen::TFLOAT a_fBlue);

  Canvas& GetCanvas() { return m_oCanvas; }
  Vorlen::T2GUIRectangle& GetBoardFrame() { return m_oBoardFrame; }
  Vorlen::T2GUIRectangle& GetHorizontalBar() { return m_oHorizontalBar; }
  Vorlen::T2GUIRectangle& GetVerticalBar() { return m_oVerticalBar; }
  Vorlen::T2GUIRectangle& GetRingMask() { return m_oRingMask; }
  Vorlen::T2GUIRectangle& GetRing() { return m_oRing; }
  Vorlen::T2GUIRectangle& GetTargetLock() { return m_oTargetLock; }
  Vorlen::T2GUIRectangle& GetScoreBox() { return m_oScoreBox; }
  AGUI2TextBox& GetScoreText() { return m_oScoreText; }
  const Vorlen::TVector2& GetBoardCentre() const { return m_vBoardCentre; }
  Vorlen::TFLOAT GetBarLength() const { return m_fBarLength; }

protected:
  // A world position in GUI units through the renderer and the current
  // camera; false when either is missing.
  virtual Vorlen::TBOOL Project(const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut) const;

private:
  void SetAimColourWord(Vorlen::TUINT32 a_uiColour);
  void SetBarLength(Vorlen::TFLOAT a_fLength);
  Vorlen::TFLOAT HalfBoardWidth() const { return 0.5f * m_oBoardFrame.GetWidth(); }
  Vorlen::TFLOAT HalfBoardHeight() const { return 0.5f * m_oBoardFrame.GetHeight(); }

  Canvas m_oCanvas;
  Vorlen::T2GUIRectangle m_oBoardFrame;
  Vorlen::T2GUIRectangle m_oHorizontalBar;
  Vorlen::T2GUIRectangle m_oVerticalBar;
  Vorlen::T2GUIRectangle m_oRingMask;
  Vorlen::T2GUIRectangle m_oRing;
  Vorlen::T2GUIRectangle m_oTargetLock;
  Vorlen::T2GUIRectangle m_oScoreBox;
  AGUI2TextBox m_oScoreText;
  Vorlen::TWCHAR m_wszScore[SCORE_SIZE] = {};
  Vorlen::TVector2 m_vBoardCentre;
  Vorlen::TVector4 m_vFollowed = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::T2GUIElement* m_pParent = TNULL;
  Vorlen::TFLOAT m_fBarLength = 0.0f;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
