// The hint manager's notes, markers and icons.
#include "Helpers/AHintManager.h"

#include <math.h>
#include <stdio.h>

#include "Assets/AModelInstance.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ARegrowthManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AReplayService.h"
#include "Units/Core/AUnitPlayer.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Requirements/AGopherOpenRequirement.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Requirements/ASpecialEventRequirement.h"

using namespace Vorlen;

// Points along negative y, the same way PlaceMarkerOver and UpdateZoneMarker shift a marker off
// its target by subtracting from y.
static const TVector4 s_vHintMarkerDown(0.0f, -1.0f, 0.0f, 1.0f);
static const TFLOAT s_fHintMarkerSearchRange = 50.0f;
static const TINT32 s_iHintMarkerMaxUnits = 420;
// Compared with a squared distance, so the effect of a slot shows up to about 7.07 units away, not
// 50.
static const TFLOAT s_fHintZoneEffectRangeSq = 50.0f;

// The order matters: UpdateGateMarker passes the index of a key name on to FindClosestPadlock as
// the gate's index, so a reordered name would lead to another gate's padlock.
static const char* const s_aszHintMarkerGateKeys[AHintManager::NUM_GATE_KEYS] = {
    "barn_gate_key",     "southpath_gate_key", "woods_gate_key", "golf_gate_key",     "honey_gate_key",
    "junkyard_gate_key", "oldmill_gate_key",   "gulch_gate_key", "nightbarn_gate_key"};
// The callers pass the length of this list and of the junkyard list as a literal 5; a name added
// to either is not searched for until that count changes too.
static const char* const s_aszHintMarkerTomatoParts[] = {"tomatolaunch_battery", "tomatolaunch_cog", "tomatolaunch_pogospring",
                                                          "tomatolaunch_steerwheel", "tomatolaunch_rope"};
static const char* const s_aszHintMarkerJunkyardParts[] = {"jp_fan", "jp_gramophone", "jp_umbrella", "jp_wateringcan", "jp_wheel"};
// Indexed by slot minus FIRST_ZONE_MARKER, in step with the cases of IsZoneWanted: the kitchen's
// name belongs to slot 11, the gopher's to slot 15.
static const char* const s_aszHintMarkerZoneGoals[AHintManager::NUM_MARKERS - AHintManager::FIRST_ZONE_MARKER] = {
    "hint_save_zone",       "hint_sleep_zone",        "hint_barn_entrance", "hint_kitchen_entrance",
    "hint_walnut_entrance", "hint_mocktail_entrance", "hint_barn_exit",     "hint_gopher_entrance"};
// The effect type (entry of m_aiEffectTypes) of each slot; -1 none.
static const TINT32 s_aiHintMarkerEffects[AHintManager::NUM_MARKERS] = {-1, 0, 1, 0, 0, 0, 0, 0, 2, 3, 4, 4, 4, 4, 4, 4};

// These two timers and the bob phase live outside the object, so they carry on from their last
// value whatever happens to the manager's own fields.
static TFLOAT s_fHintNoteTimer = 0.0f;
static TFLOAT s_fHintMarkerTimer = 0.0f;
static TFLOAT s_fHintBobPhase = 0.0f;

// Squared, so notes are looked for within 100 units.
static const TINT32 s_iHintNoteRangeSq = 10000;
// Squared too: a note can be read from less than 3 units away.
static const TFLOAT s_fHintReadRangeSq = 9.0f;
// In radians, about 60.3 degrees to either side.
static const TFLOAT s_fHintReadAngle = 1.0524336f;

// The closest unit of the named type within the search range.
static AUnit* HintMarkerFindUnitNear(const TVector4& a_rPosition, const char* a_szType)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  AUnitType* pType = pFactory ? pFactory->FindUnitType(a_szType) : TNULL;
  // An unknown type name ends here as "no unit", which PlaceMarkerOver later turns into a stopped
  // effect.
  if (!pUnits || !pType) return TNULL;
  return pUnits->FindNearestUnit(a_rPosition, pType, s_fHintMarkerSearchRange, TNULL);
}

