// The population's quest markers and its part of the quick save.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Physics/ACollisionObject.h"
#include "Render/TRenderContext.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/AModelViewService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Components/AUnitComponent.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// RenderMarkers picks from this list by marker kind: kind 1 uses entry 0, kind 2 entry 1 and kind
// 4 entry 2. SetMarkersEnabled loads the models into m_apMarkerModels in the same order, so
// reordering the names changes which kind gets which model.
const char* const s_apMarkerModels[3] = {"data/models/exclamation", "data/models/question", "data/models/arrow"};
// The components a saved unit keeps, in the order they are written.
const char* const s_apSavedComponents[] = {"AUnitProfileComponent", "AUnitGameEventComponent", "AInteractionComponent",
                                          "AUnitBehaviour",        "ANPCBehaviourComponent",  "AInventoryComponent"};
// LoadUnits peeks at a name with this size before LoadUnit peeks at it again and reads it, so both
// must keep using the same limit to agree on which record comes next.
const TUINT32 NAME_BUFFER = 32;
const TFLOAT PI = 3.14159265358979f;
const char* const EXCLAMATION_TYPE = "exclamation";
const TFLOAT EXCLAMATION_VIEW_SIZE = 100.0f;
// In radians: pi / 3, which is 60 degrees.
const TFLOAT EXCLAMATION_VIEW_FOV = 1.0471976f;

// A null on either side counts as different, even when both are null. GetString gives null for
// index 0, so table entries without a name or type never match each other here.
TBOOL Equal2(const char* a_szA, const char* a_szB)
{
  return a_szA && a_szB && strcmp(a_szA, a_szB) == 0;
}

// Gives an empty reference for a null unit, so the callers need no check of their own.
TRef<AUnitProxy> ProxyOf(AUnit* a_pUnit)
{
  TRef<AUnitProxy> oProxy;
  if (a_pUnit) a_pUnit->GetProxyRef(oProxy);
  return oProxy;
}

// One condition under which LoadUnit gives a restored unit a question mark, whatever marker its
// spawn data asks for.
struct MarekPosseRule
{
  const char* m_szQuest;
  // The quest element that must be complete; with -1 it is enough that the quest is assigned.
  TINT32 m_iElement;
  const char* m_szUnit;
};

