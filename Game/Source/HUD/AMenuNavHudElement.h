// The wooden bar along the bottom of the screen with the button prompts of
// menus (by default locale strings 1047 and 1048), shown under HUD mask
// 0x40. Each prompt is a locale string with its input tags expanded; a
// prompt given -1 (or a null text) is hidden and keeps its text.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class AMenuNavHudElement : public AHudElement
{
  TDECLARE_CLASS(AMenuNavHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_PROMPTS = 3;
  static constexpr Vorlen::TINT32 PROMPT_LENGTH = 32;
  static constexpr Vorlen::TINT32 DEFAULT_PROMPT_1 = 1047;
  static constexpr Vorlen::TINT32 DEFAULT_PROMPT_2 = 1048;
  static constexpr Vorlen::TFLOAT PROMPT_SCALE = 0.75f;

  AMenuNavHudElement() : AHudElement(0x40) {}
  ~AMenuNavHudElement() override;

  // The bar (hidden) and the prompts; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // The bar in front of the rest of the GUI.
  void Show() override;
  void Hide() override;

  // Each id other than -1 becomes its prompt's text; a prompt shows exactly
  // when its id is not -1.
  void SetPrompts(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TINT32 a_iThird);
  // The same with texts; null hides the prompt.
  void SetPromptTexts(const Vorlen::TWCHAR* a_wszFirst, const Vorlen::TWCHAR* a_wszSecond, const Vorlen::TWCHAR* a_wszThird);
  // One prompt from a locale string, shown; the others stay.
  void SetPrompt(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iStringId);
  // 1047 and 1048 shown, the third hidden.
  void SetDefaultPrompts() { SetPrompts(DEFAULT_PROMPT_1, DEFAULT_PROMPT_2, -1); }
  // The defaults on the HUD's element, when there is one.
  static void ResetPrompts();
  void SetPromptSpread(Vorlen::TFLOAT a_fSpread);
  void SetBarOffset(Vorlen::TFLOAT a_fY);
  void SetPromptScale(Vorlen::TFLOAT a_fScale);
  Vorlen::TFLOAT GetPromptScale() const { return m_aPrompts[0].GetScale(); }
  // A prompt whose flag is set takes new texts without resizing its box.
  void SetKeepSize(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bKeep);

  Vorlen::T2GUIRectangle& GetBar() { return m_oBar; }
  AGUI2TextBox& GetPrompt(Vorlen::TINT32 a_iIndex) { return m_aPrompts[a_iIndex]; }

private:
  void SetPromptText(Vorlen::TINT32 a_iIndex, const Vorlen::TWCHAR* a_wszText);
  void SetPromptString(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iStringId);

  Vorlen::T2GUIRectangle m_oBar;
  AGUI2TextBox m_aPrompts[NUM_PROMPTS];
  Vorlen::TWCHAR* m_apBuffers[NUM_PROMPTS] = {};
  Vorlen::TFLOAT m_fQuarterWidth = 0.0f;
  Vorlen::TBOOL m_abKeepSize[NUM_PROMPTS] = {};
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
