/*
 * Carries out the world's HUD requests by looking up the element concerned on each call, so no
 * element pointer is kept here and elements may come and go between requests. When the element is
 * absent, requests without a result do nothing and the others answer false, -1 or null. Screen
 * requests use the GUI's root element in the same way, with a height of 0 when there is none.
 */
#include "HUD/AHudManager.h"

#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/AItemCountHudElement.h"
#include "HUD/ASimMiniMap.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Input/AInputCommand.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

// The HUD service: each request goes to its element, when the HUD has one.

TBOOL AHudManager::HasMiniMap() const
{
  return FindMiniMapElement() != TNULL;
}

TINT32 AHudManager::AddMapIcon(const TRef<AUnitProxy>& a_rUnit, TINT32 a_iKind, TFLOAT a_fScale, TUINT32 a_uiFlags)
{
  ASimMiniMap* pMap = FindMiniMapElement();
  // The flag word is reduced to a yes or no: 1 and 4 both arrive as true, and only 0 as false. The
  // result is -1 without a map.
  return pMap ? pMap->AddIcon(a_rUnit, a_iKind, a_fScale, a_uiFlags != 0) : -1;
}

TINT32 AHudManager::AddMapMarker(const TVector4& a_rPosition, TINT32 a_iKind, TFLOAT a_fScale, TUINT32 a_uiFlags)
{
  ASimMiniMap* pMap = FindMiniMapElement();
  return pMap ? pMap->AddPositionIcon(a_rPosition, a_iKind, a_fScale, a_uiFlags != 0) : -1;
}

TINT32 AHudManager::AddMapIconTo(ASimMiniMap* a_pMap, const TRef<AUnitProxy>& a_rUnit, TINT32 a_iKind, TFLOAT a_fScale, TUINT32 a_uiFlags)
{
  // Uses the map it is given and not the one in the list, so the map need not be linked into the
  // HUD.
  return a_pMap ? a_pMap->AddIcon(a_rUnit, a_iKind, a_fScale, a_uiFlags != 0) : -1;
}

void AHudManager::RemoveMapIcon(const TRef<AUnitProxy>& a_rUnit)
{
  if (ASimMiniMap* pMap = FindMiniMapElement()) pMap->RemoveIcon(a_rUnit);
}

void AHudManager::RemoveMapIconAt(TINT32 a_iIndex)
{
  if (ASimMiniMap* pMap = FindMiniMapElement()) pMap->RemoveIconByIndex(a_iIndex);
}

void AHudManager::SetMapIconVisible(const TRef<AUnitProxy>& a_rUnit, TBOOL a_bVisible)
{
  if (ASimMiniMap* pMap = FindMiniMapElement()) pMap->SetUnitIconVisible(a_rUnit, a_bVisible);
}

void AHudManager::SetMapMarkerVisible(TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (ASimMiniMap* pMap = FindMiniMapElement()) pMap->SetIconVisible(a_iIndex, a_bVisible);
}

void AHudManager::ShowInteractionPrompt(const TWCHAR* a_wszText)
{
  AInteractionHudElement* pPrompt = FindInteractionElement();
  if (!pPrompt) return;
  if (!a_wszText)
  {
    // Null text empties the line, with no input map and -1 for the command. The hold set next
    // makes OnUpdate hide the prompt and keep it hidden.
    pPrompt->SetLine(TNULL, 2, TNULL, -1, 0, 0xFFFFFFFF, -1.0f);
    pPrompt->SetHidden(TTRUE);
    return;
  }
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
  // This lifts the hold but shows nothing by itself; OnUpdate calls Show once the state's mask
  // matches too.
  pPrompt->SetHidden(TFALSE);
  // The current state's input map goes with the interact command; without a state the map is null
  // and the text is still set.
  pPrompt->SetLine(a_wszText, 2, pCurrent ? pCurrent->GetInputMap() : TNULL, AInputCommand_Interact, 0, 0xFFFFFFFF, -1.0f);
}

