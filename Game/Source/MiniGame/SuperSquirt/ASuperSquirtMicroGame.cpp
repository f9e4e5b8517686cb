/*
 * Drives the squirt scene as a small state machine layered over the player's normal controls.
 * Insertion and activation both pass through Begin, which finds the player and the nearest spot
 * and chooses the first state; OnUpdate then steps UpdateState until STATE_PLAYING. From there, if
 * the player has the sunglasses, each update runs the launcher, looks for a new high-score rank
 * and refreshes the aim. m_iSpot ties the distance tracking, the record panel and the payout to
 * the same score table. Movement, interaction, the launcher and the main HUD are changed on the
 * way in and put back in OnRemoval.
 */
#include "MiniGame/SuperSquirt/ASuperSquirtMicroGame.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocale.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "GUI/AGUI2TargetArrow.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Crt.h"

using namespace Vorlen;

TDEFINE_CLASS(ASuperSquirtMicroGame, AGameState, 0, 1)

namespace {

constexpr TINT32 kSquirtInstruction = 180;
constexpr TINT32 kSquirtNoSunglasses = 181;

// Gives null for a null launcher and for one of another kind, so callers can skip the aiming steps
// with one test.
AAimedSquirtProjectileLauncher* SquirtAimed(AProjectileLauncher* a_pLauncher)
{
  return a_pLauncher && a_pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher)) ? static_cast<AAimedSquirtProjectileLauncher*>(a_pLauncher) : TNULL;
}

AInventoryComponent* SquirtHand(AUnit* a_pPlayer)
{
  AInventoryGroupComponent* pInventory = a_pPlayer ? a_pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  return pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
}

APlayerSimProfile* SquirtMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

namespace ASuperSquirtRules {

// Turns a 1-based locator number into a 0-based spot: 1 gives 0 and 12 gives 11. Everything
// outside 1 to 12 gives spot 0, which covers -1 for no locator as well as locators 13 and 14.
TINT32 SpotOfLocator(TINT32 a_iNumber)
{
  return a_iNumber >= 1 && a_iNumber <= NUM_SPOTS ? a_iNumber - 1 : 0;
}

void FormatRecord(TWCHAR* a_wszOut, TINT32 a_iSize, TINT32 a_iLanguage, TFLOAT a_fScore, const TWCHAR* a_wszUnit)
{
  const TWCHAR* wszUnit = a_wszUnit ? a_wszUnit : u"";
  if (a_iLanguage == 4 || a_iLanguage == 5)
  {
    const TFLOAT fWhole = std::floor(a_fScore);
    _snwprintf(a_wszOut, size_t(a_iSize), u" %d,%02d %s", TINT32(fWhole), TINT32(std::floor((a_fScore - fWhole) * 100.0f)), wszUnit);
  }
  else
    _snwprintf(a_wszOut, size_t(a_iSize), u" %.2f %s", double(a_fScore), wszUnit);
  // _snwprintf writes no terminator when the text fills the buffer, so the last element is set by
  // hand. The size must therefore be at least 1.
  a_wszOut[a_iSize - 1] = 0;
}

// A lower rank is better. Going from 3 to 1 pays, staying at 1 does not, and -1 as the previous
// rank means there was none, so it pays.
TBOOL PaysReward(TINT32 a_iRank, TINT32 a_iPreviousRank)
{
  return a_iPreviousRank == -1 || a_iPreviousRank > a_iRank;
}

}  // namespace ASuperSquirtRules

ASuperSquirtMicroGame::ASuperSquirtMicroGame()
    : m_pPlayer(TNULL), m_wszMessage{}, m_wszRecordText{}, m_pMainHud(TNULL), m_iSpot(0), m_eState(STATE_WAIT_HAND), m_bHasSunglasses(TFALSE),
      m_bPlayStateHudHidden(TFALSE), m_pFont(TNULL)
{
  SetInputMapIfKnown("NormalPastrel");
}

ASuperSquirtMicroGame::~ASuperSquirtMicroGame() = default;

