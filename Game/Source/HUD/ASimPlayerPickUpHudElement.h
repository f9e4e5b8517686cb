// The pick-up counter of free roaming, top right: a thin wooden board with a
// coin and the number of pick-ups (money). Its GUI lives from construction
// to destruction; SetCount pops the coin and, with auto-fade, the counter
// fades out 2 s after the last change.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"
#include "Math/TVector2.h"

class ASimPlayerPickUpHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerPickUpHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 TEXT_LENGTH = 8;
  // The counts the text can show; others are shown clamped to them.
  static constexpr Vorlen::TINT32 MAX_SHOWN_COUNT = 9999999;
  static constexpr Vorlen::TINT32 MIN_SHOWN_COUNT = -999999;
  // Seconds the counter stays after a change with auto-fade.
  static constexpr Vorlen::TFLOAT FADE_DELAY = 2.0f;

  // Builds the board with the main profile's pick-ups (the mini-game's
  // outside the main game and the barn explore), hidden.
  ASimPlayerPickUpHudElement();
  ~ASimPlayerPickUpHudElement() override;

  void Show() override;
  void Hide() override;
  // The coin's pop settles; with auto-fade the counter fades after 2 s.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // Alpha of the coin, the text and the board.
  virtual void SetAlpha(Vorlen::TFLOAT a_fAlpha);

  // Shows the count (clamped to what seven characters hold) at alpha 1 and
  // pops the coin.
  void SetCount(Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  // Where picked-up items fly to: the coin's place on the screen.
  void GetCoinScreenPosition(Vorlen::TVector2& a_rOut) const;
  void SetAutoFade(Vorlen::TBOOL a_bAutoFade) { m_bAutoFade = a_bAutoFade; }
  Vorlen::TBOOL IsAutoFade() const { return m_bAutoFade; }
  // The barn-detail purchase clears it around its charge and sets it
  // again; true after construction. It changes nothing the counter shows.
  void SetFollowing(Vorlen::TBOOL a_bFollowing) { m_bFollowing = a_bFollowing; }
  Vorlen::TBOOL IsFollowing() const { return m_bFollowing; }

  Vorlen::T2GUIRectangle& GetPanel() { return m_oPanel; }
  Vorlen::T2GUIRectangle& GetCoin() { return m_oCoin; }
  AGUI2TextBox& GetText() { return m_oText; }

private:
  Vorlen::T2GUIRectangle m_oPanel;
  Vorlen::T2GUIElement m_oCoinHolder;
  Vorlen::T2GUIRectangle m_oCoin;
  AGUI2TextBox m_oText;
  Vorlen::TWCHAR m_wszText[TEXT_LENGTH];
  Vorlen::TFLOAT m_fFadeTime = FADE_DELAY;
  Vorlen::TBOOL m_bAutoFade = TFALSE;
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::T2GUIFont* m_pFont = TNULL;
  Vorlen::TBOOL m_bFollowing = TTRUE;
};