// Units that get a question mark while these quests are assigned.
const MarekPosseRule s_aQuestionMarks[] = {
    {"Marek Posse", 0, "corwen"},          {"Marek Posse", 1, "ormond"},      {"Marek Posse", 2, "ulric"},
    {"Marek Posse", 3, "tamsin"},          {"MAREK Flowers For Linnea", 0, "linnea"}, {"Linnea Mud Jumpers 2", -1, "corwen"},
    {"Tamsin Hitch-Hiker", -1, "marek"},   {"Linnea Chicken Launch 4", -1, "ormond"}, {"Gwenda Bike Race 4", -1, "tobyn"},
    {"Marek Golf 3", -1, "marek"},         {"Linnea Sharp Squirter 5", -1, "tovin"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Marker lists

void AAnimalPopulationManager::ResetMarkers()
{
  for (TINT32 i = 0; i < MAX_NUM_MARKERS; i++)
  {
    Marker& rMarker = m_aMarkers[i];
    rMarker.m_pUnit = TNULL;
    rMarker.m_oProxy = TNULL;
    rMarker.m_uiFlags = 0;
    rMarker.m_iKind = 0;
    rMarker.m_pPrev = i > 0 ? &m_aMarkers[i - 1] : TNULL;
    rMarker.m_pNext = i + 1 < MAX_NUM_MARKERS ? &m_aMarkers[i + 1] : TNULL;
  }
  m_pFreeMarkers = &m_aMarkers[0];
  m_pActiveMarkers = TNULL;
}

// Searches the active list by pointer without looking at the flags. A marker switched off by
// SetMarkerActive stays in that list and is still found, which is how it can be switched on again.
// A null unit gives null.
AAnimalPopulationManager::Marker* AAnimalPopulationManager::FindMarker(AUnit* a_pUnit) const
{
  for (Marker* pMarker = m_pActiveMarkers; pMarker && a_pUnit; pMarker = pMarker->m_pNext)
    if (pMarker->m_pUnit == a_pUnit) return pMarker;
  return TNULL;
}

// Counts the list, so markers whose MARKER_ACTIVE bit is clear are included.
TINT32 AAnimalPopulationManager::GetNumActiveMarkers() const
{
  TINT32 iCount = 0;
  for (Marker* pMarker = m_pActiveMarkers; pMarker; pMarker = pMarker->m_pNext) iCount++;
  return iCount;
}

// Works for the active list only: when the marker has no predecessor, m_pActiveMarkers is the head
// that moves on. Slots leave the free list by hand in SetMarker, because that list has its own
// head.
void AAnimalPopulationManager::UnlinkMarker(Marker* a_pMarker)
{
  if (a_pMarker->m_pPrev)
    a_pMarker->m_pPrev->m_pNext = a_pMarker->m_pNext;
  else if (m_pActiveMarkers == a_pMarker)
    m_pActiveMarkers = a_pMarker->m_pNext;
  if (a_pMarker->m_pNext) a_pMarker->m_pNext->m_pPrev = a_pMarker->m_pPrev;
  a_pMarker->m_pPrev = TNULL;
  a_pMarker->m_pNext = TNULL;
}

// Keeps markers of one kind next to each other. The new marker goes in front of the first one of
// its kind, or to the head when there is none. With kinds 1, 1, 2 in the list, a new 2 gives 1, 1,
// 2, 2 with the new one third, and a new 4 gives 4, 1, 1, 2. The marker must not be in any list
// when this is called.
void AAnimalPopulationManager::InsertMarker(Marker* a_pMarker)
{
  Marker* pFirst = m_pActiveMarkers;
  while (pFirst && pFirst->m_iKind != a_pMarker->m_iKind) pFirst = pFirst->m_pNext;
  if (!pFirst || pFirst == m_pActiveMarkers)
  {
    a_pMarker->m_pPrev = TNULL;
    a_pMarker->m_pNext = m_pActiveMarkers;
    if (m_pActiveMarkers) m_pActiveMarkers->m_pPrev = a_pMarker;
    m_pActiveMarkers = a_pMarker;
    return;
  }
  // The first marker of the kind is not the head here, so it has a predecessor and m_pPrev can be
  // followed without a check.
  a_pMarker->m_pPrev = pFirst->m_pPrev;
  a_pMarker->m_pNext = pFirst;
  pFirst->m_pPrev->m_pNext = a_pMarker;
  pFirst->m_pPrev = a_pMarker;
}

// The proxy is asked for its unit and the result is only compared with the stored pointer, which
// is not followed. The functions that go over the whole list to draw or update markers call this
// first, so that they do not touch a destroyed unit.
void AAnimalPopulationManager::PruneMarkers()
{
  for (Marker* pMarker = m_pActiveMarkers; pMarker;)
  {
    // The successor is read before the marker is freed, because FreeMarker relinks the slot into
    // the free list and the walk would go on there.
    Marker* pNext = pMarker->m_pNext;
    if (!pMarker->m_oProxy || pMarker->m_oProxy->GetUnit() != pMarker->m_pUnit) FreeMarker(pMarker);
    pMarker = pNext;
  }
}

// Returns a marker of the active list to the front of the free list. A caller that is walking the
// active list must fetch the next marker beforehand.
void AAnimalPopulationManager::FreeMarker(Marker* a_pMarker)
{
  // The map icon is identified by the proxy, so it has to go before the reference is cleared
  // below.
  AHudService::Get().RemoveMapIcon(a_pMarker->m_oProxy);
  UnlinkMarker(a_pMarker);
  a_pMarker->m_pUnit = TNULL;
  a_pMarker->m_oProxy = TNULL;
  a_pMarker->m_uiFlags = 0;
  a_pMarker->m_pNext = m_pFreeMarkers;
  if (m_pFreeMarkers) m_pFreeMarkers->m_pPrev = a_pMarker;
  m_pFreeMarkers = a_pMarker;
}

// Gives the unit a marker, or changes the one it has, so a unit never holds two. A new marker
// takes a free slot and gets a map icon. The same kind again only rewrites the flags, which can
// turn a temporary marker into a lasting one or switch an inactive one on. Another kind moves the
// marker to that kind's place in the list and keeps its icon.
void AAnimalPopulationManager::SetMarker(AUnit* a_pUnit, TINT32 a_iKind, TBOOL a_bTemporary)
{
  if (!a_pUnit) return;
  const TUINT32 uiFlags = a_bTemporary ? (MARKER_ACTIVE | MARKER_TEMPORARY) : MARKER_ACTIVE;
  Marker* pMarker = FindMarker(a_pUnit);
  if (!pMarker)
  {
    // Kinds other than 1, 2 and 4 are not valid.
    if (a_iKind != 1 && a_iKind != 2 && a_iKind != 4) return;
    // With all MAX_NUM_MARKERS slots in use, the request is dropped without a message and the unit
    // gets neither marker nor icon.
    pMarker = m_pFreeMarkers;
    if (!pMarker) return;
    m_pFreeMarkers = pMarker->m_pNext;
    if (m_pFreeMarkers) m_pFreeMarkers->m_pPrev = TNULL;
    pMarker->m_pPrev = TNULL;
    pMarker->m_pNext = TNULL;
    pMarker->m_pUnit = a_pUnit;
    pMarker->m_oProxy = ProxyOf(a_pUnit);
    pMarker->m_uiFlags = uiFlags;
    pMarker->m_iKind = a_iKind;
    AHudService::Get().AddMapIcon(ProxyOf(a_pUnit), 1, 0.5f, 0);
  }
  else if (pMarker->m_iKind == a_iKind)
  {
    pMarker->m_uiFlags = uiFlags;
    return;
  }
  else
  {
    if (a_iKind != 1 && a_iKind != 2 && a_iKind != 4) return;
    // The marker must leave the list before its kind changes, since InsertMarker places it by kind
    // and expects it to be unlinked.
    UnlinkMarker(pMarker);
    pMarker->m_iKind = a_iKind;
    pMarker->m_uiFlags = uiFlags;
  }
  InsertMarker(pMarker);
}

void AAnimalPopulationManager::RemoveMarker(AUnit* a_pUnit)
{
  if (Marker* pMarker = FindMarker(a_pUnit)) FreeMarker(pMarker);
}

// Switching off keeps the slot, the kind and the place in the list. UpdateMarkers and
// RenderMarkers then pass the marker over until the bit is set again. A unit without a marker is
// ignored.
void AAnimalPopulationManager::SetMarkerActive(AUnit* a_pUnit, TBOOL a_bActive)
{
  Marker* pMarker = FindMarker(a_pUnit);
  if (!pMarker) return;
  if (a_bActive)
    pMarker->m_uiFlags |= MARKER_ACTIVE;
  else
    pMarker->m_uiFlags &= ~TUINT32(MARKER_ACTIVE);
}

// Frees what SetMarker made with a_bTemporary set; a marker that was later set again without it
// stays.
void AAnimalPopulationManager::RemoveTemporaryMarkers()
{
  for (Marker* pMarker = m_pActiveMarkers; pMarker;)
  {
    Marker* pNext = pMarker->m_pNext;
    if (pMarker->m_uiFlags & MARKER_TEMPORARY) FreeMarker(pMarker);
    pMarker = pNext;
  }
}

void AAnimalPopulationManager::AddMarkersToMiniMap(ASimMiniMap* a_pMap)
{
  PruneMarkers();
  for (Marker* pMarker = m_pActiveMarkers; pMarker && a_pMap; pMarker = pMarker->m_pNext) AHudService::Get().AddMapIconTo(a_pMap, pMarker->m_oProxy, 1, 0.5f, 0);
}

// Switching on loads whatever is missing, so it can be repeated and fills in a model that could
// not be made earlier. Switching off releases the marker models and the exclamation object
// together with its type. The marker list itself is left alone in both cases; RenderMarkers draws
// nothing while the switch bit is clear.
void AAnimalPopulationManager::SetMarkersEnabled(TBOOL a_bOn)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (a_bOn)
  {
    m_uiMarkerSwitches |= 1;
    for (TINT32 i = 0; i < 3 && pRepos; i++)
      if (!m_apMarkerModels[i])
      {
        m_apMarkerModels[i] = pRepos->InstantiateNewModel(TPString8(s_apMarkerModels[i]), TNULL);
        // The instances stay invisible because RenderMarkers draws their scene objects itself, one
        // instance serving all markers of its kind.
        if (m_apMarkerModels[i]) m_apMarkerModels[i]->SetVisible(TFALSE);
      }
    if (!m_pExclamationObject) m_pExclamationObject = CreateExclamationObject();
    // The object is added only while the view is empty, so switching on twice does not put it
    // there twice.
    if (m_pExclamationView && AModelViewService::Get().GetModelViewCount(m_pExclamationView) == 0 && m_pExclamationObject)
    {
      AModelViewService::Get().AddModelToView(m_pExclamationView, m_pExclamationObject);
      ResetExclamationView(TFALSE);
    }
    return;
  }
  m_uiMarkerSwitches &= ~1u;
  // The view has to let go of the object, and the member has to be cleared, before the objects of
  // this type are destroyed below; otherwise both would refer to a destroyed object.
  if (m_pExclamationView && m_pExclamationObject) AModelViewService::Get().RemoveModelFromView(m_pExclamationView, m_pExclamationObject);
  m_pExclamationObject = TNULL;
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton())
    if (AAnimatableObjectType* pType = pObjects->FindAnimatableObjectTypeIfAny(TPString8(EXCLAMATION_TYPE)))
    {
      pObjects->DestroyAnimatableObjectsOfType(pType);
      pObjects->UnloadAnimatableObjectType(TPString8(EXCLAMATION_TYPE));
    }
  for (AModelInstance*& rpModel : m_apMarkerModels)
  {
    if (rpModel && pRepos) pRepos->DestroyModelInstance(rpModel);
    rpModel = TNULL;
  }
}

