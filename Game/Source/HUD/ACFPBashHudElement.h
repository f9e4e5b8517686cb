// The chicken-launch dial (HUD mask 2): a dial that springs up from the
// bottom edge when shown, a needle that swings between -23 and +20 degrees
// with the value the owner writes, a pop-up text above the dial that grows
// and fades, and a caption below it.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class ACFPBashHudElement : public AHudElement
{
  TDECLARE_CLASS(ACFPBashHudElement, AHudElement)

public:
  static constexpr Vorlen::TFLOAT NEEDLE_MIN_ANGLE = -0.40142572f;
  static constexpr Vorlen::TFLOAT NEEDLE_MAX_ANGLE = 0.34906584f;
  static constexpr Vorlen::TFLOAT SLIDE_END_ANGLE = 1.8325958f;
  static constexpr Vorlen::TINT32 POPUP_SIZE = 16;

  // The needle turns about a pivot of its own.
  class Needle : public Vorlen::T2GUIRectangle
  {
  public:
    void PreRender() override;
    void PostRender() override;
    Vorlen::T2GUITransform& GetPivotTransform() { return m_oPivot; }

  private:
    Vorlen::T2GUITransform m_oPivot;
  };

  ACFPBashHudElement() : AHudElement(0x2) {}
  ~ACFPBashHudElement() override;

  // The dial below the GUI root's bottom edge, hidden; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // Shows the dial and replays its slide.
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // A copy of the text; null hides the caption.
  void SetCaption(const Vorlen::TWCHAR* a_wszText);
  // Null hides the pop-up and forgets its text; the text shown already does
  // not restart it; a new one is cut at 15 characters.
  void SetPopupText(const Vorlen::TWCHAR* a_wszText);

  Vorlen::T2GUIRectangle& GetDial() { return m_oDial; }
  Needle& GetNeedle() { return m_oNeedle; }
  AGUI2TextBox& GetPopup() { return m_oPopup; }
  AGUI2TextBox& GetCaption() { return m_oCaption; }
  Vorlen::TFLOAT GetPopupScale() const { return m_fPopupScale; }
  Vorlen::TFLOAT GetPopupAlpha() const { return m_fPopupAlpha; }
  const Vorlen::TWCHAR* GetPopupText() const { return m_wszPopup; }
  Vorlen::TFLOAT GetHiddenOffset() const { return m_fHiddenOffset; }
  Vorlen::TFLOAT GetRestingOffset() const { return m_fRestingOffset; }

  // 0..1, written by the owner.
  Vorlen::TFLOAT m_fValue = 0.0f;
  // The power marks, written by the owner once: the minimum bash, the
  // under- and over-power limits and the ideal power.
  Vorlen::TFLOAT m_fMinBash = 0.0f;
  Vorlen::TFLOAT m_fUnderPowerMark = 0.0f;
  Vorlen::TFLOAT m_fOverPowerMark = 0.0f;
  Vorlen::TFLOAT m_fIdealMark = 0.0f;

private:
  Vorlen::TFLOAT m_fPopupScale = 1.0f;
  Vorlen::TWCHAR m_wszPopup[POPUP_SIZE] = {};
  Vorlen::TFLOAT m_fPopupAlpha = 1.0f;
  Vorlen::T2GUIRectangle m_oDial;
  Needle m_oNeedle;
  AGUI2TextBox m_oPopup;
  AGUI2TextBox m_oCaption;
  Vorlen::TFLOAT m_fSlideAngle = 0.0f;
  Vorlen::TFLOAT m_fHiddenOffset = 0.0f;
  Vorlen::TFLOAT m_fRestingOffset = 0.0f;
  Vorlen::T2GUIFont* m_pFont26 = TNULL;
  Vorlen::T2GUIFont* m_pFont18 = TNULL;
};