void AHudManager::ClearInteractionPrompt(TBOOL a_bHidden)
{
  if (AInteractionHudElement* pPrompt = FindInteractionElement())
  {
    pPrompt->SetLine(TNULL, 2, TNULL, -1, 0, 0xFFFFFFFF, -1.0f);
    // The line is emptied either way. With false the prompt stays under the control of the HUD
    // mask; with true it is held hidden.
    pPrompt->SetHidden(a_bHidden);
  }
}

TBOOL AHudManager::HasPickUpCounter() const
{
  return FindPickUpElement() != TNULL;
}

void AHudManager::SetPickUpValue(TINT32 a_iValue)
{
  // Value and count both end in SetCount, so the later of the two requests replaces the earlier
  // one.
  if (ASimPlayerPickUpHudElement* pCounter = FindPickUpElement()) pCounter->SetCount(a_iValue);
}

void AHudManager::SetPickUpCount(TINT32 a_iCount)
{
  if (ASimPlayerPickUpHudElement* pCounter = FindPickUpElement()) pCounter->SetCount(a_iCount);
}

void AHudManager::SetPickUpCounterHidden(TBOOL a_bHidden)
{
  // Sets a flag that OnUpdate acts on, so the counter appears or disappears with the manager's
  // next update.
  if (ASimPlayerPickUpHudElement* pCounter = FindPickUpElement()) pCounter->SetHidden(a_bHidden);
}

TBOOL AHudManager::GetPickUpScreenPosition(TVector2& a_rOut) const
{
  ASimPlayerPickUpHudElement* pCounter = FindPickUpElement();
  // Without a counter a_rOut is left as it was, so the caller must check the result before using
  // the position.
  if (pCounter) pCounter->GetCoinScreenPosition(a_rOut);
  return pCounter != TNULL;
}

TBOOL AHudManager::AddToScreen(T2GUIElement& a_rElement)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot) pRoot->AddChildTail(a_rElement);
  // False means that there was no root and the element was not added.
  return pRoot != TNULL;
}

TFLOAT AHudManager::GetScreenHeight() const
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  return pRoot ? pRoot->GetHeight() : 0.0f;
}

AItemCountHud* AHudManager::GetItemCountHud()
{
  // The cast goes to the element class first, and the return converts that to its AItemCountHud
  // base. A null result stays null through both steps.
  return static_cast<AItemCountHudElement*>(FindElement(&TGetClass(AItemCountHudElement)));
}

void AHudManager::ShowNewMessageIndicator()
{
  if (AHudElement* pElement = FindElement(&TGetClass(ASimPlayerMainHudElement))) static_cast<ASimPlayerMainHudElement*>(pElement)->ShowMessageIcon();
}

void AHudManager::ClearTerrainSectionName()
{
  if (AHudElement* pElement = FindElement(&TGetClass(ATerrainSectionHudElement))) static_cast<ATerrainSectionHudElement*>(pElement)->ClearLastSection();
}

TBOOL AHudManager::HasBikeEnergyDisplay() const
{
  // Asks for the same element that SetBikeEnergy writes to, so true means that an energy value has
  // somewhere to go.
  return FindElement(&TGetClass(ASimPlayerMainHudElement)) != TNULL;
}

// The panel's stamina segments show the bike's energy during a ride.
void AHudManager::SetBikeEnergy(TFLOAT a_fEnergy)
{
  if (AHudElement* pElement = FindElement(&TGetClass(ASimPlayerMainHudElement))) static_cast<ASimPlayerMainHudElement*>(pElement)->SetStamina(a_fEnergy);
}

void AHudManager::SetMiniMapCentreUnit(AUnit* a_pUnit)
{
  ASimMiniMap* pMap = FindMiniMapElement();
  if (!pMap) return;
  // With a null unit the reference stays as constructed and is still passed on, so the map's
  // centre unit is replaced in that case too.
  TRef<AUnitProxy> oUnit;
  if (a_pUnit) a_pUnit->GetProxyRef(oUnit);
  pMap->SetCentreUnit(oUnit);
}