// Uses the type if it is loaded already and loads it otherwise. Null comes back when there is no
// object manager or the type cannot be loaded, and the callers carry on without the object.
AAnimatableObject* AAnimalPopulationManager::CreateExclamationObject()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects) return TNULL;
  const TPString8 oName(EXCLAMATION_TYPE);
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectTypeIfAny(oName);
  if (!pType && pObjects->LoadAnimatableObjectType(oName, TNULL, TFALSE)) pType = pObjects->FindAnimatableObjectType(oName);
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  // Drawn only in the corner view, never in the world.
  if (pObject) pObject->SetVisible(TFALSE, TTRUE);
  return pObject;
}

// Two pointers are kept because SetExclamationView can put another view in use. The owned pointer
// remembers the view made here, which is the one to destroy later.
void AAnimalPopulationManager::CreateExclamationView()
{
  m_pOwnedExclamationView = AModelViewService::Get().CreateModelView(EXCLAMATION_VIEW_SIZE);
  m_pExclamationView = m_pOwnedExclamationView;
}

void AAnimalPopulationManager::DestroyExclamationView()
{
  // The object is the population's: the view only lets go of it.
  AModelViewService::Get().DestroyModelView(m_pOwnedExclamationView);
  // A view that was set from outside stays in use; only a pointer to the view just destroyed is
  // cleared.
  if (m_pExclamationView == m_pOwnedExclamationView) m_pExclamationView = TNULL;
  m_pOwnedExclamationView = TNULL;
}

// Brings the model back to full opacity and an identity transform and resets the view. It does
// nothing when told to skip or when the object or the view is missing.
void AAnimalPopulationManager::ResetExclamationView(TBOOL a_bSkip)
{
  if (a_bSkip || !m_pExclamationObject || !m_pExclamationView) return;
  if (AModelInstance* pInstance = m_pExclamationObject->GetModelInstance().Get())
  {
    pInstance->DisableOpacity();
    pInstance->ClearFlag0x04();
    pInstance->SetOpacity(1.0f);
    // Upright, at the view's origin, at its own size.
    pInstance->SetTransform(TMatrix44::IDENTITY);
  }
  AModelViewService::Get().ResetModelView(m_pExclamationView, EXCLAMATION_VIEW_FOV, TVector4(0.0f, 0.0f, -1.5f, 1.0f));
}