// Among the units in range whose type is one of the names, the horizontally
// closest on screen.
static AUnit* HintMarkerFindVisibleUnitNear(const TVector4& a_rPosition, const char* const* a_pszNames, TINT32 a_iCount)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(a_rPosition, s_fHintMarkerSearchRange, uiCount, 0, s_iHintMarkerMaxUnits, 0, TNULL);
  AUnit* pBest = TNULL;
  TFLOAT fBest = 99999.99f;
  // The count is made signed before 1 is taken off, so an empty result starts at -1 and the loop
  // is skipped.
  for (TINT32 i = TINT32(uiCount) - 1; i >= 0 && pResults; i--)
  {
    AUnit* pUnit = pResults[i].m_pUnit;
    // A unit without a steer has no position to measure, so it cannot be a candidate.
    if (!pUnit || !pUnit->GetUnitType() || !pUnit->GetSteer()) continue;
    const char* szType = pUnit->GetUnitType()->GetName().GetString();
    TBOOL bNamed = TFALSE;
    for (TINT32 n = 0; n < a_iCount && !bNamed; n++) bNamed = strcmp(szType, a_pszNames[n]) == 0;
    if (!bNamed) continue;
    const TVector4& rPosition = pUnit->GetSteer()->GetPositionRef();
    const TFLOAT fDistSq = TVector4::DistanceSqXZ(a_rPosition, rPosition);
    // The screen test comes second, so it is made just for units that would beat the best so far.
    // An off-screen unit leaves the best unchanged, even when it is closer.
    if (fDistSq < fBest && ACameraService::Get().IsOnScreen(rPosition))
    {
      pBest = pUnit;
      fBest = fDistSq;
    }
  }
  return pBest;
}

