// One line of text shown at full opacity, held for a time and then faded
// out in 0.2 s. The widget owns its text (99 characters at most). It hangs
// on the GUI root from construction, a quarter of the way down.
#pragma once

#include "GUI/AGUI2TextBox.h"

class AGUI2FadingText : public AGUI2TextBox
{
public:
  static constexpr Vorlen::TINT32 TEXT_SIZE = 100;
  static constexpr const char* DEFAULT_FONT = "Rekord26";
  static constexpr Vorlen::TFLOAT FADE_RATE = 5.0f;

  AGUI2FadingText();
  ~AGUI2FadingText() override = default;

  // The font (null: "Rekord26"), alpha 1, and the place: under the parent
  // at (anchor, pivot), or top-centre of the root; a quarter of its
  // height down.
  void Create(Vorlen::T2GUIFont* a_pFont, Vorlen::T2GUIElement* a_pParent, Vorlen::T2GUIATTACHMENT a_eAnchor, Vorlen::T2GUIATTACHMENT a_ePivot);
  // Opaque and held afresh; the text held already only restarts the hold.
  // The colour argument is not used: the text is drawn opaque white.
  void ShowText(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiUnused);
  // The locale's string for the id, always laid out again.
  void ShowLocalisedText(Vorlen::TINT32 a_iString, Vorlen::TUINT32 a_uiUnused);
  // Fades once the hold is over; stays shown at alpha 0.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  const Vorlen::TWCHAR* GetHeldText() const { return m_wszText; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }

  Vorlen::TFLOAT m_fHoldTime;

private:
  // The box re-created for the held text, in opaque white.
  void LayOut();

  Vorlen::TWCHAR m_wszText[TEXT_SIZE];
  Vorlen::TFLOAT m_fTimer;
  Vorlen::T2GUIFont* m_pFont;
};
