/*
 * Carries out one step of staging a conversation, chosen by the flags that Parse collects. Start
 * does the camera, reset and unset steps; Update does the bubble and setup steps and reports
 * running until they are through. A setup waits for the terrain, moves the camera rig, casts the
 * category's units in slot order and puts actors at the rig's stand points. A camera step belongs
 * before a setup, because the setup works with whichever rig is selected.
 */
#include "Units/Activities/ASpeechSeqActivity.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Helpers/AGameTimeManager.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASpeechCameraService.h"
#include "Services/ASpeechDialogService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechSeqActivity, AInteractionActivity, 0, 1)

TFLOAT ASpeechSeqActivity::s_fTerrainWaitTime = 0.0f;

namespace {

constexpr const char* kSpeechSeqOwner = "ASpeechSeqActivity";
constexpr TINT32 kSpeechSeqMaxUnits = 32;
// The speech camera keeps four actors.
constexpr TINT32 kSpeechSeqMaxActors = 4;

struct SpeechSeqAction
{
  const char* szName;
  TUINT16 uiFlags;
};

// Names are compared whole, so an action sets the flags of its own row alone:
// "setupactorsfromlocatorskippos" gives 0x2 | 0x200 | 0x40 = 0x242. "bubble" has no row because
// its flag depends on its "value" key.
const SpeechSeqAction s_aSpeechSeqActions[] = {
    {"camera", ASpeechSeqActivity::SPEECHSEQ_CAMERA},
    {"setupactors", ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS},
    {"swapsetupactors", ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS},
    {"setupactorsskipposition", ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS | ASpeechSeqActivity::SPEECHSEQ_SKIP_POSITION},
    {"setupactorsfromlocator", ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS | ASpeechSeqActivity::SPEECHSEQ_FROM_LOCATOR},
    {"setupactorsfromlocatorskippos",
     ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS | ASpeechSeqActivity::SPEECHSEQ_FROM_LOCATOR | ASpeechSeqActivity::SPEECHSEQ_SKIP_POSITION},
    {"resetactors", ASpeechSeqActivity::SPEECHSEQ_RESET_ACTORS},
    {"unsetactors", ASpeechSeqActivity::SPEECHSEQ_UNSET_ACTORS},
};

void SpeechSeqSetMarker(AUnit* a_pUnit, TBOOL a_bActive)
{
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->SetMarkerActive(a_pUnit, a_bActive);
}

// The goal of the current interior network: its position (floor height
// measured when unknown) and area.
TBOOL SpeechSeqGoal(const char* a_szName, TVector4& a_rCentre, TINT32& a_riArea)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  AInteriorGoal* pGoal = pNetwork && a_szName && *a_szName ? pNetwork->GetGoal(TPString8(a_szName)) : TNULL;
  // A missing network, name or goal leaves both outputs as the caller set them, which PlaceSetup
  // relies on since it ignores the result.
  if (!pGoal) return TFALSE;
  pGoal->UpdateFloorHeightIfUnknown();
  pGoal->GetPosition(a_rCentre);
  a_riArea = pGoal->GetAreaIndex();
  return TTRUE;
}

const char* SpeechSeqTypeName(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  return pType ? pType->GetName().GetCString() : "";
}

TBOOL SpeechSeqIsPlayer(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AUnitPlayer));
}

// Back to the player's own control (the steer's speech mode off).
void SpeechSeqPlayerControl(AUnit* a_pUnit, TBOOL a_bScene)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(APlayerSteer))) pSteer->SetSpeechDialogMode(a_bScene);
}

}  // namespace

// "convpoint_01" is the rig a camera step selects when its data names no "model". The goal starts
// empty, which sends PlaceSetup to the quest tier goals.
ASpeechSeqActivity::ASpeechSeqActivity() : m_ui16Flags(0), m_Model("convpoint_01"), m_IdleAux("idle_aux"), m_IdleLp("idle_lp") {}

