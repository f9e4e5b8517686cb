// A power meter at the bottom of the screen: a band filling a bar, up to two
// marker brackets, a bouncing button prompt over one of them, a tick or a
// cross per marker, a short message above the bar and a timed fade of the
// whole meter (HUD mask 0x8004). It only displays: the owner sets the value
// and the markers, and the shown value eases towards the value set.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUIString.h"
#include "HUD/AHudElement.h"

namespace Vorlen {
class T2GUIFont;
}

class AButtonSlamHudElement : public AHudElement
{
  TDECLARE_CLASS(AButtonSlamHudElement, AHudElement)

public:
  static constexpr Vorlen::TFLOAT BAND_LENGTH = 288.0f;
  static constexpr Vorlen::TFLOAT BAND_X = 54.0f;
  static constexpr Vorlen::TFLOAT BAND_Y = 38.0f;
  static constexpr Vorlen::TFLOAT BRACKET_Y = 12.0f;
  static constexpr Vorlen::TFLOAT SHRINK_SPEED = 64.0f;
  static constexpr Vorlen::TFLOAT HORIZONTAL_BAND_LENGTH = BAND_LENGTH + 3.0f;
  static constexpr Vorlen::TUINT32 MESSAGE_COLOUR = 0xFFFFFF00;

  AButtonSlamHudElement();
  ~AButtonSlamHudElement() override;

  // The meter under the GUI root, its bar hidden; idle fade; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // The bar shows only while the first marker is 0 or more.
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Negative hides the whole bar.
  void SetFirstMarker(Vorlen::TFLOAT a_fValue);
  // Negative hides the second bracket.
  void SetSecondMarker(Vorlen::TFLOAT a_fValue);
  void SetMarkersVisible(Vorlen::TBOOL a_bVisible);
  // -1 hides the prompt; 0 and 1 centre it over that bracket; others nothing.
  void ShowPrompt(Vorlen::TINT32 a_iWhich);
  // 0 and 1: a tick or a cross at 48 x 48; 2 and more hide both.
  void ShowMarkerResult(Vorlen::TUINT32 a_uiIndex, Vorlen::TBOOL a_bHit);
  // The text is not copied; null hides the message.
  void SetMessage(const Vorlen::TWCHAR* a_wszText, Vorlen::TFLOAT a_fHold, Vorlen::TFLOAT a_fFadeTime);
  // The bar and everything below it.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha);
  // A negative delay first makes the meter opaque; -1 cancels any fade. A
  // duration of 0 or less fades at once.
  void StartFade(Vorlen::TFLOAT a_fDelay, Vorlen::TFLOAT a_fDuration, Vorlen::TFLOAT a_fDirection);
  void SetBandMode(Vorlen::TBOOL a_bHorizontal, const char* a_szBandSection, const char* a_szHeightSection);
  void SetOvershootBase(Vorlen::TFLOAT a_fValue);
  // A mark across the bar at the value (0 to 1); negative hides it.
  void SetNeedle(Vorlen::TFLOAT a_fValue);

  Vorlen::T2GUIRectangle& GetBar() { return m_oBar; }
  Vorlen::T2GUIRectangle& GetBand() { return m_oBand; }
  Vorlen::T2GUIRectangle& GetOvershootBand() { return m_oOvershootBand; }
  Vorlen::T2GUIRectangle& GetFirstBracket() { return m_oFirstBracket; }
  Vorlen::T2GUIRectangle& GetSecondBracket() { return m_oSecondBracket; }
  Vorlen::T2GUIElement& GetPrompt() { return m_oPrompt; }
  Vorlen::T2GUIRectangle& GetPromptArrow() { return m_oPromptArrow; }
  Vorlen::T2GUIRectangle& GetMarkerResult(Vorlen::TINT32 a_iIndex) { return m_aMarkerResults[a_iIndex]; }
  Vorlen::T2GUIString& GetMessage() { return m_oMessage; }
  Vorlen::T2GUIRectangle& GetNeedle() { return m_oNeedle; }
  Vorlen::TBOOL IsHorizontal() const { return m_bHorizontal; }
  Vorlen::TFLOAT GetDisplayedValue() const { return m_fDisplayedValue; }
  Vorlen::TFLOAT GetFadeDelay() const { return m_fFadeDelay; }
  Vorlen::TFLOAT GetMessageHold() const { return m_fMessageHold; }

  // Written by the owner.
  Vorlen::TFLOAT m_fTargetValue;
  Vorlen::TFLOAT m_fFollowSpeed;

protected:
  Vorlen::TFLOAT m_fDisplayedValue;

private:
  void FollowTarget(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateBand();
  void UpdateMessage(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFade(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2GUIRectangle m_oBar;
  Vorlen::T2GUIRectangle m_oFirstBracket;
  Vorlen::T2GUIRectangle m_oBand;
  Vorlen::T2GUIRectangle m_oOvershootBand;
  Vorlen::T2GUIRectangle m_oSecondBracket;
  Vorlen::T2GUIElement m_oPrompt;
  Vorlen::T2GUIRectangle m_oPromptArrow;
  Vorlen::T2GUIRectangle m_aMarkerResults[2];
  Vorlen::T2GUIString m_oMessage;
  Vorlen::T2GUIRectangle m_oNeedle;
  Vorlen::TFLOAT m_fOvershootBase;
  Vorlen::TFLOAT m_fFirstMarker;
  Vorlen::TFLOAT m_fSecondMarker;
  Vorlen::TFLOAT m_fFadeDelay;
  Vorlen::TFLOAT m_fFadeDuration;
  Vorlen::TFLOAT m_fMessageHold;
  Vorlen::TFLOAT m_fMessageFadeTime;
  Vorlen::TFLOAT m_fFadeDirection;
  // The right-hand (u, v) of the band's two UV vectors at full length.
  Vorlen::TFLOAT m_aafFullUVs[2][2];
  Vorlen::TBOOL m_bHorizontal;
  Vorlen::T2GUIFont* m_pFont;
};
