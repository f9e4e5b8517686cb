// The round banner (HUD mask 2): one line in the upper part of the screen
// (the round number in a localised sentence, or a final-round text), held
// and then faded out, after which the element holds itself hidden until the
// next Start. It reports the HUD element's class.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "HUD/AHudElement.h"

class AMiniGameRoundHudElement : public AHudElement
{
public:
  static constexpr Vorlen::TINT32 TEXT_SIZE = 64;
  static constexpr Vorlen::TINT32 STRING_ROUND = 994;
  static constexpr const Vorlen::TWCHAR* MISSING_FINAL_TEXT = u"oops (localise me!)";

  AMiniGameRoundHudElement() : AHudElement(0x2) {}
  ~AMiniGameRoundHudElement() override;

  // The text box a quarter down the GUI root, idle; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Null leaves the text box where it is.
  void SetParent(Vorlen::T2GUIElement* a_pParent);
  void SetHoldTime(Vorlen::TFLOAT a_fSeconds) { m_fHoldTime = a_fSeconds; }
  void SetFinalTextId(Vorlen::TINT32 a_iString) { m_iFinalTextId = a_iString; }
  void SetFollowUpTextId(Vorlen::TINT32 a_iString) { m_iFollowUpTextId = a_iString; }
  // A run for the round, held hold time + 1.5 s (one more for a final
  // round) and faded in 0.2 s at most.
  void Start(Vorlen::TBOOL a_bFinal, Vorlen::TINT32 a_iRound);

  AGUI2TextBox& GetTextBox() { return m_oTextBox; }
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  Vorlen::TBOOL IsDone() const { return m_bDone; }

private:
  void SetRoundText();
  // A locale string taken as it stands (never as a format).
  void SetLocaleText(Vorlen::TINT32 a_iString);

  Vorlen::TFLOAT m_fHoldTime = 1.0f;
  Vorlen::TINT32 m_iFinalTextId = -1;
  Vorlen::TINT32 m_iFollowUpTextId = -1;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_iRound = -1;
  Vorlen::TWCHAR m_wszText[TEXT_SIZE] = {};
  Vorlen::TBOOL m_bDone = TFALSE;
  Vorlen::TBOOL m_bFinal = TFALSE;
  Vorlen::TBOOL m_bFollowUpShown = TFALSE;
  AGUI2TextBox m_oTextBox;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