// The model stands at the spot, its Y axis against the spot's direction.
static void HintMarkerPlaceNote(AModelInstance* a_pModel, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  if (!a_pModel) return;
  // This axis goes into the matrix at the length it comes in, so the direction has to be of unit
  // length or the model would be stretched along Y.
  const TVector4 vY(-a_rDirection.x, -a_rDirection.y, -a_rDirection.z, 0.0f);
  TVector4 vX;
  // Crossing with the vertical gives a level X axis, which keeps the note from rolling sideways.
  // The spot's direction needs a horizontal part for this, as a vertical one gives a zero cross
  // product.
  vX.CrossProduct(vY, s_vHintMarkerDown);
  vX.Normalise();
  TVector4 vZ;
  vZ.CrossProduct(vX, vY);
  vZ.Normalise();
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetBasisVector4(0, TVector4(vX.x, vX.y, vX.z, 0.0f));
  oMatrix.SetBasisVector4(1, vY);
  oMatrix.SetBasisVector4(2, TVector4(vZ.x, vZ.y, vZ.z, 0.0f));
  oMatrix.SetBasisVector4(3, TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  a_pModel->GetTransform().SetMatrix(oMatrix);
  a_pModel->SetVisible(TTRUE);
}

// ---------------------------------------------------------------------------
// Notes

void AHintManager::UpdateHintNotes(TFLOAT a_fDeltaTime)
{
  // The choice of notes is made about twice a second; in between, both models stay where they were
  // last put.
  s_fHintNoteTimer += a_fDeltaTime;
  if (s_fHintNoteTimer < 0.5f) return;
  s_fHintNoteTimer = 0.0f;

  // One pass gathers three results: the two closest spots on screen and the closest spot of all.
  // With squared distances 4 (off screen), 9 and 16 (both on screen), first is 9, second is 16 and
  // nearest is 4, so the models go to 9 and 4.
  TINT32 iFirst = -1, iSecond = -1, iNearest = -1;
  TFLOAT fFirst = TFLOAT(s_iHintNoteRangeSq), fSecond = fFirst, fNearest = fFirst;
  for (TINT32 i = m_iNumSpots - 1; i >= 0; i--)
  {
    if (!ms_oState.m_aSpots[i].m_bVisible) continue;
    const TFLOAT fDistSq = TVector4::DistanceSq(m_vPlayerPos, m_pSpotPositions[i]);
    if (fDistSq < fNearest)
    {
      iNearest = i;
      fNearest = fDistSq;
    }
    if (fDistSq < fFirst && ACameraService::Get().IsOnScreen(m_pSpotPositions[i]))
    {
      // The old first has to move down to second before it is overwritten, or the runner-up would
      // be lost.
      iSecond = iFirst;
      fSecond = fFirst;
      iFirst = i;
      fFirst = fDistSq;
    }
    else if (fDistSq < fSecond && ACameraService::Get().IsOnScreen(m_pSpotPositions[i]))
    {
      iSecond = i;
      fSecond = fDistSq;
    }
  }

  if (iFirst >= 0)
    HintMarkerPlaceNote(m_pNoteModel1, m_pSpotPositions[iFirst], m_pSpotDirections[iFirst]);
  else if (m_pNoteModel1)
    m_pNoteModel1->SetVisible(TFALSE);
  // The closest note is always drawn, on screen or not.
  const TINT32 iOther = iNearest >= 0 && iNearest != iFirst ? iNearest : iSecond;
  // When the nearest spot is also the first one on screen, the second model takes the runner-up
  // instead, so the two models do not land on the same spot.
  if (iOther >= 0)
    HintMarkerPlaceNote(m_pNoteModel2, m_pSpotPositions[iOther], m_pSpotDirections[iOther]);
  else if (m_pNoteModel2)
    m_pNoteModel2->SetVisible(TFALSE);
}

TBOOL AHintManager::IsFacingHint(AUnit* a_pUnit)
{
  // Leaves before m_iFacingSpot is reset, so while the manager is disabled the field keeps its
  // earlier value; rely on the return value first.
  if (!m_bEnabled) return TFALSE;
  m_iFacingSpot = -1;
  // Just a player unit can read a note. The spot index is already -1 here, so a failed check
  // leaves no old spot behind.
  if (!a_pUnit || !a_pUnit->GetClass()->IsA(&TGetClass(AUnitPlayer)) || !a_pUnit->GetSteer()) return TFALSE;
  ASteer* pSteer = a_pUnit->GetSteer();
  const TVector4 vPosition = pSteer->GetPositionRef();
  const TVector4 vForward = pSteer->GetFacingRef();
  // The search stops at the first spot that passes, counting down from the highest index; where
  // two spots qualify, the higher index wins, not the closer one.
  for (TINT32 i = m_iNumSpots - 1; i >= 0; i--)
  {
    const HintSpot& rSpot = ms_oState.m_aSpots[i];
    // A spot that has run out of hints or is still waiting to respawn cannot be read.
    if (rSpot.m_iNumHints <= 0 || rSpot.m_fRespawnTime > 0.0f) continue;
    const TVector4& rSpotPosition = m_pSpotPositions[i];
    if (TVector4::DistanceSq(vPosition, rSpotPosition) >= s_fHintReadRangeSq) continue;
    // The height difference is dropped here, so the angle depends on where the spot lies in plan,
    // while the distance test above still counts height.
    const TVector4 vTo(rSpotPosition.x - vPosition.x, 0.0f, rSpotPosition.z - vPosition.z, 1.0f);
    // The negated form also skips the spot if the angle comes out as NaN, which a plain "greater
    // or equal" test would let through.
    if (!(vTo.GetAngleBetweenVector(vForward) < s_fHintReadAngle)) continue;
    // The second test looks from the spot back to the unit: the unit must also stand on the side
    // the spot's direction points to. Facing a note from behind its surface fails here.
    const TVector4 vBack(-vTo.x, 0.0f, -vTo.z, 1.0f);
    if (!(vBack.GetAngleBetweenVector(m_pSpotDirections[i]) < s_fHintReadAngle)) continue;
    m_iFacingSpot = i;
    return TTRUE;
  }
  return TFALSE;
}

// ---------------------------------------------------------------------------
// Markers

void AHintManager::UpdateMarkers(TFLOAT a_fDeltaTime)
{
  // The phase grows by a quarter turn a second, and the absolute sine repeats every half turn, so
  // one bob from 0 to 1 and back takes 2 seconds. Wrapping at a full turn keeps the phase small
  // without a jump in the sine.
  s_fHintBobPhase += TMath::PI * 0.5f * a_fDeltaTime;
  if (s_fHintBobPhase > TMath::TWO_PI) s_fHintBobPhase = fmodf(s_fHintBobPhase, TMath::TWO_PI);
  m_fBob = fabsf(sinf(s_fHintBobPhase));
  for (TINT32 i = FIRST_ZONE_MARKER; i < NUM_MARKERS; i++)
  {
    if (!m_apMarkerModels[i]) continue;
    // The turn is added to the model's present matrix, half a turn a second, so it builds up from
    // frame to frame.
    TMatrix44 oMatrix;
    m_apMarkerModels[i]->GetTransform().GetLocalMatrixImp(oMatrix);
    oMatrix.RotateZ(TMath::PI * a_fDeltaTime);
    m_apMarkerModels[i]->GetTransform().SetMatrix(oMatrix);
  }
  // The turning and bobbing stand before the timer check so that they run on each call and look
  // smooth; the searches below wait for the timer.
  for (TINT32 iSlot : {10, 12, 14}) BobMarker(iSlot, 0.36f);

  s_fHintMarkerTimer += a_fDeltaTime;
  if (s_fHintMarkerTimer < 1.5f) return;
  s_fHintMarkerTimer = 0.0f;

  ABikeManager* pBikes = ABikeManager::GetSingleton();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // While the bikes are active, the current bike is the carrier, with no fall back to the player
  // if there is no such unit.
  AUnit* pCarrier = pBikes && pBikes->IsActive() ? pBikes->GetCurrentBikeUnit() : pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;

  // Slots 1 to 7 are cleared first and have to earn their flag again in this pass. The zone slots
  // clear their own flag in UpdateZoneMarker.
  for (TINT32 i = 1; i <= 7; i++) m_abMarkerActive[i] = TFALSE;
  // This only raises a flag for a quest slot; the four checks after it do the search and place the
  // marker.
  UpdateQuestMarkers();
  if (m_abMarkerActive[7]) UpdateFruitMarker();
  if (m_abMarkerActive[4]) UpdateTomatoLauncherMarker();
  if (m_abMarkerActive[5]) UpdateEggMarker();
  if (m_abMarkerActive[6]) UpdateJunkyardMarker();
  if (pCarrier) UpdateCarriedMarkers(pCarrier);
  for (TINT32 i = FIRST_ZONE_MARKER; i < NUM_MARKERS; i++) UpdateZoneMarker(i);
  // Has to come last: it ends the effects of slots that lost their flag in this pass, once all the
  // updates have had their say.
  for (TINT32 i = NUM_MARKERS - 1; i >= 0; i--)
    if (!m_abMarkerActive[i]) StopMarkerEffect(i);
}

void AHintManager::UpdateQuestMarkers()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return;
  // The quest assigned last wins; at most one quest marker shows.
  for (TINT32 i = pQuests->GetNumAssignedQuests() - 1; i >= 0; i--)
  {
    AQuestInstance* pInstance = pQuests->GetAssignedQuest(i);
    AQuest* pQuest = pInstance ? pInstance->GetQuest() : TNULL;
    if (!pQuest) continue;
    // A quest that matches none of the four names is passed over, and the search goes on with the
    // one assigned before it.
    for (TINT32 iSlot = 7; iSlot >= 4; iSlot--)
    {
      if (!(pQuest->GetName() == m_aMarkerNames[iSlot])) continue;
      m_abMarkerActive[iSlot] = TTRUE;
      return;
    }
  }
}

