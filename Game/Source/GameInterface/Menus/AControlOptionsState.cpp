/*
 * Edits working copies of the mouse inversion flag and the camera sensitivity in a two-row grid of
 * captions and value widgets. The constructor copies both from AOptions, and OnInsertion builds
 * and lays out the rows. While the menu is visible, sideways commands change the value of the row
 * in m_iFocusedRow, which keyboard and mouse focus callbacks both keep up to date. Accepting and
 * cancelling each start the fade-out by setting m_eMenuState. They differ only in that cancelling
 * sets m_iFocusedRow to -1, which makes OnMenuClose skip the write-back.
 */
#include "GameInterface/Menus/AControlOptionsState.h"

#include <cfloat>

#include "AOptions.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "Locale/ALocaleManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AControlOptionsState, APstlMenuState, 0, 1)

TFLOAT AControlOptionsState::ms_fLabelScale = 1.0f;
// Recomputed together with ms_fLabelScale in BuildRows, so a focused caption stays 1.1 times the
// size of a resting one.
TFLOAT AControlOptionsState::ms_fFocusedLabelScale = 1.1f;
// With FLT_MAX as the limit no real caption is shrunk, and the scales come out as 1.0 and 1.1.
// With a limit of 200, a caption 250 wide would get 200 / 250 = 0.8 and 0.88 when focused.
const TFLOAT AControlOptionsState::ms_fMaxLabelWidth = FLT_MAX;

namespace {

// Float steps of 0.1 do not land on the limits exactly.
constexpr TFLOAT kControlOptionsSlack = 0.001f;

}  // namespace

// The options are read once, here, and not on insertion. Without an AOptions singleton the screen
// starts at not inverted and 0.5.
AControlOptionsState::AControlOptionsState() : m_iFocusedRow(0), m_bInvertMouse(TFALSE), m_fSensitivity(0.5f)
{
  if (AOptions* pOptions = AOptions::GetSingleton())
  {
    m_bInvertMouse = pOptions->IsMouseInverted();
    m_fSensitivity = pOptions->GetSensitivity();
  }
}

const TWCHAR* AControlOptionsState::GetToggleText() const
{
  return ALocaleManager::FindStringOrEmpty(m_bInvertMouse ? TEXT_INVERTED : TEXT_NOT_INVERTED);
}

void AControlOptionsState::BuildRows(T2GUIFont* a_pFont)
{
  m_oMenuGrid.SetGridSize(2, 2, 40.0f, 20.0f);
  m_oMenuGrid.SetCallbackUserData(this);
  m_oMenuGrid.SetFocusSound(SOUND_FOCUS);
  m_oMenuGrid.SetBackSound(SOUND_BACK);
  m_oMenuGrid.SetActivateSound(SOUND_ACTIVATE);
  m_oMenuGrid.SetActivationDisabled(TTRUE);
  m_oMenuGrid.SetItemActivatedCallback(&AControlOptionsState::AcceptCallback);
  m_oMenuGrid.SetItemFocusedCallback(&AControlOptionsState::GridFocusCallback);

  AToggleSlider& rToggle = m_aToggles[0];
  rToggle.Create("left_arrow", "left_arrow2", GetToggleText());

  const TWCHAR* wszInvert = ALocaleManager::FindStringOrEmpty(TEXT_INVERT);
  const TWCHAR* wszSensitivity = ALocaleManager::FindStringOrEmpty(TEXT_SENSITIVITY);
  // Without a font both widths are 0, which stays below the limit and leaves the scale at 1.0, so
  // the division is not reached.
  TFLOAT fWidest = a_pFont ? a_pFont->GetTextWidth(wszInvert, 1.0f) : 0.0f;
  const TFLOAT fSecond = a_pFont ? a_pFont->GetTextWidth(wszSensitivity, 1.0f) : 0.0f;
  if (fSecond > fWidest) fWidest = fSecond;
  ms_fLabelScale = fWidest >= ms_fMaxLabelWidth ? ms_fMaxLabelWidth / fWidest : 1.0f;
  ms_fFocusedLabelScale = 1.1f * ms_fLabelScale;

  AOptionArrows::MakeLabel(m_aToggleLabels[0], a_pFont, wszInvert, ROW_INVERT, ms_fLabelScale);
  // Focus belongs to the caption of a row, so the value widget is disabled as a grid item. Its
  // arrows still report the mouse through FocusRowCallback.
  rToggle.SetEnabled(TFALSE);
  rToggle.SetId(ROW_INVERT);
  rToggle.SetArrowFocusCallback(&AControlOptionsState::FocusRowCallback, this);
  AOptionArrows::MakeLabel(m_oSensitivityLabel, a_pFont, wszSensitivity, ROW_SENSITIVITY, ms_fLabelScale);
  AGUI2Slider& rSlider = m_oCameraSlider.GetSlider();
  rSlider.Create("left_arrow", "left_arrow2", "Statue_GoldStar", 5);
  m_oCameraSlider.SetDimensions(rSlider.GetWidth(), rSlider.GetHeight());
  m_oCameraSlider.AddChildTail(rSlider);
  rSlider.SetValue(m_fSensitivity);
  m_oCameraSlider.SetEnabled(TFALSE);
  m_oCameraSlider.SetId(ROW_SENSITIVITY);
  rSlider.SetHoverOwner(this);
  rSlider.SetHoverCallback(&AControlOptionsState::FocusRowCallback);
  rSlider.SetHoverTag(ROW_SENSITIVITY);
  // Items are added row by row, caption before value; OnInsertion relies on column 1 holding the
  // values when it scales that column.
  m_oMenuGrid.AddItem(m_aToggleLabels[0]);
  m_oMenuGrid.AddItem(rToggle);
  m_oMenuGrid.AddItem(m_oSensitivityLabel);
  m_oMenuGrid.AddItem(m_oCameraSlider);

  // With two rows, the neighbour in either remaining direction is the other caption, so moving
  // past the end wraps around. The value widgets are left out of the chain.
  m_aToggleLabels[0].SetNeighbours(TNULL, TNULL, &m_oSensitivityLabel, &m_oSensitivityLabel);
  m_oSensitivityLabel.SetNeighbours(TNULL, TNULL, &m_aToggleLabels[0], &m_aToggleLabels[0]);
}

