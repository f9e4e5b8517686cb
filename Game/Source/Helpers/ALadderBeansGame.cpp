/*
 * Runs eight climbable-plant plots whose stage and height live in the persistent save data, while
 * this object owns the spawned stalk units and their collision meshes. Create binds that data and
 * must come before planting, growing or updating, which do nothing without it. Plant and Grow only
 * raise the stage and move a target height; Update then moves the current height towards the
 * target each frame and PlaceStalk turns it into a position. A plot's area stays closed until its
 * last rise has finished. Heights run downwards: the sums fall as a stalk rises.
 */
#include "Helpers/ALadderBeansGame.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "Assets/AModelInstance.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Helpers/APlayerProgress.h"
#include "Physics/ACollisionObject.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerManager.h"
#include "Render/TModel.h"
#include "Render/TRenderContext.h"
#include "Render/TModelInstance.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ALadderBeansGame::ms_oFunctionTable(&TGetClass(ALadderBeansGame), TNULL);
// The instance that script calls reach. Create sets it and the destructor clears it, so scripts
// get null when no game is active.
ALadderBeansGame* ALadderBeansGame::ms_pActive = TNULL;

TDEFINE_CLASS_CREATE(ALadderBeansGame)
TDEFINE_CLASS_RECORD(ALadderBeansGame, TObject, 0, 1)

// h2 to h7 repeat one growth; h8 is the last stage's.
#define LADDER_BEANS_ROW(NUMBER, H0, H1, HMID, H8, NEAR, FAR) {NUMBER, {H0, H1, HMID, HMID, HMID, HMID, HMID, HMID, H8}, NEAR, FAR}

const ALadderBeansGame::PlantInfo ALadderBeansGame::ms_aPlantInfo[NUM_PLANTS] = {
    LADDER_BEANS_ROW(2, 0.7f, -0.9325f, -0.7325f, -0.7325f, 1.0f, 1.43f),
    LADDER_BEANS_ROW(3, 0.7f, -0.74f, -0.54f, -0.54f, 1.0f, 1.02f),
    LADDER_BEANS_ROW(4, 0.8f, -0.74625f, -0.44625f, -0.44625f, 0.87f, 0.87f),
    LADDER_BEANS_ROW(5, 0.7f, -0.81625f, -0.61625f, -0.61625f, 0.5f, 1.2f),
    LADDER_BEANS_ROW(6, 0.7f, -0.6125f, -0.4125f, -0.4625f, 0.5f, 1.0f),
    LADDER_BEANS_ROW(7, 0.7f, -0.71375f, -0.51375f, -0.51375f, 1.0f, 1.0f),
    LADDER_BEANS_ROW(8, 0.8f, -1.015f, -0.715f, -0.715f, 0.5f, 1.3f),
    LADDER_BEANS_ROW(9, 0.7f, -0.9525f, -0.7525f, -0.7525f, 0.5f, 1.4f),
};

#undef LADDER_BEANS_ROW

namespace {

// Gives names such as "mweed02". GetPlantFromAreaName reads the digit at index 6, so a prefix of
// another length breaks the way back from area to plant.
const char kLadderBeansAreaFormat[] = "mweed%02d";
const char kLadderBeansUnitType[] = "milkweed";
const char kLadderBeansSeedType[] = "milkweed_seed";

// Checked downcast: null both for a null unit and for one that isn't animated, so callers test
// just the result.
AAnimatedUnit* LadderBeansAnimated(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit) : TNULL;
}

}  // namespace

void ALadderBeansGame::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&ALadderBeansGame::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("EnableMilkWeedForCurrentArea", &ALadderBeansGame::EnableMilkWeedForCurrentArea));
}

void ALadderBeansGame::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Ignores both arguments and looks up the active game at call time, so the table can be
// initialised before any game exists.
void* ALadderBeansGame::GetScriptInstance(AFunctionTable*, void*)
{
  return ms_pActive;
}

AFunctionTable* ALadderBeansGame::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

ALadderBeansGame::ALadderBeansGame() : m_bGrowing(TFALSE), m_pPlants(TNULL), m_apStalks{}, m_apStalkCollision{} {}

