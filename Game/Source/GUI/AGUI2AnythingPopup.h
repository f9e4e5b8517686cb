// A text box that pops a short message up (a score, a hint, a countdown)
// and animates it away by itself: it fades out (mode 2), pulses (mode 1), or
// grows, holds and flies to a target (mode 0). The text is borrowed, not
// copied. Owners set the public fields before Show and call Update every
// frame.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "Math/TVector2.h"

class AGUI2AnythingPopup : public AGUI2TextBox
{
public:
  enum Mode : Vorlen::TINT32
  {
    MODE_GROW_HOLD_MOVE = 0,
    MODE_PULSE = 1,
    MODE_FADE_OUT = 2,
  };

  static constexpr const char* FONT_NAME = "Rekord26";
  // Alpha lost per second while fading out.
  static constexpr Vorlen::TFLOAT FADE_RATE = 5.0f;
  static constexpr Vorlen::TUINT32 HIDDEN_COLOUR = 0x55000000;

  AGUI2AnythingPopup();
  // Detached first when a text is shown.
  ~AGUI2AnythingPopup() override;

  // Shows the text under the parent (null: the GUI context's root) and
  // restarts the clock; null hides. The same text again only restarts the
  // clock and the colours.
  void Show(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour, Vorlen::T2GUIElement* a_pParent);
  using Vorlen::T2GUIElement::Show;
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // A quarter of the root's size per unit: (±2, ±2) reaches its edges.
  void SetPosition(const Vorlen::TVector2& a_rPosition);
  // Shows the element again when it holds a text.
  void ShowIfSet();
  const Vorlen::TWCHAR* GetPopupText() const { return m_wszPopupText; }
  // The animation of the next Show: its mode, full size, the time it grows
  // (or shows, before fading out), holds and moves.
  void SetAnimation(Vorlen::TINT32 a_eMode, Vorlen::TFLOAT a_fFullScale, Vorlen::TFLOAT a_fShowTime, Vorlen::TFLOAT a_fHoldTime,
                    Vorlen::TFLOAT a_fMoveTime);

  // 0xAARRGGBB to alpha, red, green, blue in [0, 1], and back (each value's
  // whole part of 255 times it); the per-channel blend of two colours.
  static void SplitColour(Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_afChannels[4]);
  static Vorlen::TUINT32 PackColour(const Vorlen::TFLOAT a_afChannels[4]);
  static Vorlen::TUINT32 LerpColour(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fT);

  Vorlen::TINT32 m_eMode;
  Vorlen::TFLOAT m_fElapsed;
  Vorlen::TFLOAT m_fFullScale;
  Vorlen::TFLOAT m_fEndScale;
  Vorlen::TFLOAT m_fStartScale;
  Vorlen::TFLOAT m_fShowTime;
  Vorlen::TFLOAT m_fPulseRate;
  Vorlen::TFLOAT m_fMoveTime;
  Vorlen::TFLOAT m_fDelay;
  Vorlen::TFLOAT m_fHoldTime;
  Vorlen::TUINT32 m_uiStartColour;
  Vorlen::TUINT32 m_uiEndColour;
  Vorlen::TVector2 m_vPosition;
  Vorlen::TVector2 m_vEndPosition;
  Vorlen::TBOOL m_bAttachTopCentre;
  Vorlen::TBOOL m_bWhiteOnShow;
  Vorlen::TBOOL m_bPlaced;

private:
  void Hide() { Show(TNULL, HIDDEN_COLOUR, TNULL); }
  void UpdatePulse();
  void UpdateFadeOut(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateGrowHoldMove(Vorlen::TFLOAT a_fDeltaTime);
  // The transform scaled uniformly.
  void ScaleBy(Vorlen::TFLOAT a_fScale) { GetTransform().Scale(a_fScale, a_fScale); }

  const Vorlen::TWCHAR* m_wszPopupText;
};