TBOOL ASpeechSeqActivity::Parse(const PBProperties* a_pBlock)
{
  const char* szAction = a_pBlock ? AInteractionData::AsString(a_pBlock->GetProperty("action")) : TNULL;
  for (const SpeechSeqAction& rAction : s_aSpeechSeqActions)
    if (szAction && strcmp(szAction, rAction.szName) == 0) m_ui16Flags |= rAction.uiFlags;
  if (szAction && strcmp(szAction, "camera") == 0)
  {
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("model")) AInteractionData::ReadPString(pValue, m_Model, kSpeechSeqOwner, "model");
  }
  else if (szAction && strcmp(szAction, "bubble") == 0)
  {
    // A "bubble" action without "value" keeps false and so closes the bubbles.
    TBOOL bValue = TFALSE;
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("value")) AInteractionData::ReadBool(pValue, bValue, kSpeechSeqOwner, "value");
    m_ui16Flags |= bValue ? SPEECHSEQ_BUBBLE_ON : SPEECHSEQ_BUBBLE_OFF;
  }
  else if (m_ui16Flags & SPEECHSEQ_SETUP_ACTORS)
  {
    // Reached by flag, not by name, so every setup variant reads it. With SPEECHSEQ_FROM_LOCATOR
    // the name is that of a terrain locator instead of a network goal.
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("goal")) AInteractionData::ReadPString(pValue, m_Goal, kSpeechSeqOwner, "goal");
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Turns the markers of the category's units back on after the camera step in Start turned them
// off. Player units leave the steer's speech mode; others go into "idle_lp" only when a_bIdle is
// set and they have that animation.
void ASpeechSeqActivity::ReleaseUnits(AInteractionSequence* a_pSequence, TBOOL a_bIdle)
{
  AUnit* apUnits[kSpeechSeqMaxUnits];
  const TINT32 iCount = a_pSequence ? a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kSpeechSeqMaxUnits) : 0;
  for (TINT32 i = 0; i < iCount; i++)
  {
    SpeechSeqSetMarker(apUnits[i], TTRUE);
    if (SpeechSeqIsPlayer(apUnits[i]))
      SpeechSeqPlayerControl(apUnits[i], TFALSE);
    else if (a_bIdle && ASpeechActivity::HasAnimation(apUnits[i], m_IdleLp))
      ASpeechActivity::PlayAnimation(apUnits[i], m_IdleLp, TTRUE);
  }
}

TINT32 ASpeechSeqActivity::Start(AInteractionSequence* a_pSequence)
{
  ASpeechCameraService& rCamera = ASpeechCameraService::Get();
  if (m_ui16Flags & SPEECHSEQ_CAMERA)
  {
    rCamera.MakeCurrent();
    rCamera.SelectRigByName(m_Model.GetCString());
    rCamera.ClearShot();
    rCamera.HideHUD();
    AUnit* apUnits[kSpeechSeqMaxUnits];
    const TINT32 iCount = a_pSequence ? a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kSpeechSeqMaxUnits) : 0;
    for (TINT32 i = 0; i < iCount; i++) SpeechSeqSetMarker(apUnits[i], TFALSE);
  }
  else if (m_ui16Flags & SPEECHSEQ_RESET_ACTORS)
  {
    // Only the camera calls depend on the service being present; the units are released either
    // way. Reset also returns them to idle, while unset below leaves their animation alone.
    if (rCamera.IsPresent())
    {
      rCamera.ReleaseActors(TFALSE);
      rCamera.RestoreHUD();
    }
    ReleaseUnits(a_pSequence, TTRUE);
  }
  else if (m_ui16Flags & SPEECHSEQ_UNSET_ACTORS)
  {
    if (rCamera.IsPresent())
    {
      rCamera.ReleaseAll();
      rCamera.RestoreHUD();
    }
    ReleaseUnits(a_pSequence, TFALSE);
  }
  return RESULT_FINISHED;
}

TINT32 ASpeechSeqActivity::Update(AInteractionSequence* a_pSequence)
{
  ASpeechDialogService* pDialogs = &ASpeechDialogService::Get();
  // A false result from the service is reported as running, so the request can be made again on
  // the next update.
  if (m_ui16Flags & SPEECHSEQ_BUBBLE_ON) return !pDialogs || pDialogs->OpenDialog() ? RESULT_FINISHED : RESULT_RUNNING;
  if (m_ui16Flags & SPEECHSEQ_BUBBLE_OFF) return !pDialogs || pDialogs->CloseAllDialogs() ? RESULT_FINISHED : RESULT_RUNNING;
  if (m_ui16Flags & SPEECHSEQ_SETUP_ACTORS) return SetupActors(a_pSequence);
  return RESULT_FINISHED;
}