ALadderBeansGame::~ALadderBeansGame()
{
  // A newer game may have taken over the pointer through its own Create; clearing it
  // unconditionally would cut that one off from scripts.
  if (ms_pActive == this) ms_pActive = TNULL;
  DestroyStalks();
  // The listener holds this object as its caller, so it must not outlive it.
  m_oPopupListener.Disconnect();
}

// Table look-ups.

TINT32 ALadderBeansGame::GetPlantNumber(TUINT32 a_uiPlant)
{
  return a_uiPlant < TUINT32(NUM_PLANTS) ? ms_aPlantInfo[a_uiPlant].m_iNumber : -1;
}

// Maps an area name to a table index, not to the plant's number: "mweed02" has '2' at index 6 and
// gives 0, "mweed09" gives 7. The prefix isn't compared, and a null or shorter name gives -1.
TINT32 ALadderBeansGame::GetPlantFromAreaName(const char* a_szName)
{
  if (!a_szName || strlen(a_szName) < 7) return -1;
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
    if (a_szName[6] == char('0' + ms_aPlantInfo[i].m_iNumber)) return i;
  return -1;
}

// Sum of the start height and all eight growths, negative for a grown plant. The first row gives
// 0.7 - 0.9325 - 7 × 0.7325 = -5.36. The index must be valid, as it isn't checked here.
TFLOAT ALadderBeansGame::FullHeight(TINT32 a_iPlant)
{
  TFLOAT fFull = 0.0f;
  for (TFLOAT fHeight : ms_aPlantInfo[a_iPlant].m_afHeights) fFull += fHeight;
  return fFull;
}

// True from the first stage on, the full one included; false for a bad index or before Create has
// bound the data.
TBOOL ALadderBeansGame::IsPlanted(TUINT32 a_uiPlant) const
{
  return a_uiPlant < TUINT32(NUM_PLANTS) && m_pPlants && m_pPlants[a_uiPlant].m_iStage > 0;
}

TINT32 ALadderBeansGame::GetPlantIndex(const AUnit* a_pUnit) const
{
  // Empty stalk slots are null, so without this test a null unit would match the first of them.
  if (!a_pUnit) return -1;
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
    if (m_apStalks[i] == a_pUnit) return i;
  return -1;
}

// Areas.

const char* ALadderBeansGame::GetAreaName(const AInteriorArea* a_pArea)
{
  AInteriorNetwork* pNetwork = a_pArea ? a_pArea->GetNetwork() : TNULL;
  return pNetwork ? pNetwork->GetAreaName(a_pArea->GetIndex()).GetString() : TNULL;
}

// Null when there is no manager or network, or when the network doesn't know the name.
static AInteriorArea* LadderBeansFindArea(const char* a_szName)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  if (!pNetwork) return TNULL;
  const TINT32 iArea = pNetwork->GetAreaIndex(TPString8(a_szName));
  return iArea >= 0 ? pNetwork->GetNode(iArea) : TNULL;
}

void ALadderBeansGame::SetAreaOpen(const char* a_szName, TBOOL a_bOpen)
{
  AInteriorArea* pArea = LadderBeansFindArea(a_szName);
  if (!pArea) return;
  if (a_bOpen)
    pArea->m_uiFlags &= ~AREA_CLOSED;
  else
    pArea->m_uiFlags |= AREA_CLOSED;
}

// a_szName is an output buffer of at least AREA_NAME_SIZE characters. It is filled even when no
// area is found, so callers can use the name regardless of the result.
AInteriorArea* ALadderBeansGame::GetPlantArea(TUINT32 a_uiPlant, char* a_szName)
{
  snprintf(a_szName, AREA_NAME_SIZE, kLadderBeansAreaFormat, int(GetPlantNumber(a_uiPlant)));
  return LadderBeansFindArea(a_szName);
}

