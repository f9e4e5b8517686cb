/*
 * Fills the base menu with tilted buttons on insertion and takes them out again on removal. Input
 * passes to the base only while no fade runs, and an activated button comes back through
 * OnMenuItemActivated, which stores its id. The static flag follows insertion and removal, while
 * IsCurrent asks the controller about the top state.
 */
#include "GameInterface/AFrontEndMainMenuState2.h"

#include "GUI/AFadeManager.h"
#include "GameInterface/AGameStateController.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndMainMenuState2, APstlMenuState, 0, 1)

TBOOL AFrontEndMainMenuState2::ms_bIsInserted = TFALSE;
// Both tables are indexed by button, and the index is also the button's id: button 0 gets text 292
// and a tilt of 2 degrees.
const TINT32 AFrontEndMainMenuState2::FRONTENDBUTTON_TEXTS[NUM_BUTTONS] = {292, 293, 294, 296, 298, 333};
const TFLOAT AFrontEndMainMenuState2::ms_afButtonTilts[NUM_BUTTONS] = {2.0f, -3.0f, 2.0f, -2.0f, 2.0f, -1.0f};

void AFrontEndMainMenuState2::OnInsertion()
{
  ms_bIsInserted = TTRUE;
  // Without a GUI only the base's insertion runs, yet the flag above stays set.
  if (!HasGUI())
  {
    APstlMenuState::OnInsertion();
    return;
  }
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) AddMenuButton(m_aButtons[i], FRONTENDBUTTON_TEXTS[i], i, ms_afButtonTilts[i]);
  m_oMenu.SetFocusAt(m_aButtons[0]);
  // The tilted buttons grow and shrink instead of pulsing.
  m_bPulseFocusedItem = TFALSE;
  for (AGUI2Button& rButton : m_aButtons) rButton.SetScaleOnFocus(TFALSE);
  m_oRectangle1.Hide();
  APstlMenuState::OnInsertion();
  // The cues are set after the base's insertion, so they win over any it chose.
  m_oMenu.SetFocusSound(SOUND_FOCUS);
  m_oMenu.SetActivateSound(SOUND_ACTIVATE);
  m_oMenu.SetBackSound(AGUI2Menu::SOUND_BACK);
  m_oMenu.SetNegativeSound(AGUI2Menu::SOUND_NEGATIVE);
  // The buttons carry their own panels.
  m_oDialog.SetTranslation(0.0f, 50.0f);
  m_oMenu.SetTranslation(0.0f, 50.0f);
  m_oDialog.Hide();
}

void AFrontEndMainMenuState2::OnRemoval()
{
  ms_bIsInserted = TFALSE;
  // The buttons are members of this state, so they are detached and not deleted.
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  m_oMenu.RemoveAllItems();
  APstlMenuState::OnRemoval();
}

namespace AFrontEndMainMenuDetail {

TBOOL IsFading()
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  // No fade manager counts as no fade.
  return pFades && pFades->HasActiveFades(TTRUE);
}

}  // namespace AFrontEndMainMenuDetail

TBOOL AFrontEndMainMenuState2::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (AFrontEndMainMenuDetail::IsFading()) return TFALSE;
  return APstlMenuState::ProcessInput(a_pEvent);
}

TBOOL AFrontEndMainMenuState2::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (AFrontEndMainMenuDetail::IsFading()) return TFALSE;
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL AFrontEndMainMenuState2::OnUpdate(TFLOAT a_fDeltaTime)
{
  // This runs during fades too; only input is held back.
  UpdateMenuButtons(a_fDeltaTime);
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AFrontEndMainMenuState2::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  // A null item keeps the previous choice.
  if (a_pItem) m_iSelectedButton = a_pItem->GetId();
}

TBOOL AFrontEndMainMenuState2::IsCurrent()
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  return pController && pController->IsCurrentState(&TGetClass(AFrontEndMainMenuState2));
}
