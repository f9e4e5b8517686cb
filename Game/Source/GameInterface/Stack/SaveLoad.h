// The platform-neutral half of the save-file state, a game state pushed for
// the length of a save or a load: it pauses the game, shows a short message
// in a bordered dialog while saving, fills the current save slot from the
// running game and applies a loaded header. SaveLoadSKU adds the files.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2Dialog;
class AGUI2TextBox;
class APlayerProgress;
namespace Vorlen {
class T2GUIFont;
}

class SaveLoad : public AGameState
{
  TDECLARE_CLASS(SaveLoad, AGameState)

public:
  static constexpr Vorlen::TFLOAT MESSAGE_TIME = 1.25f;
  static constexpr Vorlen::TUINT32 BACKGROUND_COLOUR = 0xFF000000;
  static constexpr Vorlen::TUINT32 SHADOW_COLOUR = 0xA0000000;

  // With a_bBackground an opaque black rectangle covers the screen while the
  // state is inserted.
  SaveLoad(APlayerProgress* a_pProgress, Vorlen::TBOOL a_bBackground);
  ~SaveLoad() override;

  // Pauses the game (unless the front end's menu is in or it is paused
  // already) and shows the background.
  void OnInsertion() override;
  void OnRemoval() override;

  virtual void Cancel() = 0;
  virtual void StartLoad() = 0;
  // The progress words and the settings into the header; unless only the
  // settings are wanted, the quick save (taken from the running game with
  // a_bSnapshot) with the hints, high scores and progress into the current
  // slot, stamped with the local date and time. False without a quick save
  // or a current slot.
  virtual Vorlen::TBOOL SaveToSlot(Vorlen::TBOOL a_bSettingsOnly, Vorlen::TBOOL a_bSnapshot);
  virtual void StartSave(Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSettingsOnly, Vorlen::TBOOL a_bSnapshot) = 0;
  virtual void StartMode2() = 0;
  virtual void StartMode3() = 0;
  // After a successful load: the saved settings (with the language kept as
  // it is unless the saved one is wanted) and the header's progress words.
  virtual void ApplyLoadedSave();
  virtual void Unknown84() {}
  virtual Vorlen::TINT32 GetResult() = 0;

  // The loaded save's language becomes the current one.
  void SetUseSavedLanguage(Vorlen::TBOOL a_bUse) { m_bUseSavedLanguage = a_bUse; }
  Vorlen::TBOOL IsUsingSavedLanguage() const { return m_bUseSavedLanguage; }
  APlayerProgress* GetProgress() const { return m_pProgress; }
  Vorlen::TFLOAT GetMessageTime() const { return m_fMessageTime; }
  AGUI2Dialog* GetDialog() const { return m_pDialog; }
  AGUI2TextBox* GetMessageBox() const { return m_pMessageBox; }
  Vorlen::T2GUIRectangle* GetBackground() const { return m_pBackground; }

protected:
  AGUI2TextBox* m_pMessageBox;
  Vorlen::T2GUIFont* m_pFont;
  Vorlen::TFLOAT m_fTextWidth;
  Vorlen::TFLOAT m_fMessageTime;
  Vorlen::T2GUIRectangle* m_pBackground;
  AGUI2Dialog* m_pDialog;
  APlayerProgress* m_pProgress;
  Vorlen::TBOOL m_bBackground;
  Vorlen::TBOOL m_bWasPaused;
  Vorlen::TBOOL m_bPrevPausedByMenu;
  Vorlen::TBOOL m_bUseSavedLanguage;
};