TBOOL ASuperSquirtMicroGame::GetPlayerPosition(TVector4& a_rOut) const
{
  return AMiniGamePlayerUnit::PositionOf(AMiniGamePlayerUnit::Get(), a_rOut);
}

TBOOL ASuperSquirtMicroGame::IsWearingSunglasses() const
{
  APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(AMiniGamePlayerUnit::Get());
  return pControl && pControl->IsWearingSunglasses();
}

// Measures the distance from the player to each locator that exists in the terrain, skips the
// missing ones and keeps the closest. Without a terrain, a player or a locator in range the answer
// is spot 0.
TINT32 ASuperSquirtMicroGame::FindNearestSpot() const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 vPlayer;
  if (!pTerrain || !GetPlayerPosition(vPlayer)) return 0;
  TFLOAT fBest = 99999.99f;
  TINT32 iBest = -1;
  for (TINT32 i = 1; i <= ASuperSquirtRules::NUM_LOCATORS; i++)
  {
    char szName[32];
    snprintf(szName, sizeof(szName), "highsquirt_%02d", i);
    TVector4 vPosition, vDirection;
    if (!pTerrain->GetLocatorPosAndDir(szName, vPosition, vDirection)) continue;
    // Both points are rebuilt with w set to 1, so that differing fourth components cannot add to
    // the distance.
    const TFLOAT fDistance = TVector4::Distance(TVector4(vPosition.x, vPosition.y, vPosition.z, 1.0f), TVector4(vPlayer.x, vPlayer.y, vPlayer.z, 1.0f));
    if (fDistance < fBest)
    {
      fBest = fDistance;
      iBest = i;
    }
  }
  return ASuperSquirtRules::SpotOfLocator(iBest);
}

// Does nothing when the player is null or has no active launcher. The launcher is read again after
// SetActiveLauncher, so the aiming calls go to whichever one is active by then.
void ASuperSquirtMicroGame::ArmLauncher(TBOOL a_bArm)
{
  AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
  if (!pLauncher) return;
  m_pPlayer->SetActiveLauncher(pLauncher, a_bArm);
  if (AAimedSquirtProjectileLauncher* pAimed = SquirtAimed(m_pPlayer->GetActiveLauncher()))
  {
    pAimed->SetAiming(a_bArm);
    pAimed->SetAimCommandEnabled(a_bArm);
  }
}

// Runs on insertion and on every activation, so it must be repeatable: each time the player, the
// spot and the state are worked out afresh.
void ASuperSquirtMicroGame::Begin()
{
  AUnit* pUnit = AMiniGamePlayerUnit::Get();
  // m_pPlayer is set only for a unit that really is an AUnitPlayer; the movement lock below uses
  // pUnit and works for other units too.
  m_pPlayer = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  ArmLauncher(TTRUE);
  m_iSpot = FindNearestSpot();
  if (AManualPlayerControlComponent* pManual = pUnit ? pUnit->GetComponent<AManualPlayerControlComponent>() : TNULL) pManual->SetMovementEnabled(TFALSE);
  m_bHasSunglasses = IsWearingSunglasses();
  // A player who already wears the sunglasses skips the steps of emptying the hand and taking them
  // out.
  m_eState = m_bHasSunglasses ? STATE_ARMING : STATE_WAIT_HAND;
  // Tracking needs the spot, so it starts after FindNearestSpot.
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->StartDistanceTracking(m_iSpot);
  GetHUDParams().SetFlags(0x68080D90);
}

void ASuperSquirtMicroGame::SetMessage(TINT32 a_iString)
{
  ALocale::FormatInputTags(m_wszMessage, ASuperSquirtRules::TEXT_SIZE, a_iString);
  m_oMessageText.SetText(m_wszMessage);
}