// Horizontal unit vector from the position towards the area's special point 1; an offset of (3, 4)
// in x and z gives (0.6, 0, 0.8). The +z default stays when the point is missing or coincides with
// the position, which also avoids a division by zero.
void ALadderBeansGame::GetStalkDirection(const AInteriorArea* a_pArea, const TVector4& a_rPosition, TVector4& a_rOut)
{
  const TVector4* pPoint = a_pArea ? a_pArea->GetSpecialPoint(1) : TNULL;
  a_rOut.Set(0.0f, 0.0f, 1.0f, 1.0f);
  if (!pPoint) return;
  const TFLOAT fX = pPoint->x - a_rPosition.x, fZ = pPoint->z - a_rPosition.z;
  const TFLOAT fLength = sqrtf(fX * fX + fZ * fZ);
  if (fLength > 0.0f) a_rOut.Set(fX / fLength, 0.0f, fZ / fLength, pPoint->w);
}

TBOOL ALadderBeansGame::GetStalkTop(const AInteriorArea* a_pArea, TVector4& a_rOut)
{
  // Covers a null area too: its name is null, the index comes back as -1, and the area is never
  // dereferenced.
  const TINT32 iPlant = GetPlantFromAreaName(GetAreaName(a_pArea));
  if (iPlant < 0) return TFALSE;
  a_pArea->GetCentre(a_rOut);
  a_rOut.y = a_pArea->GetSpecialHeight();
  TVector4 vDirection;
  GetStalkDirection(a_pArea, a_rOut, vDirection);
  // Half a unit beyond where PlaceStalk puts a fully grown stalk.
  const TFLOAT fOffset = ms_aPlantInfo[iPlant].m_fFarOffset + 0.5f;
  a_rOut.x += vDirection.x * fOffset;
  a_rOut.z += vDirection.z * fOffset;
  return TTRUE;
}

// Where the stalk stands at its start height: the area's centre moved by the near offset alone.
// Unlike GetStalkTop, it keeps the centre's own y.
TBOOL ALadderBeansGame::GetAreaMilkweedPosition(const AInteriorArea* a_pArea, TVector4& a_rOut)
{
  const TINT32 iPlant = GetPlantFromAreaName(GetAreaName(a_pArea));
  if (iPlant < 0) return TFALSE;
  a_pArea->GetCentre(a_rOut);
  TVector4 vDirection;
  GetStalkDirection(a_pArea, a_rOut, vDirection);
  const TFLOAT fOffset = ms_aPlantInfo[iPlant].m_fNearOffset;
  a_rOut.x += vDirection.x * fOffset;
  a_rOut.z += vDirection.z * fOffset;
  a_rOut.w = 1.0f;
  return TTRUE;
}

// Stalks.

void ALadderBeansGame::SetStalkActive(AUnit* a_pUnit, TBOOL a_bActive)
{
  if (!a_pUnit) return;
  ACollisionObject* pCollision = a_pUnit->GetCollisionObject();
  // Collision is switched off first in either case, so Enable below runs on a disabled object and
  // a repeated activation is harmless to the order of calls.
  if (pCollision && pCollision->IsEnabled()) pCollision->Disable();
  AAnimatedUnit* pAnimated = LadderBeansAnimated(a_pUnit);
  if (a_bActive)
  {
    if (pCollision) pCollision->Enable();
    if (pAnimated) pAnimated->AddFlags(STALK_TARGET_FLAG);
  }
  else if (pAnimated)
  {
    pAnimated->RemoveFlags(STALK_TARGET_FLAG);
  }
}