// The hand is looked at first, then the inventory for the slots the hand has not switched on. Each
// flag is raised before its update is called, because UpdateMilkweedMarker may take the flag back;
// the other order would leave it up.
void AHintManager::UpdateCarriedMarkers(AUnit* a_pCarrier)
{
  static const TPString8 s_strHand("cb_rlocator");
  // The class check guards the cast: a carrier that is not an animated unit counts as holding
  // nothing.
  AUnit* pHeld = a_pCarrier->GetClass()->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pCarrier)->GetAttachedUnit(s_strHand, -1)
                                                                          : TNULL;
  if (pHeld && pHeld->GetUnitType())
  {
    const TPString8& rType = pHeld->GetUnitType()->GetName();
    if (rType == m_aMarkerNames[1])
    {
      m_abMarkerActive[1] = TTRUE;
      UpdateGoldrushMarker();
    }
    else if (rType == m_aMarkerNames[2])
    {
      m_abMarkerActive[2] = TTRUE;
      UpdateMilkweedMarker();
    }
    else
    {
      // The key in hand just switches slot 3 on. UpdateGateMarker goes through all the keys in the
      // inventory itself, so the marker may point to the gate of another key.
      for (TINT32 i = NUM_GATE_KEYS - 1; i >= 0; i--)
      {
        if (strcmp(rType.GetString(), s_aszHintMarkerGateKeys[i]) != 0) continue;
        m_abMarkerActive[3] = TTRUE;
        UpdateGateMarker(a_pCarrier);
        break;
      }
    }
  }

  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pCarrier);
  if (!pInventory) return;
  // One key is enough to start the gate search, hence the break after the first one found.
  if (!m_abMarkerActive[3] && AGateManager::GetSingleton())
  {
    for (TINT32 i = NUM_GATE_KEYS - 1; i >= 0; i--)
    {
      if (!pInventory->FindItemByTypeName(TPString8(s_aszHintMarkerGateKeys[i]))) continue;
      m_abMarkerActive[3] = TTRUE;
      UpdateGateMarker(a_pCarrier);
      break;
    }
  }
  if (!m_abMarkerActive[1] && pInventory->FindItemByTypeName(m_aMarkerNames[1]))
  {
    m_abMarkerActive[1] = TTRUE;
    UpdateGoldrushMarker();
  }
  if (!m_abMarkerActive[2] && pInventory->FindItemByTypeName(m_aMarkerNames[2]))
  {
    m_abMarkerActive[2] = TTRUE;
    UpdateMilkweedMarker();
  }
}

