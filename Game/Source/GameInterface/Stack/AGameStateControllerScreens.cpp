// The state stack's operations on particular screens: the pop-ups, rewards,
// saves and menus it pushes, the inventory screen, the conversation, the
// play state's tracker, HUD and result music, and the quest rule of the
// fade-in. The only file of the controller that includes screens.
#include "GameInterface/Stack/AGameStateController.h"

#include <cstring>

#include "Debug/ADebugMenuState.h"
#include "GUI/AFadeManager.h"
#include "GameInterface/Play/AAnimalConversationState.h"
#include "GameInterface/Party/ABarnRewardState.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Play/AInventoryState2.h"
#include "GameInterface/Play/AMapState.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Party/AReplayVariantSelectState.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "GameInterface/Play/ATerrainLoadingStallState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ATimeLeftHudElement.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/APlayerProgress.h"
#include "Quests/AQuestManager.h"
#include "Services/AMiniGameService.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

namespace {

// The entry of a collectible's name: its seventh character "2" to "9"; -1
// for other names.
TINT32 ScreensCollectibleEntry(const char* a_szItemName)
{
  // The length test comes first because index 6 is read next; a name of exactly seven characters
  // is the shortest that passes.
  if (!a_szItemName || std::strlen(a_szItemName) < 7) return -1;
  const char cEntry = a_szItemName[6];
  // "2" gives entry 0 and "9" gives entry 7; a "1" or a letter in that place gives -1.
  return cEntry >= '2' && cEntry <= '9' ? TINT32(cEntry - '2') : -1;
}

// Looks among the children of the one state given, not along the stack; a null state gives null.
// The lookup by class is what the cast below relies on.
AInventoryState2* ScreensInventoryChild(AGameState* a_pState)
{
  AGameState* pScreen = a_pState ? a_pState->FindChildState(&TGetClass(AInventoryState2)) : TNULL;
  return static_cast<AInventoryState2*>(pScreen);
}

}  // namespace

TBOOL AGameStateController::HasCollectibleTracker() const
{
  ASimState* pPlay = FindPlayState();
  return pPlay && pPlay->GetCollectibleTracker();
}

TBOOL AGameStateController::IsCollectibleFound(const char* a_szItemName) const
{
  ASimState* pPlay = FindPlayState();
  ASimState::CollectibleTracker* pTracker = pPlay ? pPlay->GetCollectibleTracker() : TNULL;
  const TINT32 iEntry = ScreensCollectibleEntry(a_szItemName);
  // The entry is checked against both ends of the array before it indexes it, so a name that gives
  // -1 answers false. A count of 1 or more means found.
  return pTracker && iEntry >= 0 && iEntry < ASimState::CollectibleTracker::NUM_ENTRIES && pTracker->m_aiCounts[iEntry] >= 1;
}

TBOOL AGameStateController::IsResultMusicBlocked() const
{
  ASimState* pPlay = FindPlayState();
  return pPlay && pPlay->IsResultMusicBlocked();
}

// The returned HUD is the handle for SetPlayTimeLeft and EndPlayTimeLeft. Without a play state or
// a time-left element nothing is changed and the result is null, which both of those accept.
ASimHudSet* AGameStateController::StartPlayTimeLeft(TFLOAT a_fTotal)
{
  ASimState* pPlay = FindPlayState();
  ASimHudSet* pHud = pPlay ? &pPlay->GetHud() : TNULL;
  ATimeLeftHudElement* pElement = pHud ? pHud->GetTimeLeftElement() : TNULL;
  if (!pElement) return TNULL;
  pHud->SetTimeLeftMode(TTRUE);
  // Total and remaining time start equal, so the count begins full.
  pElement->SetTotalTime(a_fTotal);
  pElement->SetTimeLeft(a_fTotal);
  return pHud;
}

