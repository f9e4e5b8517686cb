/*
 * Runs a scene as a game state laid over its owner. Insertion builds the message box and a hidden
 * prompt, activation shows the prompt and blanks the owner's HUD mask, and removal undoes all of
 * it. In between, the Quad command flips the land flag through SwitchLandMode, which also tells
 * the player's unit and restarts the land clock. OnUpdate advances that clock and removes the
 * state once it passes its limit. What insertion takes, such as the font and the prompt element,
 * is given back in OnRemoval.
 */
#include "MiniGame/FarmerTrain/AFarmerTrainMicroGame.h"

#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AInteractionHudElement.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Player/APlayerManager.h"
#include "Services/AStateStackService.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AFarmerTrainMicroGame, AGameState, 0, 1)

namespace {

constexpr TINT32 kTrainMessage = 920;
constexpr TINT32 kTrainPrompt = 921;

// Gives the mini-game's unit only if it really is an AUnitPlayer, as the cast would be invalid for
// another kind of unit. Callers have to expect TNULL.
AUnitPlayer* TrainPlayer()
{
  AUnit* pUnit = AMiniGamePlayerUnit::Get();
  return pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
}

}  // namespace

AFarmerTrainMicroGame::AFarmerTrainMicroGame()
    : m_uiModeFlags(0), m_fBlinkTime(0.0f), m_fSwitchGuard(0.0f), m_fLandTime(0.0f), m_fLandTimeNeeded(5.0f), m_wszPrompt{}, m_pPromptElement(TNULL), m_pFont(TNULL)
{
}

AFarmerTrainMicroGame::~AFarmerTrainMicroGame()
{
  // Covers a state destroyed without its removal; after OnRemoval the pointer is TNULL and this
  // does nothing.
  delete m_pPromptElement;
}

void AFarmerTrainMicroGame::OnInsertion()
{
  GetHUDParams().SetFlags(0x80);
  SetInputMapIfKnown("NormalPastrel");
  AUnit* pPlayer = AMiniGamePlayerUnit::Get();
  if (AInteractionComponent* pInteraction = pPlayer ? pPlayer->GetComponent<AInteractionComponent>() : TNULL) pInteraction->StopInteraction(TFALSE);
  // The unit's own prompt is switched off so that it doesn't compete with the scene's; OnRemoval
  // switches it on again.
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(pPlayer))
  {
    pControl->SetPromptEnabled(TFALSE);
    pControl->SetFixedPrompt(TNULL);
  }
  m_uiModeFlags = 0;
  m_wszPrompt[0] = 0;
  m_pPromptElement = new AInteractionHudElement;
  // Stays hidden until OnActivate decides from the land mode whether it shows.
  m_pPromptElement->SetHidden(TTRUE);
  // Behind the HUD's own prompt: the play state's prompt updates, which
  // take the first prompt element, leave this one alone.
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(m_pPromptElement, TFALSE, TTRUE, TFALSE);
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oMessageBox.Create(m_pFont, 600.0f);
  m_oMessageBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oMessageBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oMessageBox.SetText(ALocaleManager::FindString(kTrainMessage));
  m_oMessageBox.Show();
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(m_oMessageBox);
  m_fLandTime = 0.0f;
  m_fLandTimeNeeded = 5.0f;
  AGameState::OnInsertion();
}

// Fills or empties the prompt line along with its visibility, so no old text remains in a hidden
// element. Does nothing before insertion or after removal, when there is no element.
void AFarmerTrainMicroGame::ShowPrompt(TBOOL a_bShow)
{
  if (!m_pPromptElement) return;
  if (a_bShow) ALocale::FormatInputTags(m_wszPrompt, PROMPT_SIZE, kTrainPrompt);
  m_pPromptElement->SetLine(a_bShow ? m_wszPrompt : TNULL, 0, TNULL, 0, 0, 0xFFFFFFFF, -1.0f);
  m_pPromptElement->SetHidden(!a_bShow);
}

void AFarmerTrainMicroGame::OnActivate()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    pCameras->SetSplitscreenCameraHelper(1);
    if (ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(1, 0)) pHelper->SetTargetUnit(AMiniGamePlayerUnit::Get());
  }
  // OnDeactivate hides the prompt, so it is set again at each activation; coming back in land mode
  // leaves it hidden.
  ShowPrompt(!IsLandMode());
  MaskOwnerHud();
  AGameState::OnActivate();
}