void ASuperSquirtMicroGame::OnInsertion()
{
  AGameState::OnInsertion();
  Begin();
  AHudManager* pHud = AHudManager::GetSingleton();
  m_pMainHud = pHud ? static_cast<ASimPlayerMainHudElement*>(pHud->FindElement(&TGetClass(ASimPlayerMainHudElement))) : TNULL;
  if (m_pMainHud)
  {
    // The HUD's state is remembered before it is hidden, so that OnRemoval does not show a HUD
    // that was hidden beforehand.
    m_bPlayStateHudHidden = m_pMainHud->IsHidden();
    m_pMainHud->SetHidden(TTRUE);
  }
  ALocale::FormatInputTags(m_wszMessage, ASuperSquirtRules::TEXT_SIZE, kSquirtInstruction);
  // BuildRecordPanel makes the same check, so the font is looked up once and released once in
  // OnRemoval.
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("rekord18");
  // The box is as wide as the message, which is why the text is formatted first. Without a font
  // the width is 10.
  m_oMessageText.Create(m_pFont, m_pFont ? m_pFont->GetTextWidth(m_wszMessage, 1.0f) : 10.0f);
  m_oMessageText.SetText(m_wszMessage);
  m_oMessageText.SetShadow(TTRUE, 0xA0000000);
  m_oMessageText.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot) pRoot->AddChildTail(m_oMessageText);
  BuildRecordPanel();
  if (pRoot) pRoot->AddChildHead(m_oPanelFrame);
}

// OnDeactivate stops the distance tracking, and the call to Begin here starts it again.
void ASuperSquirtMicroGame::OnActivate()
{
  Begin();
  m_oPanelFrame.Show();
  m_oMessageText.Show();
  AGameState::OnActivate();
}

void ASuperSquirtMicroGame::OnDeactivate()
{
  m_oPanelFrame.Hide();
  m_oMessageText.Hide();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->StopDistanceTracking();
  AGameState::OnDeactivate();
}

void ASuperSquirtMicroGame::OnRemoval()
{
  TUtil::Log(TUtil::LogType_Info, "[squirt] the scene ends at spot %d\n", m_iSpot);
  // The player is fetched again instead of relying on the pointer from Begin, so that the launcher
  // and controls of the current unit are released.
  AUnit* pUnit = AMiniGamePlayerUnit::Get();
  m_pPlayer = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  ArmLauncher(TFALSE);
  if (AInteractionComponent* pInteraction = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL) pInteraction->SetInteractionDisabled(TFALSE);
  if (AManualPlayerControlComponent* pManual = pUnit ? pUnit->GetComponent<AManualPlayerControlComponent>() : TNULL) pManual->SetMovementEnabled(TTRUE);
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->StopDistanceTracking();
  // These elements are members of this object, so they have to leave the GUI tree before it is
  // destroyed.
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oMessageText), static_cast<T2GUIElement*>(&m_oHolderText),
                                 static_cast<T2GUIElement*>(&m_oRecordText), static_cast<T2GUIElement*>(&m_oPortrait),
                                 static_cast<T2GUIElement*>(&m_oPanelFrame), static_cast<T2GUIElement*>(&m_oPanel)})
    pElement->RemoveSelf();
  if (m_pMainHud) m_pMainHud->SetHidden(m_bPlayStateHudHidden);
  m_pMainHud = TNULL;
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
  AGameState::OnRemoval();
}