// Binds the saved plants and spawns one stalk per plot that has an area, planted or not. It
// returns true even without save data; the null m_pPlants then turns the other calls into no-ops.
TBOOL ALadderBeansGame::Create()
{
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  m_pPlants = pPersist ? pPersist->GetPlants() : TNULL;
  m_bGrowing = TFALSE;
  ms_pActive = this;
  if (!m_pPlants) return TTRUE;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    ASimPersistData::Plant& rPlant = m_pPlants[i];
    // A saved rising flag would block the plant: Grow refuses a rising one, and Update does
    // nothing while m_bGrowing is false, as it is at this point.
    rPlant.m_uiFlags &= TUINT8(~FLAG_RISING);
    char szName[AREA_NAME_SIZE];
    AInteriorArea* pArea = GetPlantArea(TUINT32(i), szName);
    // The open state is derived afresh from the saved stage, so it needs no saving of its own.
    SetAreaOpen(szName, rPlant.m_iStage == FULL_STAGE);
    // A plant without its area has nowhere to stand.
    if (!pArea || !pUnits) continue;
    AUnit* pUnit = pUnits->SpawnUnitByName(TPString8(kLadderBeansUnitType),
                                          AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0, -1, -1, TTRUE));
    m_apStalks[i] = pUnit;
    if (!pUnit) continue;
    // Named after its plot, so that the milk that hits it marks the plot's
    // entry of the play state's collectible tracker.
    if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) pNames->SetUnitName(TPString8(szName), pUnit->GetId());
    AAnimatedUnit* pAnimated = LadderBeansAnimated(pUnit);
    AModelInstance* pModel = pAnimated ? pAnimated->GetModelInstance() : TNULL;
    if (pModel)
    {
      pModel->DisableSkinHDLighting();
      pModel->SetPositionAndDirection(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    }
    // The steer must exist before PlaceStalk, which writes the stalk's position through it; until
    // then the unit sits at the origin.
    pUnit->SetSteerType(&TGetClass(AStationarySteer));
    TSceneObject* pScene = pModel ? pModel->GetSceneObject() : TNULL;
    TModel* pTModel = pScene && pScene->GetInstance() ? pScene->GetInstance()->GetModel() : TNULL;
    if (pTModel && pTModel->GetNumCollisionMeshes() > 0)
    {
      m_apStalkCollision[i] = new ACollisionObjectMesh;
      m_apStalkCollision[i]->CreateFromSceneObject(pScene);
    }
    PlaceStalk(pArea);
    // Only stages between planted and full are targets. An unplanted stalk is there but inactive,
    // and a full one needs no more growth.
    SetStalkActive(pUnit, rPlant.m_iStage > 0 && rPlant.m_iStage < FULL_STAGE);
  }
  return TTRUE;
}

// Releases units and meshes but leaves the saved stages alone, as the plant data belongs to
// ASimPersistData. Dropping the pointer makes later Plant, Grow and Update calls return at once.
void ALadderBeansGame::DestroyStalks()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    if (m_apStalks[i] && pUnits) pUnits->DestroyUnit(m_apStalks[i]);
    m_apStalks[i] = TNULL;
    delete m_apStalkCollision[i];
    m_apStalkCollision[i] = TNULL;
  }
  m_pPlants = TNULL;
}

// Places a stalk from its current height sum. It can be called repeatedly, and does so each frame
// while the plant rises.
void ALadderBeansGame::PlaceStalk(const AInteriorArea* a_pArea)
{
  const TINT32 iPlant = GetPlantFromAreaName(GetAreaName(a_pArea));
  if (iPlant < 0 || !m_pPlants) return;
  const PlantInfo& rInfo = ms_aPlantInfo[iPlant];
  const ASimPersistData::Plant& rPlant = m_pPlants[iPlant];
  AUnit* pUnit = m_apStalks[iPlant];
  if (!pUnit) return;
  AAnimatedUnit* pAnimated = LadderBeansAnimated(pUnit);
  if (pAnimated) pAnimated->SetHeight(rPlant.m_fHeightSum);

  TVector4 vPosition;
  a_pArea->GetCentre(vPosition);
  vPosition.y = a_pArea->GetSpecialHeight();
  TVector4 vDirection;
  GetStalkDirection(a_pArea, vPosition, vDirection);
  const TFLOAT h0 = rInfo.m_afHeights[0];
  const TFLOAT fSpan = FullHeight(iPlant) - h0;
  // Share of the full growth reached: 0 at the start height, 1 at full height. In the first row, a
  // sum of -0.2325 gives -0.9325 / -6.06 ≈ 0.154, and so an offset of 1.0 + 0.43 × 0.154 ≈ 1.066.
  const TFLOAT t = fSpan != 0.0f ? (rPlant.m_fHeightSum - h0) / fSpan : 0.0f;
  const TFLOAT fOffset = rInfo.m_fNearOffset + (rInfo.m_fFarOffset - rInfo.m_fNearOffset) * t;
  vPosition.x += vDirection.x * fOffset;
  vPosition.z += vDirection.z * fOffset;
  if (ASteer* pSteer = pUnit->GetSteer())
  {
    pSteer->SetPosition(vPosition);
    pSteer->SetDirection(vDirection);
  }
  // The unit searches (a squirt's hit among them) find it where it stands.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->RehashUnit(pUnit);
  // Added only after the steer has its position: the unit stays at the area's special height while
  // just the model is shifted by the growth.
  vPosition.y += rPlant.m_fHeightSum;
  AModelInstance* pModel = pAnimated ? pAnimated->GetModelInstance() : TNULL;
  if (pModel) pModel->SetPositionAndDirection(vPosition, vDirection);
  if (m_apStalkCollision[iPlant]) m_apStalkCollision[iPlant]->RefreshBounds();
}