void AHintManager::PlaceMarkerOver(TINT32 a_iSlot, const TVector4* a_pTarget)
{
  // A missing target ends the effect but leaves the slot's active flag up, so the effect can come
  // back in a later pass when a target is found.
  if (!a_pTarget)
  {
    StopMarkerEffect(a_iSlot);
    return;
  }
  const TVector4 vAbove(a_pTarget->x, a_pTarget->y - 0.3f, a_pTarget->z, 1.0f);
  PlaceMarker(a_iSlot, vAbove, s_vHintMarkerDown);
}

// The pointer leads into the steer's own position, not to a copy; the callers use it at once and
// do not keep it.
static const TVector4* HintMarkerUnitPosition(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->GetSteer() ? &a_pUnit->GetSteer()->GetPositionRef() : TNULL;
}

void AHintManager::UpdateGoldrushMarker()
{
  // The nearest stump counts whether it is on screen or not, unlike the part searches for slots 4
  // and 6.
  PlaceMarkerOver(1, HintMarkerUnitPosition(HintMarkerFindUnitNear(m_vPlayerPos, "coinspawnerstump")));
}

void AHintManager::UpdateEggMarker()
{
  PlaceMarkerOver(5, HintMarkerUnitPosition(HintMarkerFindUnitNear(m_vPlayerPos, "egg")));
}

void AHintManager::UpdateTomatoLauncherMarker()
{
  PlaceMarkerOver(4, HintMarkerUnitPosition(HintMarkerFindVisibleUnitNear(m_vPlayerPos, s_aszHintMarkerTomatoParts, 5)));
}

void AHintManager::UpdateJunkyardMarker()
{
  PlaceMarkerOver(6, HintMarkerUnitPosition(HintMarkerFindVisibleUnitNear(m_vPlayerPos, s_aszHintMarkerJunkyardParts, 5)));
}

void AHintManager::UpdateFruitMarker()
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  ARegrowthManager::GrowthObject* pObject = TNULL;
  if (pRegrowth)
  {
    ARegrowthManager::TypeMask oMask;
    oMask.FromName(TPString8("rock"));
    pObject = pRegrowth->FindClosestVisible(m_vPlayerPos, oMask, s_fHintMarkerSearchRange);
  }
  // No manager and no visible rock both arrive here as null, and both end the effect.
  PlaceMarkerOver(7, pObject ? &pObject->m_oPosition : TNULL);
}

