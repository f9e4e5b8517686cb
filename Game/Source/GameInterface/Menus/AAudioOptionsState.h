// The audio options: sound effects, music and voice volumes, each a caption
// and a slider of five bars. Left and Right change the focused volume by a
// bar at once (heard at once); "Cancel" restores the volumes found on
// entry, accepting keeps them. Opened during play, a looping music sample
// plays while the music row is focused.
#pragma once

#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridTextItem.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "GameInterface/Widgets/AVolumeSlider.h"

class AAudioOptionsState : public APstlMenuState
{
  TDECLARE_CLASS(AAudioOptionsState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_ROWS = 3;
  static constexpr Vorlen::TINT32 ROW_SFX = 0;
  static constexpr Vorlen::TINT32 ROW_MUSIC = 1;
  static constexpr Vorlen::TINT32 ROW_VOICE = 2;
  static const Vorlen::TINT32 AUDIOOPTIONS_TEXTS[NUM_ROWS];
  static constexpr Vorlen::TINT32 TITLE_TEXT = 302;
  // A bar's worth of volume; six levels from 0 to 255.
  static constexpr Vorlen::TINT32 VOLUME_STEP = 51;
  static constexpr Vorlen::TINT32 MAX_VOLUME = 255;
  static constexpr Vorlen::TINT32 SOUND_VOICE_TEST = 189;
  static constexpr Vorlen::TINT32 SOUND_MUSIC_TEST = 36;
  static constexpr Vorlen::TUINT32 LABEL_COLOUR = 0xFFB56F22;

  AAudioOptionsState() = default;
  ~AAudioOptionsState() override = default;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem) override;
  // Cancelled: the entry volumes and the settings flag come back. The state
  // removes itself.
  void OnMenuClose() override;
  virtual void OnMenuGridItemFocused(AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem);

  // The focused row's volume by the step, clamped, stored and applied.
  void ChangeFocusedVolume(Vorlen::TINT32 a_iStep);
  void UpdateBarColours(Vorlen::TINT32 a_iRow, Vorlen::TFLOAT a_fDeltaTime);
  // Bars lit for a volume: ceil(volume / 51).
  static Vorlen::TINT32 GetNumLitBars(Vorlen::TINT32 a_iVolume) { return (a_iVolume + VOLUME_STEP - 1) / VOLUME_STEP; }

  Vorlen::TINT32 GetVolume(Vorlen::TINT32 a_iRow) const { return m_aVolumes[a_iRow]; }
  Vorlen::TINT32 GetFocusedSlider() const { return m_iFocusedSlider; }
  Vorlen::TINT32 GetMusicTestCue() const { return m_iMusicTestCue; }
  AGUI2MenuGrid& GetGrid() { return m_oMenuGrid; }
  AGUI2MenuGridTextItem& GetLabel(Vorlen::TINT32 a_iRow) { return m_aLabels[a_iRow]; }
  AVolumeSlider& GetSlider(Vorlen::TINT32 a_iRow) { return m_aSliders[a_iRow]; }

private:
  static void AcceptCallback(void* a_pUserData, AGUI2MenuGridItem* a_pItem);
  static void GridFocusCallback(void* a_pUserData, AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem);
  static void FocusRowCallback(void* a_pUserData, Vorlen::TINT32 a_iRow);
  void BuildRows(Vorlen::T2GUIFont* a_pFont);
  void StoreVolume(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iVolume);
  void StartMusicTest();
  void StopMusicTest();

  AGUI2MenuGrid m_oMenuGrid;
  AGUI2MenuGridTextItem m_aLabels[NUM_ROWS];
  AVolumeSlider m_aSliders[NUM_ROWS];
  Vorlen::TINT32 m_aVolumes[NUM_ROWS] = {};
  Vorlen::TINT32 m_aEntryVolumes[NUM_ROWS] = {};
  Vorlen::TINT32 m_iFocusedSlider = 0;
  Vorlen::TINT32 m_iMusicTestCue = -1;
  Vorlen::TBOOL m_bSettingsChangedOnEntry = TFALSE;
  Vorlen::TBOOL m_bLoadedMusicBank = TFALSE;
};
