// The box of a line of conversation: a framed panel across the bottom of the
// screen with the speaker's name, the spoken text, a bobbing prompt to go on
// and two arrows shown while the text is longer than the panel. A text that
// no longer fits scrolls into view by itself; while its owner waits for the
// player the text can be scrolled by hand.
#pragma once

#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2TextBox.h"
#include "Math/TVector2.h"

namespace Vorlen {
class T2GUIFont;
}

class ASpeechDialog
{
public:
  // What the dialog asks of the line that owns it.
  class Owner
  {
  public:
    // The line's text is complete and it waits for the player.
    static constexpr Vorlen::TINT32 STATE_WAITING = 2;

    virtual ~Owner() = default;
    virtual Vorlen::TINT32 GetState() const = 0;
  };

  static constexpr Vorlen::TINT32 PROMPT_SIZE = 32;
  static constexpr Vorlen::TINT32 PROMPT_STRING = 1049;
  static constexpr Vorlen::TFLOAT MIN_SCROLL_SPEED = 20.0f;
  static constexpr Vorlen::TFLOAT MIN_SCALE = 0.01f;
  static constexpr Vorlen::TINT32 ARROW_UP = 0;
  static constexpr Vorlen::TINT32 ARROW_DOWN = 1;

  ASpeechDialog();
  virtual ~ASpeechDialog();

  // The frame, name, text, prompt and arrows laid out on the GUI root's size.
  void Create(const char* a_szNameFont, Vorlen::T2GUIFont* a_pTextFont);
  // Ready for a new line: text cleared, scale 1, the text back at its
  // origin, not scrolling, arrows and prompt hidden.
  void Reset();
  // On top of the GUI root's children.
  void Open();
  // Name and text cleared, off the screen.
  void Close();
  void SetVisible(Vorlen::TBOOL a_bVisible) { m_oDialog.SetVisible(a_bVisible); }
  // A text that no longer fits starts (or extends) the scroll.
  void SetText(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour);
  void SetName(const Vorlen::TWCHAR* a_wszName, Vorlen::TUINT32 a_uiColour);
  // About the attachment point; never below 0.01.
  void SetScale(Vorlen::TFLOAT a_fScale);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void SetOwner(const Owner* a_pOwner) { m_pOwner = a_pOwner; }
  void ShowPrompt() { m_oPrompt.Show(); }
  void HidePrompt() { m_oPrompt.Hide(); }

  AGUI2Dialog& GetDialog() { return m_oDialog; }
  AGUI2TextBox& GetTextBox() { return m_oText; }
  AGUI2TextBox& GetNameBox() { return m_oName; }
  AGUI2TextBox& GetPrompt() { return m_oPrompt; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iArrow) { return m_aArrows[a_iArrow]; }
  Vorlen::TBOOL IsAtRest() const { return m_bAtRest; }
  Vorlen::TFLOAT GetScrollTarget() const { return m_fScrollTarget; }
  Vorlen::TFLOAT GetScrollHeight() const { return m_fScrollHeight; }

  static const Vorlen::TVector2& GetTextOrigin() { return ms_vTextOrigin; }
  static Vorlen::TFLOAT GetVisibleHeight() { return ms_fVisibleHeight; }
  static Vorlen::TFLOAT GetScrollSpeed() { return ms_fScrollSpeed; }
  // The shared values as at start.
  static void ResetShared();

protected:
  // -1 towards the text's end, +1 back, 0 still: from the player's main
  // controller (down and up), 0 without one.
  virtual Vorlen::TINT32 ReadScrollDirection() const;

private:
  // The text's vertical position.
  Vorlen::TFLOAT TextY() const { return m_oText.GetTransform().GetTranslation().y; }
  void SetTextY(Vorlen::TFLOAT a_fY);
  void CreateArrows();
  // Scrolling by hand while the owner waits.
  void UpdateManualScroll(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fTop, Vorlen::TFLOAT a_fBottom);

  AGUI2Dialog m_oDialog;
  Vorlen::T2GUIFont* m_pTextFont;
  AGUI2TextBox m_oText;
  AGUI2TextBox m_oName;
  Vorlen::TFLOAT m_fTimer;
  AGUI2TextBox m_oPrompt;
  Vorlen::TFLOAT m_fPromptBob;
  Vorlen::TWCHAR m_wszPrompt[PROMPT_SIZE];
  const Owner* m_pOwner;
  Vorlen::TBOOL m_bAtRest;
  Vorlen::TFLOAT m_fScrollTarget;
  Vorlen::TFLOAT m_fScrollHeight;
  Vorlen::T2GUIRectangle m_aArrows[2];

  static const Vorlen::TVector2 ms_vTextOrigin;
  static Vorlen::TFLOAT ms_fVisibleHeight;
  static Vorlen::TFLOAT ms_fScrollSpeed;
  static const Vorlen::TFLOAT ms_fManualScrollSpeed;
};