void AControlOptionsState::OnInsertion()
{
  // The rows must be built first, because the widths measured below come from the finished
  // widgets.
  BuildRows(GetMenuFont());
  m_oMenuGrid.SetFocusedItem(&m_aToggleLabels[0]);

  // The value column is narrowed to the caption column's share.
  const TFLOAT fLabels = m_aToggleLabels[0].GetWidth() > m_oSensitivityLabel.GetWidth() ? m_aToggleLabels[0].GetWidth() : m_oSensitivityLabel.GetWidth();
  const TFLOAT fValues = m_aToggles[0].GetWidth() > m_oCameraSlider.GetWidth() ? m_aToggles[0].GetWidth() : m_oCameraSlider.GetWidth();
  const TFLOAT fLarger = fLabels > fValues ? fLabels : fValues;
  // The smaller width over the larger: captions 200 wide and values 300 wide give 200 / 300, about
  // 0.67. The test keeps two empty columns from dividing by zero.
  if (fLarger > 0.0f) m_oMenuGrid.SetColumnScale(1, (fLabels < fValues ? fLabels : fValues) / fLarger);
  m_oMenuGrid.Layout();
  AOptionArrows::AlignLabelLeft(m_aToggleLabels[0], 0.5f * fLabels);
  AOptionArrows::AlignLabelLeft(m_oSensitivityLabel, 0.5f * fLabels);

  m_oDialog.AddChildTail(m_oMenuGrid);
  m_oTitleTextBox.SetText(ALocaleManager::FindStringOrEmpty(TITLE_TEXT));
  m_bPulseFocusedItem = TFALSE;
  AOptionArrows::SetOptionPrompts(TTRUE);
  APstlMenuState::OnInsertion();
  // Sized last, from the grid dimensions that Layout has settled.
  m_oDialog.LayoutFrame(m_oMenuGrid.GetWidth() + FRAME_ALLOWANCE, m_oMenuGrid.GetHeight() + 150.0f);
}

// Undoes BuildRows and OnInsertion: the widgets leave the tree, the slider's inner parts are
// destroyed before it is detached, and the option prompts are switched off again.
void AControlOptionsState::OnRemoval()
{
  m_aToggles[0].Unlink();
  m_aToggleLabels[0].RemoveSelf();
  m_oMenuGrid.RemoveSelf();
  m_oSensitivityLabel.RemoveSelf();
  m_oCameraSlider.GetSlider().Destroy();
  m_oCameraSlider.GetSlider().RemoveSelf();
  m_oCameraSlider.RemoveSelf();
  AOptionArrows::SetOptionPrompts(TFALSE);
  APstlMenuState::OnRemoval();
}

void AControlOptionsState::OnActivate()
{
  // Also clears a -1 left by an earlier cancel, which would otherwise keep OnMenuClose from
  // storing anything.
  m_iFocusedRow = 0;
  APstlMenuState::OnActivate();
}

TBOOL AControlOptionsState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return APstlMenuState::ProcessInput(a_pEvent);
  // The first widget to consume the event ends the chain, so the grid comes before the arrows of
  // the toggle and the slider.
  return m_oMenuGrid.ProcessMouseInput(a_pEvent) || m_aToggles[0].ProcessInput(a_pEvent) || m_oCameraSlider.GetSlider().ProcessInput(a_pEvent);
}