void AGameStateController::SetPlayTimeLeft(ASimHudSet* a_pHud, TFLOAT a_fLeft)
{
  ATimeLeftHudElement* pElement = a_pHud ? a_pHud->GetTimeLeftElement() : TNULL;
  if (!pElement) return;
  pElement->SetTimeLeft(a_fLeft);
  // Only a value below zero ends the display: 0.0 is still shown with the mode on, while -0.1
  // turns the mode off and resets the timer.
  if (a_fLeft < 0.0f)
  {
    a_pHud->SetTimeLeftMode(TFALSE);
    pElement->GetTimer().Reset();
  }
}

// The mode is turned off even when the HUD has no time-left element; only the timer reset depends
// on the element.
void AGameStateController::EndPlayTimeLeft(ASimHudSet* a_pHud)
{
  if (!a_pHud) return;
  a_pHud->SetTimeLeftMode(TFALSE);
  if (ATimeLeftHudElement* pElement = a_pHud->GetTimeLeftElement()) pElement->GetTimer().Reset();
}

// Finds or makes an inventory screen, then adds the item to it. A screen on the current state
// wins; otherwise the host is a_pHost, then the play state, then the barn exploration state, and
// with none of these the current state itself. False means that no screen could be had and
// a_pPickupPosition was not written.
TBOOL AGameStateController::ShowInventoryItem(AUnitType* a_pType, AGameState* a_pHost, TBOOL a_bRefreshSelected, TVector2* a_pPickupPosition)
{
  AGameState* pCurrent = GetCurrentState();
  if (!pCurrent) return TFALSE;
  AInventoryState2* pScreen = ScreensInventoryChild(pCurrent);
  if (!pScreen)
  {
    AGameState* pHost = a_pHost;
    if (!pHost) pHost = FindStateOnStack("ASimState");
    if (!pHost) pHost = FindStateOnStack("ABarnExploreMinigameState");
    if (pHost)
    {
      // The host may lie below the current state and already have a screen, so it is searched
      // before a second one is made.
      pScreen = ScreensInventoryChild(pHost);
      if (!pScreen)
      {
        pScreen = new AInventoryState2;
        pHost->AddChildState(pScreen);
      }
    }
    else
    {
      AddChildStateByName(TPString8("AInventoryState2"));
      // Adding by name returns nothing, so the new child is looked up again; if none was made, the
      // null check below ends the call.
      pScreen = ScreensInventoryChild(GetCurrentState());
    }
  }
  if (!pScreen) return TFALSE;
  pScreen->AddItem(a_pType, TTRUE);
  if (a_bRefreshSelected) pScreen->RefreshSelectedItem();
  // Read after AddItem, so the screen already holds the item when it is asked for the position.
  if (a_pPickupPosition) pScreen->GetPickupScreenPosition(*a_pPickupPosition);
  return TTRUE;
}

// Looks at the current state only. Without a screen there, a_rOut keeps the caller's value and the
// result is false.
TBOOL AGameStateController::GetInventoryPickupPosition(TVector2& a_rOut) const
{
  AInventoryState2* pScreen = ScreensInventoryChild(GetCurrentState());
  if (pScreen) pScreen->GetPickupScreenPosition(a_rOut);
  return pScreen != TNULL;
}

void AGameStateController::OpenInventoryScreen()
{
  AGameState* pCurrent = GetCurrentState();
  if (!pCurrent) return;
  // An existing screen is reused. The second lookup covers both cases and skips the activation if
  // the screen could not be added.
  if (!ScreensInventoryChild(pCurrent)) AddChildStateByName(TPString8("AInventoryState2"));
  if (AInventoryState2* pScreen = ScreensInventoryChild(pCurrent)) pScreen->Activate();
}

void AGameStateController::PushConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence)
{
  if (GetCurrentState()) PushState(new AAnimalConversationState(a_pAnimal, a_pSequence));
}

