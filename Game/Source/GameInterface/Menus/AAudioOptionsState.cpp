/*
 * Runs the audio options menu, with one row each for sound effects, music and voice. A change is
 * written to AOptions and applied at once, so it is heard while the menu is open; the volumes
 * copied on insertion let OnMenuClose undo it. m_iFocusedSlider holds the row being changed and
 * doubles as the cancel mark: -1 at closing means undo. Outside the front end's main menu a test
 * cue also plays, and the music bank is borrowed for it if its samples are not in use.
 */
#include "GameInterface/Menus/AAudioOptionsState.h"

#include "AOptions.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "Locale/ALocaleManager.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Sound/AWaveBank.h"

using namespace Vorlen;

TDEFINE_CLASS(AAudioOptionsState, APstlMenuState, 0, 1)

const TINT32 AAudioOptionsState::AUDIOOPTIONS_TEXTS[NUM_ROWS] = {299, 300, 301};

void AAudioOptionsState::BuildRows(T2GUIFont* a_pFont)
{
  m_oMenuGrid.SetGridSize(NUM_ROWS, 2, 40.0f, 20.0f);
  // The grid's callbacks are static, so they get this object back through the user data and cast
  // it.
  m_oMenuGrid.SetCallbackUserData(this);
  m_oMenuGrid.SetFocusSound(SOUND_FOCUS);
  m_oMenuGrid.SetBackSound(SOUND_BACK);
  m_oMenuGrid.SetActivateSound(SOUND_ACTIVATE);
  m_oMenuGrid.SetActivationDisabled(TTRUE);
  m_oMenuGrid.SetItemActivatedCallback(&AAudioOptionsState::AcceptCallback);
  m_oMenuGrid.SetItemFocusedCallback(&AAudioOptionsState::GridFocusCallback);
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    AOptionArrows::MakeLabel(m_aLabels[i], a_pFont, ALocaleManager::FindStringOrEmpty(AUDIOOPTIONS_TEXTS[i]), i, 1.0f);
    m_oMenuGrid.AddItem(m_aLabels[i]);
    m_aSliders[i].Create("left_arrow", "left_arrow2", "Statue_GoldStar");
    m_aSliders[i].SetEnabled(TFALSE);
    // The id is the row number, which the arrow callback receives as a_iRow. The labels are given
    // the same number, so either one leads to the same volume.
    m_aSliders[i].SetId(i);
    m_aSliders[i].SetArrowFocusCallback(&AAudioOptionsState::FocusRowCallback, this);
    m_oMenuGrid.AddItem(m_aSliders[i]);
  }
  // The rows wrap round: with three rows, row 0 has 2 before it and 1 after it, and row 2 is
  // followed by 0. Adding NUM_ROWS before subtracting keeps the remainder from going negative.
  for (TINT32 i = 0; i < NUM_ROWS; i++)
    m_aLabels[i].SetNeighbours(TNULL, TNULL, &m_aLabels[(i + NUM_ROWS - 1) % NUM_ROWS], &m_aLabels[(i + 1) % NUM_ROWS]);
  m_oMenuGrid.Layout();
  for (AGUI2MenuGridTextItem& rLabel : m_aLabels) AOptionArrows::AlignLabelLeft(rLabel, 0.5f * rLabel.GetWidth());
}

void AAudioOptionsState::OnInsertion()
{
  // Kept so that cancelling can put the flag back as it was, rather than clear a change made
  // elsewhere.
  m_bSettingsChangedOnEntry = AOptionsState::ms_bSettingsChanged;
  BuildRows(GetMenuFont());
  m_oDialog.AddChildTail(m_oMenuGrid);
  m_oMenuGrid.SetFocusedItem(&m_aLabels[0]);
  m_oTitleTextBox.SetText(ALocaleManager::FindStringOrEmpty(TITLE_TEXT));
  m_bPulseFocusedItem = TFALSE;

  if (AOptions* pOptions = AOptions::GetSingleton())
  {
    m_aVolumes[ROW_SFX] = pOptions->GetSfxVolume();
    m_aVolumes[ROW_MUSIC] = pOptions->GetMusicVolume();
    m_aVolumes[ROW_VOICE] = pOptions->GetVOVolume();
  }
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    // m_aVolumes is the working copy that the player changes; m_aEntryVolumes stays as it is for a
    // cancel.
    m_aEntryVolumes[i] = m_aVolumes[i];
    const TINT32 iLit = GetNumLitBars(m_aVolumes[i]);
    // On opening, the bars take their final colour at once, opaque white or opaque black; later
    // changes are faded by UpdateBarColours.
    for (TINT32 j = 0; j < AVolumeSlider::NUM_BARS; j++) m_aSliders[i].GetBar(j).SetColour(j < iLit ? 0xFFFFFFFF : 0xFF000000);
  }
  AOptionArrows::SetOptionPrompts(TTRUE);
  APstlMenuState::OnInsertion();
  m_oDialog.LayoutFrame(m_oMenuGrid.GetWidth() + FRAME_ALLOWANCE, m_oMenuGrid.GetHeight() + 150.0f);
  if (!AFrontEndMainMenuState2::ms_bIsInserted) StartMusicTest();
}