// Runs from UpdateMarkers. Without an assigned quest or a model instance the view is hidden,
// otherwise the mark is turned to match the scheduler's total time.
void AAnimalPopulationManager::UpdateExclamationView(TBOOL a_bQuestAssigned)
{
  if (!m_pExclamationView) return;
  AModelInstance* pInstance = m_pExclamationObject ? m_pExclamationObject->GetModelInstance().Get() : TNULL;
  if (!pInstance || !a_bQuestAssigned)
  {
    AModelViewService::Get().ShowModelView(m_pExclamationView, TFALSE);
    return;
  }
  // The HUD draws the view only while the state's HUD mask has bit 0x80.
  AModelViewService::Get().ShowModelView(m_pExclamationView, TTRUE);
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const TFLOAT fTime = pScheduler ? pScheduler->GetTotalTime() : 0.0f;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // The angle comes from the total time and is not accumulated, so a full turn takes 2 units of
  // that time at any frame rate. RenderMarkers uses the same angle, so this mark and those in the
  // world turn together.
  oMatrix.RotateY(PI * fTime);
  oMatrix.RotateX(PI * 0.5f);
  oMatrix.SetTranslation(TVector4(0.3f, 0.5f, 0.0f, 1.0f));
  pInstance->SetTransform(oMatrix);
}

// Decides which markers may be drawn and which map icons are shown, then does the same for the
// barn's map marker. While a quest is assigned, only temporary markers and those of units in that
// quest remain. Only the first assigned quest is considered.
void AAnimalPopulationManager::UpdateMarkers()
{
  PruneMarkers();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AQuestInstance* pAssigned = pQuests && pQuests->GetNumAssignedQuests() > 0 ? pQuests->GetAssignedQuest(0) : TNULL;
  AQuest* pAssignedQuest = pAssigned ? pAssigned->GetQuest() : TNULL;
  AHudService& rHud = AHudService::Get();
  const TBOOL bMap = rHud.HasMiniMap();
  for (Marker* pMarker = m_pActiveMarkers; pMarker; pMarker = pMarker->m_pNext)
  {
    if (!(pMarker->m_uiFlags & MARKER_ACTIVE)) continue;
    // Each active marker starts out hidden and is revealed only when both tests below pass, so the
    // flag never carries over from the frame before.
    pMarker->m_uiFlags |= MARKER_HIDDEN;
    const TBOOL bShow = !pAssigned || (pMarker->m_uiFlags & MARKER_TEMPORARY) || IsUnitInQuest(pMarker->m_pUnit, pAssignedQuest, TFALSE);
    AUnit* pUnit = pMarker->m_pUnit;
    // A unit that is not an AAnimatedUnit counts as not visible, so its marker is not drawn. Its
    // map icon depends on bShow alone and can still be seen, as can the icon of a unit that is
    // currently invisible.
    const TBOOL bVisible = pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) && static_cast<AAnimatedUnit*>(pUnit)->IsVisible();
    if (bShow && bVisible) pMarker->m_uiFlags &= ~TUINT32(MARKER_HIDDEN);
    rHud.SetMapIconVisible(pMarker->m_oProxy, bShow);
  }
  UpdateExclamationView(pAssigned != TNULL);

  // The barn part needs a minimap, the loaded main game and the quest manager. The exclamation
  // view above is updated without them.
  if (!bMap || !AGameMode::IsMainGameLoaded() || !pQuests) return;
  TBOOL bBarnShown = TFALSE;
  AQuestManager::QuestTier* pRecord = pQuests->GetCurrentQuestTier();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TBOOL bNight = pTime && pTime->IsItNight();
  // Looks through the current tier for the first open barn quest that fits the time of day. The
  // loop is limited by the record's count and by the size of its quest array.
  for (TINT32 s = 0; pRecord && s < pRecord->m_uiCount && s < AQuestManager::MAX_NUM_TIER_QUESTS; s++)
  {
    // One bit per slot: with m_uiCompleted at 5, slots 0 and 2 are done and only slot 1 is looked
    // at.
    if (pRecord->m_uiCompleted & (1u << s)) continue;
    AQuest* pQuest = pQuests->GetQuest(pRecord->m_auiQuests[s]);
    if (!pQuest || pQuest->GetName() == TPString8("DUMMY QUEST")) continue;
    const TUINT8 uiFlags = pQuest->GetFlags();
    // A night-only quest is passed over by day and a day-only quest by night. A quest with both
    // flags, or with neither, passes both tests.
    if ((uiFlags & AQuest::FLAG_NIGHT) && !(uiFlags & AQuest::FLAG_DAY) && !bNight) continue;
    if ((uiFlags & AQuest::FLAG_DAY) && !(uiFlags & AQuest::FLAG_NIGHT) && bNight) continue;
    if (uiFlags & AQuest::FLAG_BARN)
    {
      // The barn is marked when no quest is assigned or when the assigned one is this very quest;
      // another assigned quest hides it.
      bBarnShown = !(pAssignedQuest && pAssignedQuest != pQuest);
      break;
    }
  }
  // The map marker is made once, and -1 means it does not exist yet. As long as the network or the
  // goal is missing, the attempt is repeated on the next update.
  if (m_iBarnMarker == -1)
  {
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
    AInteriorGoal* pGoal = pNetwork ? pNetwork->FindExistingGoal("barn_quest_giver") : TNULL;
    if (pGoal)
    {
      TVector4 vPosition;
      pGoal->GetPosition(vPosition);
      m_iBarnMarker = rHud.AddMapMarker(vPosition, 1, 0.5f, 0);
    }
  }
  if (m_iBarnMarker != -1) rHud.SetMapMarkerVisible(m_iBarnMarker, bBarnShown);
}