void AHintManager::UpdateGateMarker(AUnit* a_pCarrier)
{
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(a_pCarrier);
  AGateManager* pGates = AGateManager::GetSingleton();
  if (!pInventory) return;
  AGateManager::Gate* pBest = TNULL;
  // Squared start distance: padlocks are looked for within 100 units, and each hit narrows the
  // limit for the keys that follow.
  TFLOAT fDistSq = 10000.0f;
  for (TINT32 i = NUM_GATE_KEYS - 1; i >= 0 && pGates; i--)
  {
    AInventoryItem* pItem = pInventory->FindItemByTypeName(TPString8(s_aszHintMarkerGateKeys[i]));
    if (!pItem || !pItem->GetUnit() || !pItem->GetUnit()->GetUnitType()) continue;
    // Each call lowers the shared distance; a miss keeps the best so far.
    if (AGateManager::Gate* pGate = pGates->FindClosestPadlock(i, m_vPlayerPos, fDistSq, TTRUE)) pBest = pGate;
  }
  if (!pBest)
  {
    PlaceMarkerOver(3, TNULL);
    return;
  }
  const TVector4 vTarget = pBest->GetPosition();
  const TVector4 vPosition(vTarget.x, vTarget.y, vTarget.z, 1.0f);
  PlaceMarkerOver(3, &vPosition);
}

void AHintManager::UpdateMilkweedMarker()
{
  if (!AGameMode::IsOnStack(AGameMode::MODE_FREE_ROAM))
  {
    // With the flag taken back, the last loop of UpdateMarkers ends the effect.
    m_abMarkerActive[2] = TFALSE;
    return;
  }
  ALadderBeansGame* pBeans = ALadderBeansGame::GetActive();
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  if (!pBeans || !pNetwork) return;

  // The start value lies above the 3500 limit tested below, so "nothing found" fails that test as
  // well. A plot at 3600 is recorded but then refused; one at 3400, about 58 units away, gets the
  // marker.
  TFLOAT fBest = 4000.0f;
  TVector4 vTarget(0.0f, 0.0f, 0.0f, 1.0f);
  for (TINT32 i = 0; i < ALadderBeansGame::NUM_PLANTS; i++)
  {
    // Plots that are already planted are left out, so the marker leads to the closest one still
    // empty.
    if (pBeans->IsPlanted(TUINT32(i))) continue;
    char szArea[ALadderBeansGame::AREA_NAME_SIZE];
    // Builds the area's name from the plant's number with at least two digits: number 3 gives
    // "mweed03".
    snprintf(szArea, sizeof(szArea), "mweed%02d", ALadderBeansGame::ms_aPlantInfo[i].m_iNumber);
    AInteriorArea* pArea = pNetwork->GetNode(pNetwork->GetAreaIndex(TPString8(szArea)));
    if (!pArea) continue;
    TVector4 vCentre;
    pArea->GetCentre(vCentre);
    const TFLOAT fDistSq = TVector4::DistanceSqXZ(m_vPlayerPos, vCentre);
    if (fDistSq >= fBest) continue;
    fBest = fDistSq;
    vTarget = vCentre;
  }
  if (fBest >= 3500.0f)
  {
    StopMarkerEffect(2);
    return;
  }
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The ground height replaces the height of the area's centre; without a terrain the centre's own
  // height stays.
  if (pTerrain) vTarget.y = pTerrain->GetGroundHeightTop(vTarget.x, vTarget.z, 0);
  vTarget.y -= 0.3f;
  // Calls PlaceMarker directly because the 0.3 shift is already made; PlaceMarkerOver would apply
  // it a second time.
  PlaceMarker(2, vTarget, s_vHintMarkerDown);
}

// Decides from the state of the game alone, not from distance. A missing quest or time manager
// makes its slots unwanted, and slots without a case of their own are wanted at all times.
TBOOL AHintManager::IsZoneWanted(TINT32 a_iSlot) const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  switch (a_iSlot)
  {
    case 8:
    case 9: return pQuests && pQuests->GetCurAbsQuestTier() > 1;
    case 10: return AGameTimeManager::GetSingleton() && AGameTimeManager::GetSingleton()->GetCurrentDayPhase() != 4;
    case 11: return ASpecialEventRequirement::CanEnterKitchen();
    case 12: return AReplayService::Get().IsReplayAvailable(TPString8("honey_collecting_replay"), TTRUE);
    case 15: return AGopherOpenRequirement::IsGopherOpen();
    default: return TTRUE;
  }
}