// The kind goes first in both constructors, so the arguments swap places for a gift: (2, "", 50)
// builds ABarnRewardState(2, 50), but (7, "X", 1) builds ABarnRewardState(1, "X", 7). A null item
// counts as an empty one.
AGameState* AGameStateController::PushBarnRewardState(TINT32 a_iReward, const char* a_szItem, TINT32 a_iFlag)
{
  // The money reward comes as (kind 2, no item, amount); a gift as (picture,
  // item, kind).
  ABarnRewardState* pState = a_szItem && a_szItem[0] ? new ABarnRewardState(a_iFlag, TPString8(a_szItem), a_iReward)
                                                     : new ABarnRewardState(a_iReward, a_iFlag);
  // Ownership passes to the stack here, so afterwards the pointer is compared before it is handed
  // out. The result is also null when the insertion removed the state or pushed another one over
  // it.
  PushState(pState);
  // A full stack lets it die at once.
  return GetCurrentState() == pState ? pState : TNULL;
}

void AGameStateController::PushReplayVariantSelect(AReplayableGame* a_pGame)
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  if (!a_pGame || !pMiniGames) return;
  pMiniGames->FindReplayMiniGame(a_pGame);
  PushState(new AReplayVariantSelectState(a_pGame));
}

TGenericEmitter* AGameStateController::PushMessagePopup(TINT32 a_iTitleString, TINT32 a_iTextString)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  // A missing locale or string ends up as empty text in the constructor call, so the pop-up is
  // never given a null string.
  const TWCHAR* wszTitle = pLocale ? pLocale->GetString(a_iTitleString) : TNULL;
  const TWCHAR* wszText = pLocale ? pLocale->GetString(a_iTextString) : TNULL;
  AMessagePopupState* pPopup = new AMessagePopupState(wszTitle ? wszTitle : u"", wszText ? wszText : u"", TPString8(), TFALSE, AInputCommand_OK,
                                                      AInputCommand(0), AInputCommand(0), AInputCommand(0), 0, 60.0f, 0);
  SetGamePaused(TTRUE);
  PushState(pPopup);
  // A full stack lets it die at once.
  return GetCurrentState() == pPopup ? &pPopup->GetEmitter() : TNULL;
}

void AGameStateController::FinishGameState()
{
  // Keeps states that die during these steps from being freed before the outermost controller call
  // ends.
  SafePoint oSafePoint(this);
  HideHUD(kHUDUpdateTime);
  UpdateScreenOverlay();
  if (AHackedQuickSave* pQuickSave = AHackedQuickSave::GetSingleton())
  {
    pQuickSave->SaveDayState();
    pQuickSave->SaveProfileState();
  }
  // Done even when there is no quick save and the two saves above were skipped.
  AGameLoader::SetTransitionToMainGame(TFALSE);
}

void AGameStateController::SaveCurrentGameState(TBOOL, TBOOL a_bForce, TBOOL a_bSettingsOnly)
{
  SafePoint oSafePoint(this);
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // A forced or settings-only save goes straight to the save state, as does any save with no
  // assigned quests. With two quests assigned and both flags false, the sleep-cycle screen is
  // pushed in notice mode instead, and no save is started here.
  if (a_bSettingsOnly || a_bForce || !pQuests || pQuests->GetNumAssignedQuests() == 0)
  {
    SaveLoadSKU* pSave = new SaveLoadSKU(APlayerProgress::GetSingleton(), TFALSE, TNULL);
    // The save is set up before the push, because PushState inserts and may activate the state
    // within the call.
    pSave->StartSave(a_bForce, a_bSettingsOnly, TTRUE);
    PushState(pSave);
    return;
  }
  ASleepCycleChooseState* pChoose = new ASleepCycleChooseState;
  pChoose->SetNoticeMode(TTRUE);
  PushState(pChoose);
}

void AGameStateController::StartMenuIfPossible()
{
  SafePoint oSafePoint(this);
  AFadeManager* pFades = AFadeManager::GetSingleton();
  if (pFades && pFades->HasActiveFades(TFALSE)) return;
  // The fade manager and the controller run separate fades, so both are checked. A flag word of
  // 0x0002 or 0x0004 blocks the menu; 0x0001 alone does not.
  if (m_uiFlags & (FLAGS_FADE_OUT | FLAGS_FADE_IN)) return;
  PushState(new AStartMenuState);
}