// Draws a spinning, bobbing model above each unit whose marker is active and not hidden, using the
// flags UpdateMarkers set. It changes the renderer's light and ambient colour for this and puts
// the saved values back at the end, so a return added in between would leave later drawing with
// the markers' light.
void AAnimalPopulationManager::RenderMarkers(TBOOL a_bHighlight)
{
  if (a_bHighlight || !AreMarkersEnabled()) return;
  PruneMarkers();
  if (!m_pActiveMarkers) return;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const TFLOAT fTime = pScheduler ? pScheduler->GetTotalTime() : 0.0f;
  const TFLOAT fSpin = PI * fTime;
  // One full swing per unit of time, 0.1 up and down. Only the fraction of the time goes into the
  // sine, which keeps its argument between 0 and 2 pi however long the game has run.
  const TFLOAT fBob = 0.1f * sinf(2.0f * PI * (fTime - floorf(fTime)));
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  const TMatrix44 mCamera = pCamera ? *pCamera : TMatrix44::IDENTITY;
  const TVector4 vCamera = mCamera.GetTranslation();

  // The markers are lit by a grey light from over the camera's shoulder.
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRender ? pRender->GetCurrentContext() : TNULL;
  const TMatrix44 mSavedColour = pRender ? pRender->GetLightColour() : TMatrix44::IDENTITY;
  const TMatrix44 mSavedDirection = pRender ? pRender->GetLightDirection() : TMatrix44::IDENTITY;
  const TVector4 vSavedAmbient = pContext ? pContext->GetAmbientColour() : TVector4::VEC_ZERO;
  // The camera's axis 0 minus its axis 2 plus its axis 1. The w component is 0 because this is a
  // direction, and it is normalised before the per-marker scale is applied.
  TVector4 vLight(mCamera.AsBasisVector4(0).x - mCamera.AsBasisVector4(2).x + mCamera.AsBasisVector4(1).x,
                  mCamera.AsBasisVector4(0).y - mCamera.AsBasisVector4(2).y + mCamera.AsBasisVector4(1).y,
                  mCamera.AsBasisVector4(0).z - mCamera.AsBasisVector4(2).z + mCamera.AsBasisVector4(1).z, 0.0f);
  vLight.Normalise();
  if (pContext) pContext->SetAmbientColour(0.75f, 0.75f, 0.75f);
  if (pRender)
  {
    TMatrix44 mColour = mSavedColour;
    mColour.AsBasisVector4(0) = TVector4(0.5f, 0.5f, 0.5f, 1.0f);
    pRender->SetLightColourMatrix(mColour);
  }

  for (Marker* pMarker = m_pActiveMarkers; pMarker; pMarker = pMarker->m_pNext)
  {
    if (!(pMarker->m_uiFlags & MARKER_ACTIVE) || (pMarker->m_uiFlags & MARKER_HIDDEN) || !pMarker->m_pUnit || !pMarker->m_pUnit->GetSteer()) continue;
    // Any kind other than 2 and 4 falls back to the first model. The instance is shared by all
    // markers of the kind, so its transform must be set and the model rendered within the same
    // pass of the loop.
    AModelInstance* pModel = m_apMarkerModels[pMarker->m_iKind == 2 ? 1 : pMarker->m_iKind == 4 ? 2 : 0];
    if (!pModel || !pModel->GetSceneObject()) continue;
    TVector4 vPosition;
    pMarker->m_pUnit->GetSteer()->GetPosition(vPosition);
    // Above the head: the world's y axis grows downward.
    ACollisionObject* pCollision = pMarker->m_pUnit->GetCollisionObject();
    // With the unit at y = 0 and a height of 2, the marker hangs at -3 and bobs between -3.1 and
    // -2.9. A unit without a collision object counts as having no height.
    vPosition.y = vPosition.y - (pCollision ? pCollision->GetHeight() : 0.0f) - 1.0f + fBob;
    const TFLOAT fDx = vPosition.x - vCamera.x;
    const TFLOAT fDy = vPosition.y - vCamera.y;
    const TFLOAT fDz = vPosition.z - vCamera.z;
    // The marker grows with distance so that it stays readable from afar. Up to 5 units away the
    // distance counts as 0 and the scale is 0.5. At 22.5 units it is 17.5 / 35 + 0.5 = 1. From 45
    // units on it stays at 40 / 35 + 0.5, about 1.64.
    TFLOAT fDistance = sqrtf(fDx * fDx + fDy * fDy + fDz * fDz) - 5.0f;
    fDistance = fDistance < 0.0f ? 0.0f : fDistance > 40.0f ? 40.0f : fDistance;
    const TFLOAT fScale = fDistance / 35.0f + 0.5f;
    if (pRender)
    {
      TMatrix44 mDirection = mSavedDirection;
      // The light vector is lengthened by the same factor as the model. Only row 0 of the
      // direction matrix is replaced; the other rows keep the saved values.
      mDirection.AsBasisVector4(0) = TVector4(vLight.x * fScale, vLight.y * fScale, vLight.z * fScale, 0.0f);
      pRender->SetLightDirectionMatrix(mDirection);
    }
    TMatrix44 mTransform;
    mTransform.Identity();
    mTransform.RotateY(fSpin);
    mTransform.RotateX(PI * 0.5f);
    mTransform.Scale(fScale, fScale, fScale);
    mTransform.SetTranslation(vPosition);
    pModel->SetTransform(mTransform);
    pModel->GetSceneObject()->Render(0, TVector3(vPosition.x, vPosition.y, vPosition.z));
  }

  if (pContext) pContext->SetAmbientColour(vSavedAmbient);
  if (pRender)
  {
    pRender->SetLightColourMatrix(mSavedColour);
    pRender->SetLightDirectionMatrix(mSavedDirection);
  }
}