void AHintManager::UpdateZoneMarker(TINT32 a_iSlot)
{
  // Cleared first, so each early return below leaves the slot off: its icon is not drawn and its
  // effect is ended by UpdateMarkers.
  m_abMarkerActive[a_iSlot] = TFALSE;
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  if (!pNetwork || !IsZoneWanted(a_iSlot)) return;
  AInteriorGoal* pGoal = pNetwork->FindNearestGoalNamed(s_aszHintMarkerZoneGoals[a_iSlot - FIRST_ZONE_MARKER], m_vPlayerPos);
  if (!pGoal || !m_apMarkerModels[a_iSlot]) return;
  TVector4 vGoal;
  pGoal->GetPosition(vGoal);
  // Must be stored before PlaceMarker, which reads it to decide on the effect. At 7 units (49) the
  // effect shows; at 8 units (64) it is stopped, yet the icon stays active.
  m_afMarkerDistSq[a_iSlot] = TVector4::DistanceSqXZ(m_vPlayerPos, vGoal);
  PlaceMarker(a_iSlot, TVector4(vGoal.x, vGoal.y - 0.1f, vGoal.z, 1.0f), s_vHintMarkerDown);
  const TVector4 vIcon(vGoal.x, vGoal.y - 2.5f, vGoal.z, 1.0f);
  // The model is moved only when the goal has changed, so an icon in mid-bob is not thrown back to
  // its base height on each pass.
  if (!vIcon.IsEqual(m_avMarkerPositions[a_iSlot]))
  {
    m_avMarkerPositions[a_iSlot] = vIcon;
    m_apMarkerModels[a_iSlot]->GetTransform().SetTranslate(TVector3(vIcon.x, vIcon.y, vIcon.z));
  }
  m_abMarkerActive[a_iSlot] = TTRUE;
}

void AHintManager::BobMarker(TINT32 a_iSlot, TFLOAT a_fAmplitude)
{
  if (!m_apMarkerModels[a_iSlot]) return;
  const TVector4& rPosition = m_avMarkerPositions[a_iSlot];
  // The offset is added to the stored base position and not to the model's current one, so the bob
  // cannot drift. With an amplitude of 0.36 and a bob of 0.5, y grows by 0.18.
  m_apMarkerModels[a_iSlot]->GetTransform().SetTranslate(TVector3(rPosition.x, rPosition.y + a_fAmplitude * m_fBob, rPosition.z));
}