TBOOL AControlOptionsState::ChangeSensitivity(TFLOAT a_fStep, const TInputInterface::InputEvent* a_pEvent)
{
  // The lower stop is one step, not zero: 0.2 may drop to 0.1, but 0.1 is not above 0.101 and is
  // refused. Upwards, 0.9 may rise to 1.0, which is not below 0.999. The slack absorbs the
  // rounding left by repeated steps.
  const TBOOL bRoom = a_fStep < 0.0f ? m_fSensitivity > SENSITIVITY_STEP + kControlOptionsSlack : m_fSensitivity < 1.0f - kControlOptionsSlack;
  if (!bRoom) return TFALSE;
  m_fSensitivity += a_fStep;
  PlayCue(SOUND_FOCUS);
  m_oCameraSlider.GetSlider().SetValue(m_fSensitivity);
  if (a_pEvent) a_pEvent->StartRepeat(0.5f, 0.1f);
  return TTRUE;
}

TBOOL AControlOptionsState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  const TBOOL bSideways = a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right;
  if (a_eCommand == AInputCommand_Cancel)
  {
    PlayCue(SOUND_BACK);
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    // Marks the screen as cancelled for OnMenuClose, which runs later and has no other sign of it.
    m_iFocusedRow = -1;
    return TTRUE;
  }
  // With two states either direction flips the toggle. Sideways commands are caught before the
  // grid sees them.
  if (bSideways && m_iFocusedRow == ROW_INVERT)
  {
    PlayCue(SOUND_FOCUS);
    m_bInvertMouse = !m_bInvertMouse;
    m_aToggles[0].SetText(GetToggleText());
    if (a_pEvent) a_pEvent->StartRepeat(0.5f, 0.1f);
    return TTRUE;
  }
  if (bSideways && m_iFocusedRow == ROW_SENSITIVITY)
  {
    ChangeSensitivity(a_eCommand == AInputCommand_Left ? -SENSITIVITY_STEP : SENSITIVITY_STEP, a_pEvent);
    // Unlike the toggle, the slider row passes the command on to the base class, whether or not
    // the value moved.
    return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
  if (m_oMenuGrid.ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AControlOptionsState::AcceptCallback(void* a_pUserData, AGUI2MenuGridItem*)
{
  PlayCue(SOUND_ACTIVATE);
  // m_iFocusedRow keeps its row here, and that is what tells OnMenuClose to store the values.
  static_cast<AControlOptionsState*>(a_pUserData)->m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
}

void AControlOptionsState::GridFocusCallback(void* a_pUserData, AGUI2MenuGridItem* a_pOldItem, AGUI2MenuGridItem* a_pNewItem)
{
  static_cast<AControlOptionsState*>(a_pUserData)->OnMenuGridItemFocused(a_pOldItem, a_pNewItem);
}

void AControlOptionsState::FocusRowCallback(void* a_pUserData, TINT32 a_iRow)
{
  AControlOptionsState* pState = static_cast<AControlOptionsState*>(a_pUserData);
  // The mouse may be over an arrow, but the grid focus goes to the caption of that row, as it does
  // with the keyboard.
  pState->m_oMenuGrid.SetFocusedItem(a_iRow <= 0 ? &pState->m_aToggleLabels[0] : &pState->m_oSensitivityLabel);
  pState->m_iFocusedRow = a_iRow;
}

void AControlOptionsState::OnMenuGridItemFocused(AGUI2MenuGridItem*, AGUI2MenuGridItem* a_pNewItem)
{
  // When focus moves to nothing the last row is kept, so sideways commands still have a target.
  if (a_pNewItem) m_iFocusedRow = a_pNewItem->GetId();
}

void AControlOptionsState::OnMenuItemFocused(AGUI2MenuItem&, AGUI2MenuItem& a_rNewItem)
{
  m_iFocusedRow = a_rNewItem.GetId();
}

void AControlOptionsState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  PlayCue(SOUND_ACTIVATE);
  // The cast is unchecked: items that arrive here must be AGUI2Button objects.
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AControlOptionsState::UpdateLabelScale(AGUI2MenuGridTextItem& a_rLabel, TFLOAT a_fDeltaTime)
{
  // Focus is asked of the grid by address and not taken from m_iFocusedRow, so the enlarged
  // caption is the one the grid has focused.
  AOptionArrows::ScaleLabel(a_rLabel, m_oMenuGrid.GetFocusedItem() == &a_rLabel, ms_fFocusedLabelScale, ms_fLabelScale, a_fDeltaTime);
}

TBOOL AControlOptionsState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateLabelScale(m_aToggleLabels[0], a_fDeltaTime);
  UpdateLabelScale(m_oSensitivityLabel, a_fDeltaTime);
  m_oMenuGrid.Update(a_fDeltaTime);
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AControlOptionsState::OnMenuClose()
{
  if (m_iFocusedRow != -1)
  {
    if (AOptions* pOptions = AOptions::GetSingleton())
    {
      pOptions->SetMouseInverted(m_bInvertMouse);
      pOptions->SetSensitivity(m_fSensitivity);
      pOptions->ApplySettings();
    }
    // Set on each accepted close, even if neither value was altered or no AOptions exists.
    AOptionsState::ms_bSettingsChanged = TTRUE;
  }
  Remove();
}
