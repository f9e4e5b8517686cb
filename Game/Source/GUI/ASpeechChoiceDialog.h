// The box of answer choices: a framed panel with up to six choice lines, one
// highlighted, and a pointer that swings beside the highlighted line. Its
// owner fills it (font, texts, last choice, colours), opens it, and moves
// the highlight.
#pragma once

#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2TextBox.h"

namespace Vorlen {
class T2GUIFont;
}

class ASpeechChoiceDialog
{
public:
  static constexpr Vorlen::TINT32 MAX_CHOICES = 6;
  // The first line's top and the pointer's left, in the middle piece.
  static constexpr Vorlen::TFLOAT FIRST_LINE_Y = 18.0f;
  static constexpr Vorlen::TFLOAT POINTER_X = 15.0f;
  static constexpr Vorlen::TFLOAT TEXT_X = 40.0f;

  ASpeechChoiceDialog();
  virtual ~ASpeechChoiceDialog();

  // The font of the choices; the pointer stays still without one.
  void SetFont(Vorlen::T2GUIFont* a_pFont);
  // The text of one line (kept, not copied); an index outside 0..5 is ignored.
  void SetChoiceText(Vorlen::TINT32 a_iChoice, const Vorlen::TWCHAR* a_wszText);
  // The highest selectable index, held in 0..5.
  void SetLastChoice(Vorlen::TINT32 a_iLastChoice);
  void SetColours(Vorlen::TUINT32 a_uiColour, Vorlen::TUINT32 a_uiSelectedColour);
  void SetPointerSwing(Vorlen::TFLOAT a_fSwing) { m_fPointerSwing = a_fSwing; }
  void SetLineScale(Vorlen::TFLOAT a_fScale) { m_fLineScale = a_fScale; }
  // The frame around the lines up to the last choice, on top of the GUI
  // root's children near the bottom of the screen; the selection coloured.
  void Open();

  // Held in [0, last choice]; the lines coloured.
  void SetSelection(Vorlen::TINT32 a_iSelection);
  Vorlen::TINT32 GetSelection() const { return m_iSelection; }
  Vorlen::TINT32 GetLastChoice() const { return m_iLastChoice; }
  // Every line's text cleared, off the screen, timer 0.
  void Clear();
  // Swings the pointer.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // As the speech dialog's.
  void SetScale(Vorlen::TFLOAT a_fScale);

  AGUI2Dialog& GetDialog() { return m_oDialog; }
  AGUI2TextBox& GetChoice(Vorlen::TINT32 a_iChoice) { return m_aChoices[a_iChoice]; }
  Vorlen::T2GUIRectangle& GetPointer() { return m_oPointer; }

private:
  Vorlen::TFLOAT LineHeight() const;

  AGUI2Dialog m_oDialog;
  Vorlen::T2GUIFont* m_pFont;
  AGUI2TextBox m_aChoices[MAX_CHOICES];
  Vorlen::TINT32 m_iSelection;
  Vorlen::TINT32 m_iLastChoice;
  Vorlen::TUINT32 m_uiColour;
  Vorlen::TUINT32 m_uiSelectedColour;
  Vorlen::TFLOAT m_fTimer;
  Vorlen::T2GUIRectangle m_oPointer;
  Vorlen::TFLOAT m_fPointerSwing;
  Vorlen::TFLOAT m_fLineScale;
};