void AAudioOptionsState::StartMusicTest()
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (!pSound) return;
  AWaveBank* pBank = ASoundManager::FindWaveBank("music");
  // A count of 0 means that nobody is using the music samples. They are then loaded for the test,
  // with the music manager switched off, and m_bLoadedMusicBank records that StopMusicTest has to
  // undo both.
  if (pBank && pBank->GetRefCount() == 0)
  {
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TFALSE, TTRUE);
    pSound->LoadWaveBankSamples("music", 0, 0);
    pSound->LoadSoundBankSamples("music");
    m_bLoadedMusicBank = TTRUE;
  }
  m_iMusicTestCue = pSound->PlayCueEx(SOUND_MUSIC_TEST, 1.0f, TFALSE, 0.0f, -1);
}

void AAudioOptionsState::StopMusicTest()
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  // The cue is stopped before the samples it plays from are unloaded. An id of -1 stands for no
  // cue.
  if (pSound && m_iMusicTestCue != -1) pSound->StopCue(m_iMusicTestCue);
  m_iMusicTestCue = -1;
  // Samples that were already in use when the menu opened are left for their user.
  if (!m_bLoadedMusicBank) return;
  if (pSound) pSound->UnloadWaveBankSamples("music");
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
  m_bLoadedMusicBank = TFALSE;
}

void AAudioOptionsState::OnRemoval()
{
  // The labels, sliders and grid are members of this object, so they are unlinked from the menu's
  // tree rather than deleted.
  for (AGUI2MenuGridTextItem& rLabel : m_aLabels) rLabel.RemoveSelf();
  for (AVolumeSlider& rSlider : m_aSliders) rSlider.Unlink();
  m_oMenuGrid.RemoveSelf();
  AOptionArrows::SetOptionPrompts(TFALSE);
  if (!AFrontEndMainMenuState2::ms_bIsInserted) StopMusicTest();
  APstlMenuState::OnRemoval();
}

void AAudioOptionsState::OnActivate()
{
  // Matches the label focused on insertion, and replaces a -1 left by an earlier cancel.
  m_iFocusedSlider = 0;
  APstlMenuState::OnActivate();
}

TBOOL AAudioOptionsState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // While the menu is appearing or disappearing the base class handles the input, so no volume can
  // be changed then.
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return APstlMenuState::ProcessInput(a_pEvent);
  if (m_oMenuGrid.ProcessMouseInput(a_pEvent)) return TTRUE;
  for (AVolumeSlider& rSlider : m_aSliders)
    if (rSlider.ProcessInput(a_pEvent)) return TTRUE;
  return TFALSE;
}