// Planting and growing.

void ALadderBeansGame::Plant(TUINT32 a_uiPlant)
{
  // Only an unplanted plot passes, so a refused call costs no seed.
  if (a_uiPlant >= TUINT32(NUM_PLANTS) || !m_pPlants || m_pPlants[a_uiPlant].m_iStage != 0) return;
  ASimPersistData::Plant& rPlant = m_pPlants[a_uiPlant];
  rPlant.m_iStage = 1;
  rPlant.m_uiFlags |= FLAG_RISING;
  // Moves the target only; Update brings m_fHeightSum down to it over the following frames.
  rPlant.m_fHeight += ms_aPlantInfo[a_uiPlant].m_afHeights[1];
  SetStalkActive(m_apStalks[a_uiPlant], TTRUE);
  m_bGrowing = TTRUE;
  TakeSeed();
}

void ALadderBeansGame::TakeSeed()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AInventoryGroupComponent* pInventory = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  if (!pInventory) return;
  const TPString8 strSeed(kLadderBeansSeedType);
  // One seed off the first stack found: a stack of several keeps the rest
  // (destroying the stack's unit would leave its count without a type).
  for (const char* szGroup : {"Hand", "Equip"})
  {
    AInventoryComponent* pGroup = pInventory->GetGroup(TPString8(szGroup));
    if (pGroup && pGroup->FindItemByTypeName(strSeed))
    {
      pGroup->RemoveItems(strSeed, 1, TTRUE);
      return;
    }
  }
  // Reached only when neither group held a seed; then the whole inventory is searched.
  pInventory->RemoveItems(strSeed, 1, TTRUE);
}

// Script entry point: plants in the area where the first player stands. The area must be special
// and still closed, which rules out a fully grown plot, and Plant itself turns down one already
// planted.
void ALadderBeansGame::EnableMilkWeedForCurrentArea()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(APlayerSteer))) return;
  const AInteriorArea* pArea = static_cast<APlayerSteer*>(pSteer)->GetCurrentArea();
  if (!pArea || !pArea->HasFlag(AInteriorArea::FLAG_SPECIAL) || !pArea->HasFlag(AREA_CLOSED)) return;
  const TINT32 iPlant = GetPlantFromAreaName(GetAreaName(pArea));
  if (iPlant >= 0) Plant(TUINT32(iPlant));
}

// Advances a plant by one stage, once its previous rise is over. Stages 1 to 7 pass, so the
// incremented stage indexes at most the last height, 8.
void ALadderBeansGame::Grow(TUINT32 a_uiPlant)
{
  if (a_uiPlant >= TUINT32(NUM_PLANTS) || !m_pPlants) return;
  ASimPersistData::Plant& rPlant = m_pPlants[a_uiPlant];
  if (rPlant.m_iStage < 1 || rPlant.m_iStage > 7 || (rPlant.m_uiFlags & FLAG_RISING)) return;
  rPlant.m_iStage++;
  rPlant.m_uiFlags |= FLAG_RISING;
  rPlant.m_fHeight += ms_aPlantInfo[a_uiPlant].m_afHeights[rPlant.m_iStage];
  m_bGrowing = TTRUE;
  // Progress and pop-up come as the last rise begins; the area opens only when Update completes
  // it.
  if (rPlant.m_iStage == FULL_STAGE) OnFullyGrown();
}