ASimState* AGameStateController::FindPlayState() const
{
  AGameState* pState = FindGameStateOnStack(TPString8("ASimState"));
  // The lookup goes by class name, so the class itself is checked before the cast.
  return pState && pState->GetClass()->IsA(&TGetClass(ASimState)) ? static_cast<ASimState*>(pState) : TNULL;
}

void AGameStateController::SetPlayTargetArrowsEnabled(TBOOL a_bEnabled)
{
  if (ASimState* pPlay = FindPlayState()) pPlay->GetTargetArrows().SetEnabled(a_bEnabled);
}

TBOOL AGameStateController::GetPlayMilkweedSpot(const AInteriorArea* a_pArea, TVector4& a_rOut) const
{
  ASimState* pPlay = FindPlayState();
  // The tracker is tested first; without a play state or tracker, a_rOut is not touched.
  return pPlay && pPlay->GetCollectibleTracker() && ALadderBeansGame::GetAreaMilkweedPosition(a_pArea, a_rOut);
}

// Works on the state it is given, wherever that is on the stack; null or a state of another class
// is ignored.
void AGameStateController::UpdatePlayWorld(AGameState* a_pPlay, TFLOAT a_fDeltaTime)
{
  if (!a_pPlay || !a_pPlay->IsA(&TGetClass(ASimState))) return;
  static_cast<ASimState*>(a_pPlay)->UpdateSimObjects(a_fDeltaTime);
  // The inventory screen is stepped after the world's objects, with the same time step.
  if (AInventoryState2* pScreen = ScreensInventoryChild(a_pPlay)) pScreen->OnUpdate(a_fDeltaTime);
}

void AGameStateController::MarkCollectibleFound(const char* a_szItemName)
{
  AGameState* pState = FindStateOnStack("ASimState");
  ASimState::CollectibleTracker* pTracker = pState && pState->IsA(&TGetClass(ASimState)) ? static_cast<ASimState*>(pState)->GetCollectibleTracker() : TNULL;
  if (!pTracker || !a_szItemName || std::strlen(a_szItemName) < 7) return;
  const char cEntry = a_szItemName[6];
  if (cEntry < '2' || cEntry > '9') return;
  TINT32& rCount = pTracker->m_aiCounts[cEntry - '2'];
  // Raises the count to at least 1 and never lowers it: 0 becomes 1, 3 stays 3. This is the value
  // IsCollectibleFound tests.
  if (rCount < 1) rCount = 1;
}

TBOOL AGameStateController::HandleDebugMenuInput(const TInputInterface::InputEvent* a_pEvent)
{
  return ADebugMenuState::HandleInput(GetCurrentState(), a_pEvent);
}

void AGameStateController::OnFadeInDone(AGameState* a_pCurrent)
{
  // The save at the end of the last act keeps the play state below it
  // uncovered.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // a_pCurrent is used without a null check once act and tier match, so the caller must pass a
  // live state.
  if (pQuests && pQuests->GetAct() == 3 && pQuests->GetTier() == 16 && a_pCurrent->IsA(&TGetClass(SaveLoadSKU)))
    if (AGameState* pSim = FindGameStateOnStack(TPString8("ASimState"))) pSim->SetOverlay(AGameState::OVERLAY_NONE);
}