// Builds the name with MakeQuestLocatorName and looks it up in the terrain. Null means the name
// was refused or no such locator exists, and a_rOut is then left as it was. For kind 1 the matrix
// is turned a quarter about its z axis.
ATerrainLocator* AAnimalPopulationManager::FindQuestLocator(TMatrix44& a_rOut, TINT32 a_iKind, const char* a_szUnitName, TINT32 a_iAct, TINT32 a_iTier)
{
  char szName[64];
  if (!MakeQuestLocatorName(szName, a_iKind, a_szUnitName, a_iAct, a_iTier)) return TNULL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator(szName) : TNULL;
  if (!pLocator) return TNULL;
  pLocator->GetMatrix(a_rOut);
  if (a_iKind == 1) a_rOut.RotateZ(PI * 0.5f);
  return const_cast<ATerrainLocator*>(pLocator);
}

// For "linnea" in act 2, tier 3, kind 1 gives "ql_a2t03_conv_linnea", kind 2 gives
// "ql_a2t03_linnea" and kind 0 gives "ql_a2_default_linnea", which ignores the tier. The output is
// emptied first, so a refusal leaves an empty string. "lorcan" is refused for every kind; "tamsin"
// is refused for kind 1 only, in any letter case.
TBOOL AAnimalPopulationManager::MakeQuestLocatorName(char* a_szOut, TINT32 a_iKind, const char* a_szUnitName, TINT32 a_iAct, TINT32 a_iTier)
{
  a_szOut[0] = '\0';
  if (!a_szUnitName || strcmp(a_szUnitName, "lorcan") == 0) return TFALSE;
  if (a_iKind == 1)
  {
    if (T2String8::CompareNoCase(a_szUnitName, "tamsin") == 0) return TFALSE;
    snprintf(a_szOut, 64, "ql_a%dt%02d_conv_%s", a_iAct, a_iTier, a_szUnitName);
  }
  else if (a_iKind == 2)
    snprintf(a_szOut, 64, "ql_a%dt%02d_%s", a_iAct, a_iTier, a_szUnitName);
  else if (a_iKind == 0)
    snprintf(a_szOut, 64, "ql_a%d_default_%s", a_iAct, a_szUnitName);
  else
    return TFALSE;
  return TTRUE;
}

// ---------------------------------------------------------------------------
// Quick save

TBOOL AAnimalPopulationManager::SaveSpawnState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // The deferred list is not written to the save, so what is waiting in it is forced through
  // before the tables are read.
  UpdateDeferredSpawns(TTRUE);
  const TINT32 iCount = m_pAnimalSpawns ? m_pAnimalSpawns->m_iCount : 0;
  a_pBuffer->WriteInt32(iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    const AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    a_pBuffer->WriteUInt16(rSpawn.m_uiStateFlags);
    a_pBuffer->WriteUInt16(TUINT16(rSpawn.m_iQuestTierSpawn));
    if (rSpawn.m_iQuestTierSpawn > 0)
    {
      const QuestTierSpawn* pQuestSpawn = GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn);
      a_pBuffer->WriteUInt8(pQuestSpawn ? pQuestSpawn->m_oSpawnData.m_uiConditionFlags : 0);
    }
  }
  return TTRUE;
}

// A save with fewer entries than the tables is accepted, and the entries beyond its count keep
// their present state. More entries than the tables hold, or a negative count, is refused before
// anything is changed.
TBOOL AAnimalPopulationManager::LoadSpawnState(AHackedQuickSave::Buffer* a_pBuffer)
{
  const TINT32 iCount = a_pBuffer->ReadInt32();
  const TINT32 iKnown = m_pAnimalSpawns ? m_pAnimalSpawns->m_iCount : 0;
  if (iCount < 0 || iCount > iKnown)
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn save: %d entries, the tables hold %d\n", iCount, iKnown);
    return TFALSE;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    const TUINT16 uiState = a_pBuffer->ReadUInt16();
    const TINT16 iQuestSpawn = TINT16(a_pBuffer->ReadUInt16());
    // A link of 0 means no quest-tier spawn and has no condition byte after it. Any other value
    // must name an existing spawn, because that byte is stored into it.
    QuestTierSpawn* pQuestSpawn = iQuestSpawn > 0 ? GetQuestTierSpawn(iQuestSpawn) : TNULL;
    if (iQuestSpawn < 0 || (iQuestSpawn > 0 && !pQuestSpawn))
    {
      TUtil::Log(TUtil::LogType_Warning, "Animal spawn save: entry %d links to quest-tier spawn %d, which does not exist\n", i, iQuestSpawn);
      return TFALSE;
    }
    rSpawn.m_uiStateFlags = uiState;
    rSpawn.m_iQuestTierSpawn = iQuestSpawn;
    if (pQuestSpawn) pQuestSpawn->m_oSpawnData.m_uiConditionFlags = a_pBuffer->ReadUInt8();
  }
  return !a_pBuffer->HasOverrun();
}

// The count follows the records, since it is known only after SaveUnit has decided on each unit.
// LoadUnits therefore finds the end of the records by their names.
TBOOL AAnimalPopulationManager::SaveUnits(AHackedQuickSave::Buffer* a_pBuffer)
{
  TINT32 iWritten = 0;
  for (TINT32 i = 0; m_pSaveableUnits && i < m_pSaveableUnits->m_iCount; i++)
    if (SaveUnit(&m_pSaveableUnits->m_pEntries.Get()[i], a_pBuffer)) iWritten++;
  a_pBuffer->WriteInt32(iWritten);
  return TTRUE;
}

