// The particular screens the world asks the state stack for: the inventory
// screen, the conversation, the play state's collectible tracker and result
// music.
#include "GameInterface/AGameStateController.h"

#include <cstring>

#include "GameInterface/AAnimalConversationState.h"
#include "GameInterface/AInventoryState2.h"
#include "GameInterface/ASimState.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ATimeLeftHudElement.h"

using namespace Vorlen;

namespace {

// The entry of a collectible's name: its seventh character "2" to "9"; -1
// for other names.
TINT32 ScreensCollectibleEntry(const char* a_szItemName)
{
  // The length check keeps index 6 inside the string. A seventh character of "2" gives entry 0 and
  // "9" gives entry 7.
  if (!a_szItemName || std::strlen(a_szItemName) < 7) return -1;
  const char cEntry = a_szItemName[6];
  return cEntry >= '2' && cEntry <= '9' ? TINT32(cEntry - '2') : -1;
}

AInventoryState2* ScreensInventoryChild(AGameState* a_pState)
{
  // Searching by class is what makes the static cast below valid; a null result passes through it
  // unchanged.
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
  // The range check rejects both the -1 of other names and an entry beyond the tracker's array. A
  // name with "4" in seventh place reads m_aiCounts[2], and a count of 1 is enough.
  return pTracker && iEntry >= 0 && iEntry < ASimState::CollectibleTracker::NUM_ENTRIES && pTracker->m_aiCounts[iEntry] >= 1;
}

TBOOL AGameStateController::IsResultMusicBlocked() const
{
  ASimState* pPlay = FindPlayState();
  // Without a play state nothing blocks the music.
  return pPlay && pPlay->IsResultMusicBlocked();
}

ASimHudSet* AGameStateController::StartPlayTimeLeft(TFLOAT a_fTotal)
{
  ASimState* pPlay = FindPlayState();
  ASimHudSet* pHud = pPlay ? &pPlay->GetHud() : TNULL;
  ATimeLeftHudElement* pElement = pHud ? pHud->GetTimeLeftElement() : TNULL;
  // Null tells the caller that no countdown began. Otherwise the returned HUD is what
  // SetPlayTimeLeft and EndPlayTimeLeft take; both ignore a null one.
  if (!pElement) return TNULL;
  pHud->SetTimeLeftMode(TTRUE);
  pElement->SetTotalTime(a_fTotal);
  // Total and remaining time start equal: 60 gives 60 left of 60.
  pElement->SetTimeLeft(a_fTotal);
  return pHud;
}

void AGameStateController::SetPlayTimeLeft(ASimHudSet* a_pHud, TFLOAT a_fLeft)
{
  ATimeLeftHudElement* pElement = a_pHud ? a_pHud->GetTimeLeftElement() : TNULL;
  if (!pElement) return;
  pElement->SetTimeLeft(a_fLeft);
  // Exactly 0 still leaves the display on; only a value below it, such as -0.1, switches the mode
  // off and resets the timer.
  if (a_fLeft < 0.0f)
  {
    a_pHud->SetTimeLeftMode(TFALSE);
    pElement->GetTimer().Reset();
  }
}

void AGameStateController::EndPlayTimeLeft(ASimHudSet* a_pHud)
{
  if (!a_pHud) return;
  // The mode goes off even when the HUD has no time-left element to reset.
  a_pHud->SetTimeLeftMode(TFALSE);
  if (ATimeLeftHudElement* pElement = a_pHud->GetTimeLeftElement()) pElement->GetTimer().Reset();
}

TBOOL AGameStateController::ShowInventoryItem(AUnitType* a_pType, AGameState* a_pHost, TBOOL a_bRefreshSelected, TVector2* a_pPickupPosition)
{
  AGameState* pCurrent = GetCurrentState();
  if (!pCurrent) return TFALSE;
  // A screen on the current state wins, even over a host the caller named.
  AInventoryState2* pScreen = ScreensInventoryChild(pCurrent);
  if (!pScreen)
  {
    // The host is the caller's, else the play state, else the barn minigame, wherever they are on
    // the stack.
    AGameState* pHost = a_pHost;
    if (!pHost) pHost = FindStateOnStack("ASimState");
    if (!pHost) pHost = FindStateOnStack("ABarnExploreMinigameState");
    if (pHost)
    {
      pScreen = ScreensInventoryChild(pHost);
      // An inventory screen the host already has is reused, so repeated pickups do not stack up
      // new ones.
      if (!pScreen)
      {
        pScreen = new AInventoryState2;
        pHost->AddChildState(pScreen);
      }
    }
    else
    {
      AddChildStateByName(TPString8("AInventoryState2"));
      // The screen is looked up again after being added by name, and may still be null.
      pScreen = ScreensInventoryChild(GetCurrentState());
    }
  }
  if (!pScreen) return TFALSE;
  pScreen->AddItem(a_pType, TTRUE);
  if (a_bRefreshSelected) pScreen->RefreshSelectedItem();
  // The position is read after the item has been added, and is left untouched when the call
  // returns false.
  if (a_pPickupPosition) pScreen->GetPickupScreenPosition(*a_pPickupPosition);
  return TTRUE;
}

TBOOL AGameStateController::GetInventoryPickupPosition(TVector2& a_rOut) const
{
  // Only the current state is searched: a screen that ShowInventoryItem put on a host further down
  // is not found, and the output stays as it was.
  AInventoryState2* pScreen = ScreensInventoryChild(GetCurrentState());
  if (pScreen) pScreen->GetPickupScreenPosition(a_rOut);
  return pScreen != TNULL;
}

void AGameStateController::OpenInventoryScreen()
{
  AGameState* pCurrent = GetCurrentState();
  if (!pCurrent) return;
  // A screen already present is activated again and not added twice.
  if (!ScreensInventoryChild(pCurrent)) AddChildStateByName(TPString8("AInventoryState2"));
  if (AInventoryState2* pScreen = ScreensInventoryChild(pCurrent)) pScreen->Activate();
}

void AGameStateController::PushConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence)
{
  // On an empty stack no state is built, so nothing here watches or finishes the sequence.
  if (GetCurrentState()) PushState(new AAnimalConversationState(a_pAnimal, a_pSequence));
}