// Turns a request into one call and writes any result back into the same request, so the caller
// reads it there afterwards. Kinds without a result leave the request's fields as they were, and
// an unlisted kind does nothing.
void AGameStateController::Request(AScreenRequest& a_rRequest)
{
  AScreenRequest& r = a_rRequest;
  switch (r.eKind)
  {
  case AScreenRequest::KIND_BARN_REWARD: r.pState = PushBarnRewardState(r.iValue, r.szName, r.iFlag); break;
  // For this kind iValue is the title's string number and iFlag the text's.
  case AScreenRequest::KIND_MESSAGE_POPUP: r.pEmitter = PushMessagePopup(r.iValue, r.iFlag); break;
  case AScreenRequest::KIND_CONVERSATION: PushConversationState(r.pUnit, r.pSequence); break;
  case AScreenRequest::KIND_INVENTORY_ITEM:
  {
    // Only x and y pass through the copy; the other parts of vPosition are kept. If no screen is
    // found, the same x and y are written back.
    TVector2 vPickup(r.vPosition.x, r.vPosition.y);
    r.bResult = ShowInventoryItem(r.pUnitType, r.pState, r.bFlag, &vPickup);
    r.vPosition.x = vPickup.x;
    r.vPosition.y = vPickup.y;
    break;
  }
  case AScreenRequest::KIND_INVENTORY_PICKUP_POSITION:
  {
    TVector2 vPickup(r.vPosition.x, r.vPosition.y);
    r.bResult = GetInventoryPickupPosition(vPickup);
    r.vPosition.x = vPickup.x;
    r.vPosition.y = vPickup.y;
    break;
  }
  case AScreenRequest::KIND_INVENTORY_OPEN: OpenInventoryScreen(); break;
  // The caller must keep pHud in the request for the later set and end kinds, which act on that
  // HUD.
  case AScreenRequest::KIND_TIME_LEFT_START: r.pHud = StartPlayTimeLeft(r.fValue); break;
  case AScreenRequest::KIND_TIME_LEFT_SET: SetPlayTimeLeft(r.pHud, r.fValue); break;
  case AScreenRequest::KIND_TIME_LEFT_END: EndPlayTimeLeft(r.pHud); break;
  case AScreenRequest::KIND_COLLECTIBLE_FOUND: MarkCollectibleFound(r.szName); break;
  case AScreenRequest::KIND_COLLECTIBLE_TRACKED: r.bResult = HasCollectibleTracker(); break;
  case AScreenRequest::KIND_COLLECTIBLE_KNOWN: r.bResult = IsCollectibleFound(r.szName); break;
  case AScreenRequest::KIND_RESULT_MUSIC_BLOCKED: r.bResult = IsResultMusicBlocked(); break;
  case AScreenRequest::KIND_TARGET_ARROWS: SetPlayTargetArrowsEnabled(r.bFlag); break;
  case AScreenRequest::KIND_MILKWEED_SPOT: r.bResult = GetPlayMilkweedSpot(r.pArea, r.vPosition); break;
  case AScreenRequest::KIND_PLAY_WORLD_UPDATE: UpdatePlayWorld(r.pState, r.fValue); break;
  case AScreenRequest::KIND_REPLAY_VARIANT_SELECT: PushReplayVariantSelect(r.pGame); break;
  case AScreenRequest::KIND_MINI_GAME_START: RequestMiniGameStart(r.szName, r.iValue); break;
  case AScreenRequest::KIND_START_MENU: StartMenuIfPossible(); break;
  // Pushes the menu without the fade checks that StartMenuIfPossible makes for the kind above.
  case AScreenRequest::KIND_START_MENU_PUSH: PushState(new AStartMenuState); break;
  case AScreenRequest::KIND_MAP: PushState(new AMapState); break;
  case AScreenRequest::KIND_TERRAIN_STALL: PushState(new ATerrainLoadingStallState); break;
  case AScreenRequest::KIND_SCENE_TERRAIN: SetSceneTerrain(r.iValue); break;
  case AScreenRequest::KIND_SCENE_SPAWN_PLAYER: SpawnSimPlayer(); break;
  case AScreenRequest::KIND_SCENE_LEAVE: LeaveMiniGame(r.bFlag); break;
  // Here szName is an output, unlike in the kinds that read it as an item or mini-game name.
  case AScreenRequest::KIND_SCENE_PREVIOUS: r.szName = GetPrevGameStateName(); break;
  case AScreenRequest::KIND_BLACK_OVERLAY_LEVEL: SetBlackOverlayLevel(r.fValue); break;
  case AScreenRequest::KIND_CURRENT_OVERLAY:
    // The size test keeps an empty stack from being asked for its top state. Only the current
    // state's overlay changes.
    if (m_oStates.Size() > 0) GetCurrentState()->SetOverlay(r.bFlag ? AGameState::OVERLAY_BLACK : AGameState::OVERLAY_NONE);
    break;
  }
}