TBOOL AAudioOptionsState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
      PlayCue(SOUND_BACK);
      m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
      // Marks the close as a cancel. The volumes are not put back yet; OnMenuClose does that when
      // it sees -1.
      m_iFocusedSlider = -1;
      return TTRUE;
    case AInputCommand_Left:
    // Left and right are taken here before the grid sees them, since they change the volume
    // instead of moving the focus. The repeat lets a held key go on stepping; a command may come
    // without an event, hence the null test.
    case AInputCommand_Right:
      ChangeFocusedVolume(a_eCommand == AInputCommand_Left ? -VOLUME_STEP : VOLUME_STEP);
      if (a_pEvent) a_pEvent->StartRepeat(0.5f, 0.1f);
      return TTRUE;
    default:
      if (m_oMenuGrid.ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
      return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

void AAudioOptionsState::StoreVolume(TINT32 a_iRow, TINT32 a_iVolume)
{
  // This stores without applying, so that a cancel can put back all the rows and then apply once.
  AOptions* pOptions = AOptions::GetSingleton();
  if (!pOptions) return;
  if (a_iRow == ROW_SFX) pOptions->SetSfxVolume(a_iVolume);
  if (a_iRow == ROW_MUSIC) pOptions->SetMusicVolume(a_iVolume);
  if (a_iRow == ROW_VOICE) pOptions->SetVOVolume(a_iVolume);
}

void AAudioOptionsState::ChangeFocusedVolume(TINT32 a_iStep)
{
  // After a cancel the index is -1, so a late key press changes nothing.
  if (m_iFocusedSlider < 0 || m_iFocusedSlider >= NUM_ROWS) return;
  PlayCue(m_iFocusedSlider == ROW_VOICE ? SOUND_VOICE_TEST : SOUND_FOCUS);
  TINT32 iVolume = m_aVolumes[m_iFocusedSlider] + a_iStep;
  // Steps past either end stop there: 0 less a step stays 0, and MAX_VOLUME plus a step stays
  // MAX_VOLUME.
  iVolume = iVolume < 0 ? 0 : (iVolume > MAX_VOLUME ? MAX_VOLUME : iVolume);
  m_aVolumes[m_iFocusedSlider] = iVolume;
  StoreVolume(m_iFocusedSlider, iVolume);
  if (AOptions* pOptions = AOptions::GetSingleton()) pOptions->ApplySettings();
  AOptionsState::ms_bSettingsChanged = TTRUE;
}

void AAudioOptionsState::AcceptCallback(void* a_pUserData, AGUI2MenuGridItem*)
{
  AAudioOptionsState* pState = static_cast<AAudioOptionsState*>(a_pUserData);
  PlayCue(SOUND_ACTIVATE);
  // The focused row is left as it is, so OnMenuClose does not see -1 and the new volumes stay.
  pState->m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
}

void AAudioOptionsState::GridFocusCallback(void* a_pUserData, AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem)
{
  static_cast<AAudioOptionsState*>(a_pUserData)->OnMenuGridItemFocused(a_pOldItem, a_pNewItem);
}

void AAudioOptionsState::FocusRowCallback(void* a_pUserData, TINT32 a_iRow)
{
  AAudioOptionsState* pState = static_cast<AAudioOptionsState*>(a_pUserData);
  if (a_iRow < 0 || a_iRow >= NUM_ROWS) return;
  pState->m_oMenuGrid.SetFocusedItem(&pState->m_aLabels[a_iRow]);
  // Set directly as well, so that the row is right even if focusing a label that already has the
  // focus sends no callback.
  pState->m_iFocusedSlider = a_iRow;
}

void AAudioOptionsState::OnMenuGridItemFocused(AGUI2MenuGridItem*, AGUI2MenuGridItem* a_pNewItem)
{
  // When the focus goes to no item, the last row stays the one that left and right change.
  if (!a_pNewItem) return;
  m_iFocusedSlider = a_pNewItem->GetId();
  ASoundManager* pSound = ASoundManager::GetSingleton();
  // The test music is paused on the other rows and goes on when the music row is focused.
  if (pSound && m_iMusicTestCue != -1) pSound->PauseCue(m_iMusicTestCue, m_iFocusedSlider != ROW_MUSIC);
}

void AAudioOptionsState::OnMenuItemFocused(AGUI2MenuItem&, AGUI2MenuItem& a_rNewItem)
{
  m_iFocusedSlider = a_rNewItem.GetId();
}

void AAudioOptionsState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  PlayCue(SOUND_ACTIVATE);
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AAudioOptionsState::UpdateBarColours(TINT32 a_iRow, TFLOAT a_fDeltaTime)
{
  const TINT32 iLit = GetNumLitBars(m_aVolumes[a_iRow]);
  for (TINT32 j = 0; j < AVolumeSlider::NUM_BARS; j++)
  {
    T2GUIRectangle& rBar = m_aSliders[a_iRow].GetBar(j);
    const TUINT32 uiColour = rBar.GetColour();
    // Alpha is carried over unchanged; the three colour bytes, at shifts 0, 8 and 16, each move
    // towards their target on their own. With four bars lit, bars 0 to 3 go towards 255 and the
    // others towards 0.
    TUINT32 uiNew = uiColour & 0xFF000000;
    const TFLOAT fTarget = j < iLit ? 255.0f : 0.0f;
    for (TINT32 iShift = 0; iShift <= 16; iShift += 8)
    {
      const TFLOAT fChannel = Approach(TFLOAT((uiColour >> iShift) & 0xFF), fTarget, 5.0f * a_fDeltaTime);
      uiNew |= TUINT32(fChannel) << iShift;
    }
    rBar.SetColour(uiNew);
  }
}

TBOOL AAudioOptionsState::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    // The focused label grows towards 1.1 times its size while the others return to 1.0.
    AOptionArrows::ScaleLabel(m_aLabels[i], m_oMenuGrid.GetFocusedItem() == &m_aLabels[i], 1.1f, 1.0f, a_fDeltaTime);
    UpdateBarColours(i, a_fDeltaTime);
  }
  m_oMenuGrid.Update(a_fDeltaTime);
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AAudioOptionsState::OnMenuClose()
{
  // Only a cancel leaves -1 here. After an accept the volumes are already stored and applied, so
  // there is nothing more to do than remove the menu.
  if (m_iFocusedSlider == -1)
  {
    TBOOL bChanged = TFALSE;
    for (TINT32 i = 0; i < NUM_ROWS; i++) bChanged = bChanged || m_aVolumes[i] != m_aEntryVolumes[i];
    // Settings are stored and applied again only if some row differs from its entry value.
    if (bChanged)
    {
      for (TINT32 i = 0; i < NUM_ROWS; i++)
      {
        m_aVolumes[i] = m_aEntryVolumes[i];
        StoreVolume(i, m_aEntryVolumes[i]);
      }
      if (AOptions* pOptions = AOptions::GetSingleton()) pOptions->ApplySettings();
    }
    AOptionsState::ms_bSettingsChanged = m_bSettingsChangedOnEntry;
  }
  Remove();
}