// True while the setup has to hold. The call that first finds the terrain missing sets the flag,
// zeroes the clock and starts the load screen; later calls add their frame time. Terrain that is
// loaded from the start costs no wait.
TBOOL ASpeechSeqActivity::WaitForTerrain(AInteractionSequence* a_pSequence)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TBOOL bLoaded = !pTerrain || pTerrain->IsLoaded();
  ALoadScreenService& rLoadScreen = ALoadScreenService::Get();
  if (m_ui16Flags & SPEECHSEQ_WAIT_TERRAIN)
  {
    s_fTerrainWaitTime += a_pSequence ? a_pSequence->GetCursor().m_fDeltaTime : 0.0f;
    // The comparison is strict: with steps of 0.25 s the clock reads 0.25, 0.5 and 0.75, so the
    // wait can end on the third step at the earliest, and then only with the terrain loaded.
    if (s_fTerrainWaitTime > TERRAIN_WAIT && bLoaded)
    {
      m_ui16Flags &= ~SPEECHSEQ_WAIT_TERRAIN;
      rLoadScreen.EndLoadScreen();
      AStateStackService::Get().ShowOverlay(TTRUE, TFALSE, 1.0f, TFALSE);
    }
    if (rLoadScreen.IsLoadScreenShown())
    {
      rLoadScreen.UpdateLoadScreen();
      return TTRUE;
    }
    // Still waiting with no screen up: the time goes on.
    return (m_ui16Flags & SPEECHSEQ_WAIT_TERRAIN) != 0;
  }
  if (bLoaded) return TFALSE;
  m_ui16Flags |= SPEECHSEQ_WAIT_TERRAIN;
  s_fTerrainWaitTime = 0.0f;
  rLoadScreen.StartLoadScreen();
  return TTRUE;
}

// Moves the rig to the first source that applies: the terrain locator, a participant's quest
// locator, then a goal. Both kinds of locator also set the rig's direction and return true; a goal
// gives only a position, so false tells SetupActors to look for a direction itself.
TBOOL ASpeechSeqActivity::PlaceSetup(AInteractionSequence* a_pSequence, TINT32& a_riArea)
{
  ASpeechCameraService& rCamera = ASpeechCameraService::Get();
  TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  if (m_ui16Flags & SPEECHSEQ_FROM_LOCATOR)
  {
    TMatrix44 oTransform = TMatrix44::IDENTITY;
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->GetLocatorTransform(m_Goal.GetCString(), oTransform);
    rCamera.SetRigMatrix(oTransform);
    return TTRUE;
  }
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  for (TINT32 i = 0; i < a_pSequence->GetNumParticipants(); i++)
  {
    AUnit* pUnit = a_pSequence->GetParticipantUnit(i);
    if (!pUnit || SpeechSeqIsPlayer(pUnit)) continue;
    TMatrix44 oLocator;
    if (!AAnimalPopulationManager::FindQuestLocator(oLocator, 1, SpeechSeqTypeName(pUnit), pQuests ? pQuests->GetAct() : 0, pQuests ? pQuests->GetTier() : 0))
      continue;
    rCamera.SetRigPosition(oLocator.GetTranslation());
    // The heading is basis vector 1 reversed and laid flat: (0, 0.6, 0.8) becomes (0, 0, -0.8)
    // before normalising. The length test is there for a vertical basis vector, which leaves
    // nothing to normalise.
    TVector4 vHeading(-oLocator.AsBasisVector4(1).x, 0.0f, -oLocator.AsBasisVector4(1).z, 1.0f);
    if (vHeading.MagnitudeSq() > 0.0f) vHeading.Normalise();
    rCamera.SetRigDirection(vHeading);
    return TTRUE;
  }
  if (m_Goal.IsEmpty())
  {
    AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
    // During the barn-explore game at night the barn's own conversation
    // goal would take the place of these; the game has none to give yet.
    const TBOOL bBarnNight = AGameMode::IsBarnExploreMiniGame() && AGameTimeManager::GetSingleton() && AGameTimeManager::GetSingleton()->IsItNight();
    for (TINT32 i = 0; pPopulation && !bBarnNight && i < a_pSequence->GetNumParticipants(); i++)
    {
      AUnit* pUnit = a_pSequence->GetParticipantUnit(i);
      if (!pUnit || SpeechSeqIsPlayer(pUnit)) continue;
      const char* szGoal = pPopulation->GetQuestTierGoal(SpeechSeqTypeName(pUnit));
      // The loop runs on after a hit: with several participants that have a goal, the last one
      // found decides centre and area, since a failed lookup leaves the earlier values in place.
      SpeechSeqGoal(szGoal, vCentre, a_riArea);
    }
  }
  else
    SpeechSeqGoal(m_Goal.GetCString(), vCentre, a_riArea);
  rCamera.SetRigPosition(vCentre);
  return TFALSE;
}