void ALadderBeansGame::OnFullyGrown()
{
  // The count includes the plant that has just grown, since Grow raises its stage before calling.
  TINT32 n = 0;
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
    if (m_pPlants[i].m_iStage == FULL_STAGE) n++;
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  const TUINT32 uiFlags = pProgress ? pProgress->GetUnlockedFlags() : 0;
  // Each count has one bit in either range: n = 1 tests 0x4000 and 0x800000, n = 8 tests 0x200000
  // and 0x40000000. Both must be set to skip the pop-up; without progress data it is shown.
  if ((uiFlags & (0x2000u << n)) && (uiFlags & (0x400000u << n))) return;

  if (pProgress) pProgress->UnlockLadderBeansFlags(TINT8(n));
  AScreenRequest oPopup(AScreenRequest::KIND_MESSAGE_POPUP);
  oPopup.iValue = STRING_POPUP_TITLE;
  oPopup.iFlag = STRING_POPUP_TEXT;
  AStateStackService::Get().Request(oPopup);
  TGenericEmitter* pEmitter = oPopup.pEmitter;
  if (pEmitter) m_oPopupListener.Connect(*pEmitter, this, &ALadderBeansGame::PopupCallback, 0);
}

// Static bridge for the emitter: the caller is the object given to Connect, the owner the pop-up's
// state.
TBOOL ALadderBeansGame::PopupCallback(void* a_pCaller, void* a_pOwner, void*)
{
  return static_cast<ALadderBeansGame*>(a_pCaller)->OnPopupResponse(static_cast<AGameState*>(a_pOwner));
}

TBOOL ALadderBeansGame::OnPopupResponse(AGameState* a_pPopup)
{
  m_oPopupListener.Disconnect();
  // The answering pop-up is the current state.
  if (a_pPopup) AStateStackService::Get().PopCurrentGameState();
  AStateStackService::Get().SetGamePaused(TFALSE);
  return TTRUE;
}

// Frames.

TBOOL ALadderBeansGame::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bGrowing || !m_pPlants) return TFALSE;
  TBOOL bRising = TFALSE;
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    ASimPersistData::Plant& rPlant = m_pPlants[i];
    if (!(rPlant.m_uiFlags & FLAG_RISING)) continue;
    char szName[AREA_NAME_SIZE];
    AInteriorArea* pArea = GetPlantArea(TUINT32(i), szName);
    // One height unit per unit of time, so a growth of -0.7325 takes 0.7325. The overshoot is
    // snapped to the target below, keeping frame-rate errors from adding up over the stages.
    rPlant.m_fHeightSum -= a_fDeltaTime;
    if (rPlant.m_fHeightSum < rPlant.m_fHeight)
    {
      rPlant.m_fHeightSum = rPlant.m_fHeight;
      rPlant.m_uiFlags &= TUINT8(~FLAG_RISING);
      if (rPlant.m_iStage == FULL_STAGE)
      {
        SetAreaOpen(szName, TTRUE);
        SetStalkActive(m_apStalks[i], TFALSE);
      }
    }
    else
    {
      bRising = TTRUE;
    }
    if (pArea) PlaceStalk(pArea);
  }
  if (bRising) return TFALSE;
  m_bGrowing = TFALSE;
  return TTRUE;
}

// Fades stalks by horizontal distance from the camera; height is left out, so a camera high above
// a stalk still counts as near.
void ALadderBeansGame::UpdateFade()
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return;
  const TVector4& rEye = pCamera->GetTranslation();
  for (TINT32 i = NUM_PLANTS - 1; i >= 0; i--)
  {
    AAnimatedUnit* pUnit = LadderBeansAnimated(m_apStalks[i]);
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    if (!pSteer) continue;
    TVector4 rAt;
    pSteer->GetPosition(rAt);
    const TFLOAT fX = rEye.x - rAt.x, fZ = rEye.z - rAt.z;
    pUnit->SetOpacity(GetFadeOpacity(fX * fX + fZ * fZ));
  }
}

// Takes a squared distance, so FADE_NEAR and FADE_FAR are squared too and no root is needed.
// Between them opacity falls linearly with the square, and meets 0 at the far end only if
// FADE_RATE is 1 / (FADE_FAR - FADE_NEAR).
TFLOAT ALadderBeansGame::GetFadeOpacity(TFLOAT a_fSquaredDistance)
{
  if (a_fSquaredDistance > FADE_FAR) return 0.0f;
  if (a_fSquaredDistance < FADE_NEAR) return 1.0f;
  return 1.0f - (a_fSquaredDistance - FADE_NEAR) * FADE_RATE;
}