void AHintManager::PlaceMarker(TINT32 a_iSlot, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  const TINT32 iEntry = s_aiHintMarkerEffects[a_iSlot];
  const TINT32 iType = iEntry >= 0 ? m_aiEffectTypes[iEntry] : -1;
  // A slot with no effect entry, or whose effect type is negative, takes the same way out as one
  // that is too far off.
  if (m_afMarkerDistSq[a_iSlot] > s_fHintZoneEffectRangeSq || iType < 0)
  {
    StopMarkerEffect(a_iSlot);
    return;
  }
  if (iType != m_aiMarkerEffectTypes[a_iSlot])
  {
    m_aiMarkerEffectTypes[a_iSlot] = iType;
    // Empties the slot, so the code below creates an effect of the new type instead of moving the
    // old one.
    StopMarkerEffect(a_iSlot);
  }
  AEffectService& rEffects = AEffectService::Get();
  // A running effect is moved in place, so it does not start over on each pass.
  if (AParticleEffect* pEffect = m_apMarkerEffects[a_iSlot])
  {
    TMatrix44& rMatrix = rEffects.GetEffectMatrix(pEffect);
    rMatrix.LookAtDirection(a_rDirection, s_vHintMarkerDown);
    rMatrix.RotateX(-TMath::PI * 0.5f);
    // The position is written after the turns, so they cannot affect it.
    rMatrix.SetBasisVector4(3, TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
    return;
  }
  AParticleEffect* pEffect = rEffects.CreateEffect(iType, a_rPosition, a_rDirection);
  m_apMarkerEffects[a_iSlot] = pEffect;
  // The callback is given the address of the slot itself, so the manager's array has to stay in
  // place for as long as the effect can still end.
  if (pEffect) rEffects.SetEffectEndCallback(pEffect, &AHintManager::OnMarkerEffectEnded, &m_apMarkerEffects[a_iSlot]);
}

void AHintManager::OnMarkerEffectEnded(AParticleEffect* a_pEffect, void* a_pUserData)
{
  AParticleEffect** ppSlot = static_cast<AParticleEffect**>(a_pUserData);
  // The slot may be empty or hold a newer effect by now; it is cleared only if it still holds the
  // one that ended.
  if (*ppSlot == a_pEffect) *ppSlot = TNULL;
}

void AHintManager::StopMarkerEffect(TINT32 a_iSlot)
{
  AParticleEffect* pEffect = m_apMarkerEffects[a_iSlot];
  if (!pEffect) return;
  // The slot is emptied before the effect is destroyed, so an end callback arriving during the
  // destruction finds no match and changes nothing.
  m_apMarkerEffects[a_iSlot] = TNULL;
  AEffectService::Get().DestroyEffect(pEffect);
}

void AHintManager::StopAllMarkers()
{
  // Goes through all slots, slot 0 included, which UpdateMarkers does not clear. With the flags
  // down, RenderMarkers draws no icon either.
  for (TINT32 i = NUM_MARKERS - 1; i >= 0; i--)
  {
    m_abMarkerActive[i] = TFALSE;
    StopMarkerEffect(i);
  }
}

// ---------------------------------------------------------------------------
// Drawing

void AHintManager::Render(TFLOAT a_fDeltaTime)
{
  RenderMarkers(TFALSE);
}

void AHintManager::RenderMarkers(TBOOL a_bOverlay)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pRenderer || !pContext) return;
  // The light settings are taken as copies, since the renderer's own are changed below and must be
  // put back for whatever is drawn next.
  const TMatrix44 oColour = pRenderer->GetLightColour();
  const TMatrix44 oDirection = pRenderer->GetLightDirection();
  const TVector4 vAmbient = pContext->GetAmbientColour();

  pContext->SetAmbientColour(TVector4(0.5f, 0.5f, 0.5f, 0.0f));
  TMatrix44 oIconColour = oColour;
  // Only the first row is replaced; the other rows keep the scene's values.
  oIconColour.SetBasisVector4(0, TVector4(0.75f, 0.75f, 0.75f, 1.0f));
  pRenderer->SetLightColourMatrix(oIconColour);
  if (const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix())
  {
    const TVector4& rR0 = pCamera->AsBasisVector4(0);
    const TVector4& rR1 = pCamera->AsBasisVector4(1);
    const TVector4& rR2 = pCamera->AsBasisVector4(2);
    // Mixes the camera's axes into the light's direction, so the icons are lit from the same side
    // of the view however the camera turns. For an identity camera the result is about (0.577,
    // 0.577, -0.577). Without a camera the scene's direction stays in use.
    TVector4 vLight(rR0.x + rR1.x - rR2.x, rR0.y + rR1.y - rR2.y, rR0.z + rR1.z - rR2.z, 0.0f);
    vLight.Normalise();
    TMatrix44 oIconDirection = oDirection;
    TVector4& rRow = oIconDirection.AsBasisVector4(0);
    // Set one by one so that the row's w keeps its value.
    rRow.x = vLight.x;
    rRow.y = vLight.y;
    rRow.z = vLight.z;
    pRenderer->SetLightDirectionMatrix(oIconDirection);
  }
  for (TINT32 i = NUM_MARKERS - 1; i >= 0; i--)
  {
    AModelInstance* pIcon = m_apMarkerModels[i];
    TSceneObject* pObject = pIcon && m_abMarkerActive[i] ? pIcon->GetSceneObject() : TNULL;
    if (!pObject) continue;
    // The skeleton update is switched on just around the draw and off again right after it.
    pObject->EnableSkeletonUpdate();
    pObject->RenderIfVisible();
    pObject->DisableSkeletonUpdate();
  }
  // Puts back all three settings, including the direction that may not have been changed.
  pContext->SetAmbientColour(vAmbient);
  pRenderer->SetLightColourMatrix(oColour);
  pRenderer->SetLightDirectionMatrix(oDirection);
}