// Writes one record: name, type, carried flag, end position, steer class and state, then the
// component states. It returns false with nothing written when the unit is missing, marked for
// deletion or need not survive the save.
TBOOL AAnimalPopulationManager::SaveUnit(SaveableUnit* a_pEntry, AHackedQuickSave::Buffer* a_pBuffer)
{
  const char* szName = GetString(TABLE_UNIT_NAME, a_pEntry->m_uiName);
  const char* szType = GetString(TABLE_UNIT_TYPE, a_pEntry->m_uiType);
  AUnit* pUnit = FindNamedUnit(szName);
  if (!szName || !szType || !pUnit || pUnit->IsMarkedForDeletion()) return TFALSE;
  TBOOL bWrite = TFALSE;
  if (a_pEntry->m_uiCarried)
  {
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
    AInventoryGroupComponent* pGroups = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
    // A carried unit is left out only while the first player holds it; without a player or an
    // inventory group it is saved.
    bWrite = !pGroups || pGroups->GetHeldUnit() != pUnit;
  }
  else
    for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount && !bWrite; i++)
    {
      const AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
      // Other units are saved only when a linked quest-tier spawn has the same name and type and
      // both the OUT and TIME_CHANGE flags. One such spawn is enough and ends the search.
      const QuestTierSpawn* pQuestSpawn = (rSpawn.m_uiStateFlags & SPAWN_LINKED) ? GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn) : TNULL;
      bWrite = pQuestSpawn && Equal2(UnitName(pQuestSpawn->m_oSpawnData), szName) && Equal2(TypeName(pQuestSpawn->m_oSpawnData), szType) &&
               (pQuestSpawn->m_oSpawnData.m_uiConditionFlags & (CONDITION_OUT | CONDITION_TIME_CHANGE)) == (CONDITION_OUT | CONDITION_TIME_CHANGE);
    }
  if (!bWrite) return TFALSE;
  a_pBuffer->WriteString(szName);
  a_pBuffer->WriteString(szType);
  a_pBuffer->WriteUInt8(a_pEntry->m_uiCarried);
  // The end position is unknown until the states are written, so a 0 holds its place and is
  // overwritten afterwards. LoadUnit uses it to step over a record it cannot use. The cursor must
  // then return to the end, or the next record would overwrite this one.
  const TUINT32 uiEndAt = a_pBuffer->GetCursor();
  a_pBuffer->WriteUInt32(0);
  ASteer* pSteer = pUnit->GetSteer();
  a_pBuffer->WriteString(pSteer ? pSteer->GetClass()->GetName() : "");
  if (pSteer) pSteer->SaveState(a_pBuffer);
  for (const char* szClass : s_apSavedComponents)
  {
    TClass* pClass = TClass::Find(szClass);
    // A component the unit lacks writes nothing, not even a mark. Loading relies on the restored
    // unit having the same components, visited in the same order.
    AUnitComponent* pComponent = pClass ? pUnit->GetComponent(pClass) : TNULL;
    if (pComponent) pComponent->SaveState(a_pBuffer);
  }
  const TUINT32 uiEnd = a_pBuffer->GetCursor();
  a_pBuffer->SetCursor(uiEndAt);
  a_pBuffer->WriteUInt32(uiEnd);
  a_pBuffer->SetCursor(uiEnd);
  return TTRUE;
}

// Each pass peeks at the next name and loads a record only when the name belongs to a saveable
// unit. Once the records run out, the remaining passes do nothing, and the count behind them is
// read just to move past it.
TBOOL AAnimalPopulationManager::LoadUnits(AHackedQuickSave::Buffer* a_pBuffer)
{
  TBOOL bOk = TTRUE;
  for (TINT32 i = 0; m_pSaveableUnits && i < m_pSaveableUnits->m_iCount && bOk && !a_pBuffer->HasOverrun(); i++)
  {
    char szName[NAME_BUFFER];
    if (!a_pBuffer->PeekString(szName, NAME_BUFFER) || !IsSaveableUnit(szName)) continue;
    bOk = LoadUnit(a_pBuffer);
  }
  a_pBuffer->ReadInt32();
  return bOk && !a_pBuffer->HasOverrun();
}