// A child's mask adds to its owner's: the owner (the play state, which sets
// its own again at each activation) shows nothing while the scene runs.
void AFarmerTrainMicroGame::MaskOwnerHud()
{
  AGameState* pOwner = GetOwnerState();
  if (!pOwner) return;
  const TUINT32 uiOwnerMask = pOwner->GetHUDParams().GetFlags();
  // A zero mask on the same owner is the one set below by an earlier call, so it must not replace
  // the saved one. An owner at 0x80 is saved as 0x80 and set to 0; a second activation reads 0 and
  // keeps 0x80. If the owner has set its mask again, the new value is saved.
  if (uiOwnerMask != 0 || m_pMaskedOwner != pOwner) m_uiOwnerHudMask = uiOwnerMask;
  m_pMaskedOwner = pOwner;
  pOwner->GetHUDParams().SetFlags(0);
}

// The owner link is gone by the time of the removal: the owner kept aside
// gets its mask back.
void AFarmerTrainMicroGame::RestoreOwnerHud()
{
  if (m_pMaskedOwner) m_pMaskedOwner->GetHUDParams().SetFlags(m_uiOwnerHudMask);
  m_pMaskedOwner = TNULL;
}

void AFarmerTrainMicroGame::OnDeactivate()
{
  if (m_pPromptElement)
  {
    m_pPromptElement->SetLine(TNULL, 0, TNULL, 0, 0, 0xFFFFFFFF, -1.0f);
    m_pPromptElement->SetHidden(TTRUE);
  }
  AGameState::OnDeactivate();
}

TBOOL AFarmerTrainMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fBlinkTime += a_fDeltaTime;
  // Toggles the message about every half second, restarting from zero, so the time over the half
  // second is dropped.
  if (m_fBlinkTime > 0.5f)
  {
    m_oMessageBox.SetVisible(!m_oMessageBox.IsVisible());
    m_fBlinkTime = 0.0f;
  }
  if (IsLandMode()) m_fLandTime += a_fDeltaTime;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  AProjectileLauncher* pLauncher =
      pPlayer && pPlayer->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pPlayer)->GetActiveLauncher() : TNULL;
  if (pLauncher) pLauncher->Update(a_fDeltaTime);
  // Strictly above the limit, and only land mode adds to this clock, so the scene can't end by
  // itself before the first switch.
  if (m_fLandTime > m_fLandTimeNeeded)
  {
    TUtil::Log(TUtil::LogType_Info, "[train] the scene ends after %.1f s on land\n", m_fLandTimeNeeded);
    Remove();
  }
  return TTRUE;
}

// Flips the mode bit first; the unit's model and the guard value are then taken from the new mode.
void AFarmerTrainMicroGame::SwitchLandMode()
{
  if (IsLandMode())
  {
    ShowPrompt(TTRUE);
    m_uiModeFlags &= ~MODE_LAND;
  }
  else
  {
    ShowPrompt(TFALSE);
    m_uiModeFlags |= MODE_LAND;
  }
  if (AUnitPlayer* pPlayer = TrainPlayer()) pPlayer->SetLandMode(IsLandMode());
  // Every switch starts the count again, so only an unbroken stay in land mode ends the scene.
  m_fLandTime = 0.0f;
  m_fSwitchGuard = IsLandMode() ? 0.3f : 0.2f;
}

TBOOL AFarmerTrainMicroGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL AFarmerTrainMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  a_rbStop = TFALSE;
  switch (a_eCommand)
  {
    case AInputCommand_Quit:
      // Asks for the start menu and still hands the command to AGameState.
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU_PUSH));
      return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    case AInputCommand_RotateCamera:
      return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    case AInputCommand_Quad:
      if (m_fSwitchGuard > 0.0f) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
      SwitchLandMode();
      return TTRUE;
    // Answered here with no action and without reaching AGameState, in either mode.
    case AInputCommand_Move:
    case AInputCommand_Interact:
    case AInputCommand_Shoot:
    case AInputCommand_ShootAlt:
    case AInputCommand_Inventory:
      return TTRUE;
    default:
      // In land mode the remaining commands are held back from AGameState as well.
      return IsLandMode() ? TTRUE : AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

void AFarmerTrainMicroGame::OnRemoval()
{
  // The box was created with the font, so it leaves the GUI before the font is released.
  m_oMessageBox.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(AMiniGamePlayerUnit::Get())) pControl->SetPromptEnabled(TTRUE);
  m_wszPrompt[0] = 0;
  if (m_pPromptElement)
  {
    // Taken out of the HUD before the delete, or the HUD would be left with a dangling pointer.
    m_pPromptElement->RemoveFromHud();
    delete m_pPromptElement;
    m_pPromptElement = TNULL;
  }
  // The scene normally ends in land mode, so the unit has to be switched back here.
  if (AUnitPlayer* pPlayer = TrainPlayer()) pPlayer->SetLandMode(TFALSE);
  RestoreOwnerHud();
  AGameState::OnRemoval();
}