// Until STATE_PLAYING every command is swallowed, so the preparation cannot be interrupted from
// here. After that, Interact leaves the scene only for a player without sunglasses, while
// Inventory leaves it in either case.
TBOOL ASuperSquirtMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eState != STATE_PLAYING) return TTRUE;
  switch (a_eCommand)
  {
    case AInputCommand_Quit:
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
      return TTRUE;
    case AInputCommand_Interact:
      if (!m_bHasSunglasses) Remove();
      return TTRUE;
    case AInputCommand_Inventory:
      Remove();
      return TTRUE;
    case AInputCommand_Switch:
      return TTRUE;
    default:
      return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

// Takes at most one step per update. The full path is WAIT_HAND, FIND_SUNGLASSES, WAIT_WORN,
// ARMING, PLAYING; without sunglasses it goes from FIND_SUNGLASSES straight to PLAYING, and Begin
// may enter at ARMING.
void ASuperSquirtMicroGame::UpdateState()
{
  AUnit* pUnit = AMiniGamePlayerUnit::Get();
  switch (m_eState)
  {
    case STATE_WAIT_HAND:
    {
      if (AInventoryGroupComponent::CanPlayerUseHandItem()) break;
      // A player without an inventory or a "Hand" group holds nothing.
      AInventoryComponent* pHand = SquirtHand(pUnit);
      if (!pHand || pHand->GetItemCount() == 0) m_eState = STATE_FIND_SUNGLASSES;
      break;
    }
    case STATE_FIND_SUNGLASSES:
    {
      AInventoryGroupComponent* pInventory = pUnit ? pUnit->GetComponent<AInventoryGroupComponent>() : TNULL;
      AInventoryItem* pItem = pInventory ? pInventory->FindItemByTypeName(TPString8("sunglasses")) : TNULL;
      m_bHasSunglasses = pItem != TNULL;
      // Taking the item out does not mean it is worn yet, so STATE_WAIT_WORN polls until the
      // player has it on.
      if (pItem) AInventoryGroupComponent::ShowAndTakeOutItem(pItem, this);
      SetMessage(pItem ? kSquirtInstruction : kSquirtNoSunglasses);
      m_eState = pItem ? STATE_WAIT_WORN : STATE_PLAYING;
      break;
    }
    case STATE_WAIT_WORN:
      if (IsWearingSunglasses()) m_eState = STATE_ARMING;
      break;
    case STATE_ARMING:
      ArmLauncher(TTRUE);
      // Interaction is switched off only at this step; OnRemoval switches it on again.
      if (AInteractionComponent* pInteraction = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL) pInteraction->SetInteractionDisabled(TTRUE);
      SetMessage(kSquirtInstruction);
      m_eState = STATE_PLAYING;
      break;
    default:
      break;
  }
}

TBOOL ASuperSquirtMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateState();
  // A player without sunglasses also reaches STATE_PLAYING, but only to read the message and
  // leave, so the launcher, the rank and the aim are not updated.
  if (m_eState != STATE_PLAYING || !m_bHasSunglasses) return TTRUE;
  if (AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL) pLauncher->Update(a_fDeltaTime);
  UpdateRank();
  UpdateAim();
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Polled on every update; a negative rank means there is no new result. The panel is rebuilt
// first, so it shows the new holder even when the rank earns nothing.
void ASuperSquirtMicroGame::UpdateRank()
{
  const TINT32 iRank = AHighScoreManager::PopLastRank();
  APlayerSimProfile* pProfile = SquirtMainProfile();
  if (iRank < 0 || !pProfile) return;
  BuildRecordPanel();
  const TINT32 iPrevious = AHighScoreManager::PopLastPreviousRank();
  const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(m_iSpot);
  // The row check keeps iRank inside m_afScores. The payout is the score cut to a whole number:
  // 34.7 at rank 2, after rank 5 before, pays 34 pickups, and after rank 1 before it pays none.
  const TBOOL bPays = pRecord && iRank < AHighScoreRecord::NUM_ROWS && ASuperSquirtRules::PaysReward(iRank, iPrevious);
  const TINT32 iPickups = bPays ? TINT32(pRecord->m_afScores[iRank]) : 0;
  if (bPays) pProfile->AddPickups(iPickups);
  TUtil::Log(TUtil::LogType_Info, "[squirt] spot %d: a new place %d (before %d), %d pickups paid\n", m_iSpot, iRank, iPrevious, iPickups);
}

void ASuperSquirtMicroGame::UpdateAim()
{
  AAimedSquirtProjectileLauncher* pAimed = SquirtAimed(m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL);
  if (!pAimed) return;
  // The target is cleared on each update before the screen position is worked out, so the aim does
  // not stay tied to an earlier target.
  pAimed->SetTarget(TNULL);
  pAimed->UpdateTargetScreenPosition();
  if (AGUI2TargetArrow* pArrow = pAimed->GetTargetArrow())
  {
    pArrow->SetMode(4);
    pArrow->Update(0.0f);
  }
}