// Puts one actor at the stand point of its slot, facing the way the rig gives for that slot.
// Speech mode and the stop come first, so an actor for whom the rig has no stand point is still
// halted.
void ASpeechSeqActivity::PlaceActor(AUnit* a_pActor, TINT32 a_iSlot, TINT32 a_iArea)
{
  ASpeechCameraService& rCamera = ASpeechCameraService::Get();
  ASteer* pSteer = a_pActor->GetSteer();
  if (!pSteer) return;
  pSteer->SetSpeechDialogMode(TTRUE);
  pSteer->Stop();
  TVector4 vPosition;
  TVector4 vDirection;
  // A rig without the actor's stand point leaves the actor where it is.
  if (!rCamera.GetStandPoint(a_iSlot, vPosition) || !rCamera.GetFaceDirection(a_iSlot, vDirection)) return;
  const TBOOL bPlayer = SpeechSeqIsPlayer(a_pActor);
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  if (bPlayer && pCollision)
  {
    // Up is -y: the ray starts 1.5 below the stand point.
    const TVector4 vStart(vPosition.x, vPosition.y + 1.5f, vPosition.z, 1.0f);
    APhysics::ARay oRay(vStart, TVector4(0.0f, -1.0f, 0.0f, 1.0f), 40.0f);
    TFLOAT fDistance = 0.0f;
    // The player's height is set nine tenths of the way to the terrain hit: for a stand point at y
    // 10 the ray starts at 11.5, and a hit at distance 1.5 gives 11.5 - 1.35 = 10.15. Without a
    // hit the stand point's own height remains.
    if (pCollision->CollideRayWithTerrain(oRay, fDistance, 0xFFFFFFFFu)) vPosition.y = vStart.y - 0.9f * fDistance;
  }
  pSteer->SetPosition(vPosition);
  // Moved at once: the steer finds its place anew (the player's keeps its own).
  if (!pSteer->IsA(&TGetClass(APlayerSteer))) pSteer->Relocate();
  // An area of -1 means that no goal supplied one, so the steer's area is not overridden.
  if (a_iArea != -1 && pSteer->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(pSteer)->SetCurrentArea(a_iArea);
  pSteer->SetDirection(vDirection);
  if (bPlayer) return;
  ASpeechActivity::PlayAnimation(a_pActor, ASpeechActivity::HasAnimation(a_pActor, m_IdleAux) ? m_IdleAux : m_IdleLp, TTRUE);
  AAnimatableObject* pObject = a_pActor->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pActor)->GetAnimatableObject() : TNULL;
  if (pObject && pObject->GetModelInstance().Get()) pObject->GetModelInstance()->SetPosition(vPosition);
}