// Reads one record and gives the state back to its unit, which is spawned if it does not exist.
// False is returned only when the record itself cannot be relied on. A unit that is no longer
// wanted or cannot be restored is stepped over with true, so that the following records still
// load.
TBOOL AAnimalPopulationManager::LoadUnit(AHackedQuickSave::Buffer* a_pBuffer)
{
  char szName[NAME_BUFFER];
  if (!a_pBuffer->PeekString(szName, NAME_BUFFER) || !IsSaveableUnit(szName)) return TFALSE;
  char szType[64];
  const TUINT32 uiStart = a_pBuffer->GetCursor();
  a_pBuffer->ReadString(szName, NAME_BUFFER);
  const TBOOL bTypeFits = a_pBuffer->ReadString(szType, sizeof(szType));
  const TBOOL bCarried = a_pBuffer->ReadUInt8() != 0;
  const TUINT32 uiEnd = a_pBuffer->ReadUInt32();
  // The end must lie at or after the cursor and inside the buffer, as it is used for SetCursor
  // below. With the cursor at 40, an end of 39 is refused and 40 is accepted.
  if (!bTypeFits || uiEnd <= a_pBuffer->GetCursor() - 1 || uiEnd > a_pBuffer->GetSize() || uiEnd <= uiStart)
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn save: the record of \"%s\" does not fit the buffer\n", szName);
    return TFALSE;
  }

  const QuestTierSpawn* pRestore = TNULL;
  TINT32 iMarkerBits = 0;
  if (!bCarried)
  {
    // Looks for the spawn that SaveUnit's test would accept. The loop does not stop at a match, so
    // the last matching entry supplies the goal and the animation.
    for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
    {
      AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
      if (rSpawn.m_iQuestTierSpawn <= 0) continue;
      const QuestTierSpawn* pQuestSpawn = GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn);
      if (!(rSpawn.m_uiStateFlags & SPAWN_LINKED))
      {
        // An entry that still names a quest-tier spawn without being linked and is flagged to be
        // taken back loses both here: state 0x11 with link 5 becomes state 0x01 with link 0. This
        // covers the whole table, not just the unit being loaded.
        if (rSpawn.m_uiStateFlags & SPAWN_TAKE_BACK)
        {
          rSpawn.m_iQuestTierSpawn = 0;
          rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_TAKE_BACK);
        }
        continue;
      }
      if (pQuestSpawn && Equal2(UnitName(pQuestSpawn->m_oSpawnData), szName) && Equal2(TypeName(pQuestSpawn->m_oSpawnData), szType) &&
          (pQuestSpawn->m_oSpawnData.m_uiConditionFlags & (CONDITION_OUT | CONDITION_TIME_CHANGE)) == (CONDITION_OUT | CONDITION_TIME_CHANGE))
      {
        pRestore = pQuestSpawn;
        if (pQuestSpawn->m_oSpawnData.m_uiConditionFlags & CONDITION_MARKER) iMarkerBits = pQuestSpawn->m_oSpawnData.m_uiMarkerBits;
      }
    }
    if (AQuestManager* pQuests = AQuestManager::GetSingleton())
      for (const MarekPosseRule& rRule : s_aQuestionMarks)
      {
        AQuestInstance* pInstance = pQuests->FindAssignedQuest(TPString8(rRule.m_szQuest), 1);
        // With "Marek Posse" assigned and its element 1 complete, "ormond" gets the value 2, a
        // question mark, in place of the bits from the spawn data.
        if (pInstance && (rRule.m_iElement < 0 || pInstance->IsElementComplete(rRule.m_iElement)) && TPString8(rRule.m_szUnit) == TPString8(szName))
          iMarkerBits = 2;
      }
  }
  // The tables no longer have this unit out, so its record is skipped and no unit is spawned for
  // it.
  if (!bCarried && !pRestore)
  {
    a_pBuffer->SetCursor(uiEnd);
    return TTRUE;
  }

  AUnit* pUnit = FindNamedUnit(szName);
  if (!pUnit)
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AUnitType* pType = pUnits ? pUnits->FindUnitType(szType) : TNULL;
    if (pType)
    {
      // The origin is only a starting point; the steer's and components' states are read from the
      // record further down.
      AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
      oParams.m_iModelIndex = GetCharacterSkin(TPString8(szType));
      pUnit = pUnits->SpawnUnit(pType, oParams);
    }
    if (pUnit)
      if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) pNames->SetUnitName(TPString8(szName), pUnit->GetId());
  }
  char szSteer[64];
  const TBOOL bSteerFits = a_pBuffer->ReadString(szSteer, sizeof(szSteer));
  TClass* pSteerClass = bSteerFits ? TClass::Find(szSteer, &TGetClass(ASteer)) : TNULL;
  if (!pUnit || !pSteerClass)
  {
    // The unit cannot take its state back: the record is stepped over.
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn save: \"%s\" (%s, steer %s) cannot be restored\n", szName, szType, bSteerFits ? szSteer : "?");
    a_pBuffer->SetCursor(uiEnd);
    return TTRUE;
  }
  // The state that follows was written by the saved steer class, so the unit must have a steer of
  // exactly that class before LoadState reads it.
  if (pUnit->GetSteer() == TNULL || pUnit->GetSteer()->GetClass() != pSteerClass) pUnit->SetSteerType(pSteerClass);
  // A quest unit off the network waits on its goal for the goal's floor.
  const char* szNetwork = pRestore && !bCarried ? GetString(TABLE_NETWORK, pRestore->m_oSpawnData.m_uiNetwork) : TNULL;
  const char* szGoal = pRestore && !bCarried ? GetString(TABLE_GOAL, pRestore->m_oSpawnData.m_uiGoal) : TNULL;
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  if (szNetwork && szGoal && pNetworks && pSteerClass != &TGetClass(AInteriorSteer))
  {
    AInteriorNetwork* pNetwork = pNetworks->FindNetwork(TPString8(szNetwork));
    if (pNetwork) RegisterForGoalHeight(pUnit, pNetwork, pNetwork->GetGoalRecord(FindNamedRecord(pNetwork, TTRUE, szGoal, 1)));
  }
  if (pUnit->GetSteer()) pUnit->GetSteer()->LoadState(a_pBuffer);
  // A component that failed its record leaves the rest unread.
  for (const char* szClass : s_apSavedComponents)
  {
    TClass* pClass = TClass::Find(szClass);
    AUnitComponent* pComponent = pClass ? pUnit->GetComponent(pClass) : TNULL;
    if (a_pBuffer->HasOverrun()) break;
    if (pComponent) pComponent->LoadState(a_pBuffer);
  }
  // Moving to the recorded end keeps the next record readable even when this unit's state took
  // more or fewer bytes than were saved.
  if (a_pBuffer->GetCursor() != uiEnd)
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn save: the state of \"%s\" ends at %u, its record at %u\n", szName, a_pBuffer->GetCursor(), uiEnd);
    a_pBuffer->SetCursor(uiEnd);
  }
  // Turns marker bits into a marker kind, with bit 2 taking precedence over bit 1: bits 3 give
  // kind 2, bits 1 give kind 1, and bits with neither of them set give kind 4. For a carried unit
  // the bits are still 0 and no marker is set.
  if (iMarkerBits != 0) SetMarker(pUnit, (iMarkerBits & 2) ? 2 : (iMarkerBits & 1) ? 1 : 4, TFALSE);
  if (!bCarried && pRestore)
    SetUnitAnimation(pUnit, GetString(TABLE_ANIMATION, pRestore->m_oSpawnData.m_uiAnimation),
                     GetString(TABLE_ANIMATION_SET, pRestore->m_oSpawnData.m_uiAnimationSet), 3);
  return TTRUE;
}