TINT32 ASpeechSeqActivity::SetupActors(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  if (WaitForTerrain(a_pSequence)) return RESULT_RUNNING;
  ASpeechCameraService& rCamera = ASpeechCameraService::Get();
  // Starts the camera's cast empty, so that the order of the AddActor calls below matches the slot
  // numbers handed to PlaceActor.
  rCamera.ClearActors();
  TINT32 iArea = -1;
  const TBOOL bPlaced = PlaceSetup(a_pSequence, iArea);

  // The cast: "alwyn" first in the third rig, then the player, then the
  // characters.
  AUnit* apUnits[kSpeechSeqMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kSpeechSeqMaxUnits);
  // Each entry of apUnits is added at most once by the three loops below, so this array needs no
  // more room than that one. Its order is the slot order: a player and two characters take slots
  // 0, 1 and 2, but in the third rig "alwyn" takes slot 0 and moves the player to 1.
  AUnit* apActors[kSpeechSeqMaxUnits];
  TINT32 iActors = 0;
  AUnit* pCharacter = TNULL;
  AUnit* pPlayer = TNULL;
  if (rCamera.GetSetupIndex() == 2)
  {
    AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
    const TINT32 iAlwyn = pNames ? pNames->GetUnitId(TPString8("alwyn")) : -1;
    for (TINT32 i = 0; i < iCount && !pCharacter; i++)
      if (iAlwyn != -1 && apUnits[i]->GetId() == iAlwyn) apActors[iActors++] = pCharacter = apUnits[i];
  }
  for (TINT32 i = 0; i < iCount; i++)
    if (SpeechSeqIsPlayer(apUnits[i]) && apUnits[i] != pCharacter) apActors[iActors++] = pPlayer = apUnits[i];
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (!apUnits[i]->IsA(&TGetClass(ACharacterUnit))) continue;
    TBOOL bListed = TFALSE;
    for (TINT32 j = 0; j < iActors; j++) bListed = bListed || apActors[j] == apUnits[i];
    if (bListed) continue;
    apActors[iActors++] = apUnits[i];
    if (!pCharacter) pCharacter = apUnits[i];
  }

  const TINT32 iSetup = rCamera.GetSetupIndex();
  if (!(m_ui16Flags & SPEECHSEQ_FROM_LOCATOR) && !bPlaced)
  {
    // Read before the actors are placed, because PlaceActor overwrites their facing and takes its
    // positions from the rig. Setup 0 uses the player's facing and setup 1 the character's; any
    // other leaves the rig's direction as it is.
    AUnit* pHeading = iSetup == 0 ? pPlayer : (iSetup == 1 ? pCharacter : TNULL);
    if (pHeading && pHeading->GetSteer()) rCamera.SetRigDirection(pHeading->GetSteer()->GetFacingRef());
  }
  // Beyond the camera's four actors nobody is placed.
  for (TINT32 i = 0; i < iActors && i < kSpeechSeqMaxActors; i++)
  {
    rCamera.AddActor(apActors[i]);
    // SPEECHSEQ_SKIP_POSITION spares the other actors only: a player is handed to PlaceActor in
    // either case.
    if (!(m_ui16Flags & SPEECHSEQ_SKIP_POSITION) || SpeechSeqIsPlayer(apActors[i])) PlaceActor(apActors[i], i, iArea);
  }
  // The shot and the looks need both a player and a character.
  if (!pPlayer || !pCharacter) return RESULT_FINISHED;
  rCamera.SetShotForUnit(1, pCharacter->GetId());
  for (TINT32 i = 0; i < iActors && i < kSpeechSeqMaxActors; i++)
  {
    AUnit* pActor = apActors[i];
    AUnitFacialComponent* pFace = pActor->GetComponent<AUnitFacialComponent>();
    const TBOOL bAttached = pActor->IsA(&TGetClass(AAnimatedUnit)) && static_cast<AAnimatedUnit*>(pActor)->GetAnimatableObject() &&
                            static_cast<AAnimatedUnit*>(pActor)->GetAnimatableObject()->GetAttachedParent();
    // An actor attached to a parent object is given no new look target, nor is one without a
    // facial component. Of the rest, the player looks at pCharacter and the others look at the
    // player.
    if (!pFace || bAttached) continue;
    pFace->LookAtUnitHead(pActor == pPlayer ? pCharacter : pPlayer, -1.0f);
  }
  return RESULT_FINISHED;
}
