/*
 * Places the gates and padlocks that the terrain marks with "wgate_" locators, and opens, closes,
 * draws and saves them. The constructor collects the locators, loads the models and builds a Gate
 * for each locator name it can parse. Gates open either at once or through m_oOpeningGates, which
 * Update works off with padlocks ahead of the gates they hold up. Scripts address gates by type
 * name; the name "tomato" stands for a separate set of three model instances that are shown or
 * hidden instead of turned. Save and Load identify a gate by its index, so they rely on the
 * locators keeping their order.
 */
#include "Helpers/AGateManager.h"

#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Services/AGameMode.h"
#include "Helpers/AInstanceManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestManager.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGateManager::ms_oFunctionTable(&TGetClass(AGateManager), TNULL);

TDEFINE_CLASS_CREATE(AGateManager)
TDEFINE_CLASS_RECORD(AGateManager, TObject, 1, 0)

const char* const AGateManager::ms_aszModelNames[NUM_MODEL_KINDS] = {"whitegate", "browngate", "junkgate", "golfgate", "barndoor", "padlock"};
// The index is the gate type, and NUM_GATE_TYPES stands for no type. ParseGateName looks for these
// names in locator names, and scripts pass them as they stand here.
const char* const AGateManager::ms_aszTypeNames[NUM_GATE_TYPES] = {"barn", "southpath", "woods", "golf", "honey", "junkyard", "oldmill", "gulch", "nightbarn"};

// Model kinds in load order; kind 1 shares entry 0.
static const TINT32 s_aGateLoadedKinds[AGateManager::NUM_LOADED_MODELS] = {0, 2, 3, 4, 5};
// The way back from kind to loaded entry: kind 3 is entry 2 because entry 2 above holds 3. A
// change to one array needs the matching change in the other.
static const TINT32 s_aGateKindEntries[AGateManager::NUM_MODEL_KINDS] = {0, 0, 1, 2, 3, 4};
static const char s_szGatePrefix[] = "wgate_";
const TUINT32 AGateManager::ms_uiGatePrefixLength = TUINT32(strlen(s_szGatePrefix));
static const TFLOAT s_fGateDegToRad = TMath::PI / 180.0f;

void AGateManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AGateManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("OpenClosestGate", &AGateManager::OpenClosestGate));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("CloseGateType", &AGateManager::CloseGateType));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("IsGateOpen", static_cast<TBOOL (AGateManager::*)(TPString8)>(&AGateManager::IsGateOpen)));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetGate", &AGateManager::SetGate));
}

void AGateManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AGateManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingletonSafe();
}

AFunctionTable* AGateManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

TVector4 AGateManager::Gate::GetPosition() const
{
  TMatrix44 oLocal;
  GetTransform().GetLocalMatrixImp(oLocal);
  TVector4 vPosition = oLocal.GetTranslation();
  vPosition.w = 1.0f;
  return vPosition;
}

// Undoes the turn that opened the gate, without animation. The test of m_bOpen matters: turning
// back a gate that is already closed would swing it the wrong way. A padlock has no turn to undo
// and only gets its skeleton updates back.
void AGateManager::Gate::Close()
{
  if (!m_bOpen) return;
  if (IsPadlock())
  {
    EnableSkeletonUpdate();
    m_bOpen = TFALSE;
    return;
  }
  TMatrix44 oLocal;
  GetTransform().GetLocalMatrixImp(oLocal);
  oLocal.RotateZ(-m_fAngle * s_fGateDegToRad);
  GetTransform().SetMatrix(oLocal);
  m_bOpen = TFALSE;
  if (m_bHasCollision) m_oCollision.Enable();
}

// The whole name has to match, including case. A null or unknown name gives NUM_GATE_TYPES, a type
// no created gate has, so loops over that type find nothing.
TINT32 AGateManager::FindGateType(const char* a_szName)
{
  if (!a_szName) return NUM_GATE_TYPES;
  for (TINT32 i = 0; i < NUM_GATE_TYPES; i++)
  {
    if (strcmp(a_szName, ms_aszTypeNames[i]) == 0) return i;
  }
  return NUM_GATE_TYPES;
}

TINT32 AGateManager::FindGateType(const TPString8& a_rName)
{
  return FindGateType(a_rName.GetString8().GetString());
}

// Takes "wgate_golf_golfgate_02_-90" apart into model kind 3, type 3, number 2 and angle -90. With
// "inverted" in the name the angle would become 90 and the mirror flag would be set. A name
// without a known model and type gives false and may leave the output partly filled.
TBOOL AGateManager::ParseGateName(const char* a_szName, GateName& a_rOut)
{
  a_rOut = GateName{-1, NUM_GATE_TYPES, 0, 0.0f, TFALSE};
  if (!a_szName || strncmp(a_szName, s_szGatePrefix, ms_uiGatePrefixLength) != 0) return TFALSE;
  for (TINT32 i = 0; i < NUM_MODEL_KINDS && a_rOut.m_iModel < 0; i++)
  {
    // The model name may stand anywhere in the locator name; the first match in table order wins.
    if (strstr(a_szName, ms_aszModelNames[i])) a_rOut.m_iModel = i;
  }
  char szTypeText[32];
  for (TINT32 i = 0; i < NUM_GATE_TYPES && a_rOut.m_iType == NUM_GATE_TYPES; i++)
  {
    // The prefix and the closing underscore make the type match as a whole word: "barn" is not
    // found in "wgate_nightbarn_" or "wgate_barndoor_".
    snprintf(szTypeText, sizeof(szTypeText), "%s%s%s", s_szGatePrefix, ms_aszTypeNames[i], "_");
    if (strstr(a_szName, szTypeText)) a_rOut.m_iType = i;
  }
  if (a_rOut.m_iModel < 0 || a_rOut.m_iType == NUM_GATE_TYPES) return TFALSE;

  // The number: two characters from the first digit (a name without
  // digits gives 0); the angle: up to three characters from the next digit
  // after them (none gives 0). Reads stop at the name's end.
  const char* pDigit = a_szName;
  while (*pDigit && (*pDigit < '0' || *pDigit > '9')) pDigit++;
  if (!*pDigit) return TTRUE;
  char szNumber[3] = {pDigit[0], pDigit[1], 0};
  a_rOut.m_iNumber = atoi(szNumber) & 0xFF;
  // A one-digit number at the very end of the name has no second character to step over.
  const char* pAngle = pDigit[1] ? pDigit + 2 : pDigit + 1;
  while (*pAngle && (*pAngle < '0' || *pAngle > '9')) pAngle++;
  if (*pAngle)
  {
    char szAngle[4] = {0, 0, 0, 0};
    for (TINT32 i = 0; i < 3 && pAngle[i]; i++) szAngle[i] = pAngle[i];
    a_rOut.m_fAngle = TFLOAT(strtod(szAngle, TNULL));
    // pAngle has moved past at least one character of the number, so the character before it is
    // still inside the name.
    if (pAngle[-1] == '-') a_rOut.m_fAngle = -a_rOut.m_fAngle;
  }
  if (strstr(a_szName, "inverted"))
  {
    a_rOut.m_fAngle = -a_rOut.m_fAngle;
    a_rOut.m_bInverted = TTRUE;
  }
  return TTRUE;
}

// Without a terrain, or before its VIS is there, the result is null and the manager starts with no
// wgate gates.
static ATerrainLocatorList* GateTerrainLocators()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->GetVIS() ? pTerrain->GetLocatorList() : TNULL;
}

AGateManager::AGateManager() : AGateManager(GateTerrainLocators()) {}

AGateManager::AGateManager(ATerrainLocatorList* a_pList)
    : m_pNearbyPadlock(TNULL),
      m_pGates(TNULL),
      m_iNumGates(0),
      m_pModels(TNULL),
      m_apKindModels{},
      m_oMirrorMatrix(TMatrix44::IDENTITY),
      m_pTomatoTarp(TNULL),
      m_pTomatoFence1(TNULL),
      m_pTomatoFence2(TNULL),
      m_bTomatoGateOpen(TFALSE),
      m_fPadlockTimer(0.0f)
{
  // Flips x. CreateGate uses it for inverted gates and Render for their light.
  m_oMirrorMatrix.Scale(-1.0f, 1.0f, 1.0f);

  ATerrainLocatorList* pList = a_pList;
  TINT32 aiLocators[MAX_NUM_GATES];
  const TINT32 iNumLocators = pList ? pList->GetNumLocators() : 0;
  TINT32 iLeftOut = 0;
  for (TINT32 i = 0; i < iNumLocators; i++)
  {
    const char* szName = pList->GetLocatorName(i);
    if (!szName || strncmp(szName, s_szGatePrefix, ms_uiGatePrefixLength) != 0) continue;
    // More gate locators than the manager keeps are left out.
    if (m_iNumGates >= MAX_NUM_GATES)
    {
      iLeftOut++;
      continue;
    }
    // The first pass only notes the locator indices, so that the gate array can be allocated once
    // at its final size. The opening queue and m_pNearbyPadlock hold pointers into that array, so
    // it must not move later.
    aiLocators[m_iNumGates++] = i;
  }
  if (iLeftOut) TUtil::Log(TUtil::LogType_Warning, "AGateManager: more than %d gate locators; %d left out\n", MAX_NUM_GATES, iLeftOut);
  // At least one element is allocated, even without gates.
  m_pGates = new Gate[m_iNumGates > 0 ? m_iNumGates : 1];
  m_pModels = new TManagedModel[NUM_LOADED_MODELS];

  if (m_iNumGates > 0)
  {
    TKVZ* pKVZ = AAssetLoader::GetAssetKVZ(AAssetType_Library);
    char szPath[64];
    for (TINT32 i = 0; i < NUM_LOADED_MODELS; i++)
    {
      // Entry 1 holds kind 2 and so loads data\models\junkgate.kvz.
      snprintf(szPath, sizeof(szPath), "data\\models\\%s.kvz", ms_aszModelNames[s_aGateLoadedKinds[i]]);
      m_pModels[i].Create(szPath, pKVZ);
    }
  }
  // Has to come before the gates are created, as CreateGate finds its model through these
  // pointers.
  for (TINT32 i = 0; i < NUM_MODEL_KINDS; i++) m_apKindModels[i] = &m_pModels[s_aGateKindEntries[i]];
  for (TINT32 i = 0; i < m_iNumGates; i++) CreateGate(m_pGates[i], pList, aiLocators[i]);

  if (AGameMode::IsMainGameLoaded() || AGameMode::IsChangingTerrain()) CreateTomatoGate(pList);
}

// Builds one gate from its locator. If the name cannot be parsed or the model is not loaded, the
// gate keeps its slot but never gets m_bCreated, so the indices of the other gates, and with them
// their save bits, stay the same.
void AGateManager::CreateGate(Gate& a_rGate, ATerrainLocatorList* a_pList, TINT32 a_iLocator)
{
  a_rGate.m_pszName = a_pList->GetLocatorName(a_iLocator);
  GateName oName;
  if (!ParseGateName(a_rGate.m_pszName, oName)) return;
  TManagedModel* pModel = m_apKindModels[oName.m_iModel];
  if (!pModel->GetModel()) return;

  a_rGate.m_iModel = oName.m_iModel;
  a_rGate.m_iType = oName.m_iType;
  a_rGate.m_bOpen = TFALSE;
  a_rGate.Create(pModel);
  TMatrix44 oLocator;
  a_pList->GetLocator(a_iLocator)->GetMatrix(oLocator);
  TMatrix44 oWorld;
  a_pList->GetTransform().GetLocalMatrixImp(oWorld);
  a_rGate.m_iNumber = oName.m_iNumber;
  a_rGate.m_fAngle = oName.m_fAngle;
  // An inverted gate is the ordinary model mirrored in x. ParseGateName has already changed the
  // sign of its angle to suit.
  if (oName.m_bInverted) oLocator.Multiply(oLocator, m_oMirrorMatrix);
  TMatrix44 oMatrix;
  oMatrix.Multiply(oWorld, oLocator);
  // Opening and closing read this matrix, turn it and set it again, so the transform is kept as a
  // matrix.
  a_rGate.GetTransform().SetMode(TTransformObject::Mode::Matrix);
  a_rGate.GetTransform().SetMatrix(oMatrix);
  if (pModel->GetModel()->GetNumCollisionMeshes() > 0)
  {
    a_rGate.m_oCollision.CreateFromSceneObject(&a_rGate);
    a_rGate.m_oCollision.SetFlags(a_rGate.m_oCollision.GetFlags() | 0x400);
    if (oName.m_bInverted && a_rGate.m_oCollision.GetCollisionData())
      a_rGate.m_oCollision.GetCollisionData()->SetTransform(&a_rGate.GetTransform());
    // Opening and closing touch the collision only when this is set; a model without collision
    // meshes never gets it.
    a_rGate.m_bHasCollision = TTRUE;
  }
  a_rGate.EnableDistanceCulling();
  a_rGate.GetFadeDistances().Set(80.0f, 90.0f);
  a_rGate.GetFadeParams().x = 0.1f;
  a_rGate.m_bInverted = oName.m_bInverted;
  // Set last, once the gate is complete. The searches, OpenGate and Render pass over gates without
  // it.
  a_rGate.m_bCreated = TTRUE;
}

// Sets up the tarp and the two fences in the closed state: fences shown, tarp hidden. Without a
// model repository all three stay null, and code that uses them tests each one. A missing locator
// only means that its instances are not moved into place.
void AGateManager::CreateTomatoGate(ATerrainLocatorList* a_pList)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!pRepos) return;
  m_pTomatoTarp = pRepos->InstantiateNewModel(TPString8("data/models/launchertarp"), TNULL);
  m_pTomatoFence1 = pRepos->InstantiateNewModel(TPString8("data/models/fncborder01"), TNULL);
  m_pTomatoFence2 = pRepos->InstantiateNewModel(TPString8("data/models/fncborder02"), TNULL);
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton(); pInstances && m_pTomatoFence1)
  {
    TFLOAT fLOD0, fVisible, fFade;
    pInstances->GetVisibilityDistances(fLOD0, fVisible, fFade);
    TSceneObject* pFence = m_pTomatoFence1->GetSceneObject();
    if (pFence && pFence->GetModelRef() && pFence->GetModelRef()->GetModel()) pFence->GetModelRef()->GetModel()->SetLODDistance(0, fLOD0);
  }
  // A quarter turn about the x axis, combined with both tomato locators.
  const TMatrix44 oZUp(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
  const ATerrainLocator* pLocator1 = a_pList ? a_pList->FindLocator("tomatofence1") : TNULL;
  if (pLocator1)
  {
    TMatrix44 oLocator, oMatrix;
    pLocator1->GetMatrix(oLocator);
    oMatrix.Multiply(oZUp, oLocator);
    if (m_pTomatoTarp) m_pTomatoTarp->SetTransform(oMatrix);
    if (m_pTomatoFence1) m_pTomatoFence1->SetTransform(oMatrix);
  }
  if (m_pTomatoTarp && m_pTomatoTarp->GetSceneObject()) m_oTomatoCollision.CreateFromSceneObject(m_pTomatoTarp->GetSceneObject());
  const ATerrainLocator* pLocator2 = a_pList ? a_pList->FindLocator("tomatofence2") : TNULL;
  if (pLocator2 && m_pTomatoFence2)
  {
    TMatrix44 oLocator, oMatrix;
    pLocator2->GetMatrix(oLocator);
    oMatrix.Multiply(oZUp, oLocator);
    m_pTomatoFence2->SetTransform(oMatrix);
  }
  m_bTomatoGateOpen = TFALSE;
  if (m_pTomatoTarp) m_pTomatoTarp->SetVisible(TFALSE);
  if (m_pTomatoFence1) m_pTomatoFence1->SetVisible(TTRUE);
  if (m_pTomatoFence2) m_pTomatoFence2->SetVisible(TTRUE);
}

AGateManager::~AGateManager()
{
  // The gates were created from the managed models, so they are deleted before them.
  delete[] m_pGates;
  delete[] m_pModels;
  // The collision was made from the tarp's scene object, so it is disabled before that instance is
  // destroyed.
  if (m_pTomatoTarp) m_oTomatoCollision.Disable();
  if (AModelRepos* pRepos = AModelRepos::GetSingleton())
  {
    for (AModelInstance* pInstance : {m_pTomatoTarp, m_pTomatoFence1, m_pTomatoFence2})
    {
      if (pInstance) pRepos->DestroyModelInstance(pInstance);
    }
  }
}

// Turns the gate by its full angle from where it stands now. It does not test m_bOpen, and a
// second call would turn the gate twice as far, so OpenGatesOfType and OpenGateType pick closed
// gates and Load clears the flag first.
void AGateManager::OpenAtOnce(Gate& a_rGate)
{
  if (a_rGate.IsPadlock())
  {
    a_rGate.DisableSkeletonUpdate();
    a_rGate.m_bOpen = TTRUE;
    return;
  }
  TMatrix44 oLocal;
  a_rGate.GetTransform().GetLocalMatrixImp(oLocal);
  oLocal.RotateZ(a_rGate.m_fAngle * s_fGateDegToRad);
  a_rGate.GetTransform().SetMatrix(oLocal);
  a_rGate.m_bOpen = TTRUE;
  // An open gate no longer blocks the way; Close enables the collision again.
  if (a_rGate.m_bHasCollision) a_rGate.m_oCollision.Disable();
}

// Opens a gate at once or queues it for Update. A null gate or one that was never created is
// ignored.
void AGateManager::OpenGate(Gate* a_pGate, TBOOL a_bAnimate)
{
  if (!a_pGate || !a_pGate->m_bCreated) return;
  if (!a_bAnimate)
  {
    OpenAtOnce(*a_pGate);
    return;
  }
  // A gate already on its way is not queued twice; with every slot taken
  // the gate opens at once.
  if (IsGateOpening(a_pGate)) return;
  if (m_oOpeningGates.IsFull())
  {
    OpenAtOnce(*a_pGate);
    return;
  }
  OpeningGate oEntry;
  // Each animation step turns from this start matrix, not from the previous step, so rounding
  // errors do not add up.
  a_pGate->GetTransform().GetLocalMatrixImp(oEntry.m_oStartMatrix);
  oEntry.m_pGate = a_pGate;
  oEntry.m_fTime = 0.0f;
  m_oOpeningGates.PushBack(oEntry);
  if (!a_pGate->IsPadlock()) return;
  // Padlocks go to the front.
  for (TINT32 i = m_oOpeningGates.Size() - 1; i > 0; i--) m_oOpeningGates[i] = m_oOpeningGates[i - 1];
  m_oOpeningGates[0] = oEntry;
}

void AGateManager::OpenGatesOfType(TINT32 a_iType, TBOOL a_bAnimate)
{
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (rGate.m_bCreated && rGate.m_iType == a_iType && !rGate.m_bOpen) OpenGate(&rGate, a_bAnimate);
  }
}

void AGateManager::CloseGatesOfType(TINT32 a_iType)
{
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (rGate.m_bCreated && rGate.m_iType == a_iType && rGate.m_bOpen) rGate.Close();
  }
}

TBOOL AGateManager::IsGateOpening(const Gate* a_pGate) const
{
  if (!a_pGate) return TFALSE;
  for (TINT32 i = 0; i < m_oOpeningGates.Size(); i++)
  {
    if (m_oOpeningGates[i].m_pGate == a_pGate) return TTRUE;
  }
  return TFALSE;
}

AGateManager::Gate* AGateManager::FindGate(TINT32 a_iType, TINT32 a_iNumber)
{
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (rGate.m_bCreated && rGate.m_iType == a_iType && rGate.m_iNumber == a_iNumber) return &rGate;
  }
  return TNULL;
}

AGateManager::Gate* AGateManager::FindGateOfType(TINT32 a_iType)
{
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    if (m_pGates[i].m_bCreated && m_pGates[i].m_iType == a_iType) return &m_pGates[i];
  }
  return TNULL;
}

// The distance is measured on the ground plane, in x and z only. a_rfBestDistanceSq is the limit
// on entry and the found distance on return, so it can be carried from one call to the next. With
// a_bSkipOpenState true open padlocks are skipped, with false closed ones.
AGateManager::Gate* AGateManager::FindClosestPadlock(TINT32 a_iType, const TVector4& a_rPosition, TFLOAT& a_rfBestDistanceSq,
                                                     TBOOL a_bSkipOpenState)
{
  if (!AGameMode::IsMainGameLoaded()) return TNULL;
  Gate* pBest = TNULL;
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (!rGate.m_bCreated || !rGate.IsPadlock() || rGate.m_iType != a_iType || rGate.m_bOpen == a_bSkipOpenState) continue;
    const TVector4 vPosition = rGate.GetPosition();
    const TFLOAT fX = vPosition.x - a_rPosition.x;
    const TFLOAT fZ = vPosition.z - a_rPosition.z;
    const TFLOAT fDistanceSq = fX * fX + fZ * fZ;
    if (fDistanceSq < a_rfBestDistanceSq)
    {
      a_rfBestDistanceSq = fDistanceSq;
      pBest = &rGate;
    }
  }
  return pBest;
}

// Looks around player unit 0. The first padlock in array order within range decides, not the
// nearest: if it is open or opening the result is null, and no later one is tried. The limit is a
// squared distance.
AGateManager::Gate* AGateManager::FindNearbyPadlock(TFLOAT a_fMaxDistanceSq)
{
  if (!AGameMode::IsMainGameLoaded()) return TNULL;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (!pPlayer || !pPlayer->GetSteer()) return TNULL;
  TVector4 vPlayer;
  pPlayer->GetSteer()->GetPosition(vPlayer);
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (!rGate.m_bCreated || !rGate.IsPadlock()) continue;
    if (TVector4::DistanceSq(vPlayer, rGate.GetPosition()) < a_fMaxDistanceSq)
      return (!rGate.m_bOpen && !IsGateOpening(&rGate)) ? &rGate : TNULL;
  }
  return TNULL;
}

void AGateManager::Update(TFLOAT a_fDeltaTime)
{
  m_fPadlockTimer += a_fDeltaTime;
  // The search runs about twice a second, so the remembered padlock can be half a second old. The
  // limit of 3.6 is squared, a reach of about 1.9 units.
  if (m_fPadlockTimer > 0.5f)
  {
    m_pNearbyPadlock = FindNearbyPadlock(3.6f);
    m_fPadlockTimer = 0.0f;
  }
  // Cleared on each update and set by the first padlock in the queue. A padlock that finishes in
  // this update still holds the gates behind it until the next one.
  TBOOL bPadlockBusy = TFALSE;
  for (TINT32 i = 0; i < m_oOpeningGates.Size();)
  {
    // After an erase the next entry slides into slot i, so i only moves on when the entry stays.
    if (UpdateOpeningGate(m_oOpeningGates[i], a_fDeltaTime, bPadlockBusy))
      m_oOpeningGates.Erase(m_oOpeningGates.Begin() + i);
    else
      i++;
  }
}

// Advances one queue entry and returns true once its gate is open, which tells Update to remove
// it. A padlock runs for two seconds; a gate swings only when no padlock came before it in this
// update.
TBOOL AGateManager::UpdateOpeningGate(OpeningGate& a_rEntry, TFLOAT a_fDeltaTime, TBOOL& a_rbPadlockBusy)
{
  Gate& rGate = *a_rEntry.m_pGate;
  if (rGate.IsPadlock())
  {
    a_rbPadlockBusy = TTRUE;
    a_rEntry.m_fTime += a_fDeltaTime;
    if (a_rEntry.m_fTime > 2.0f)
    {
      rGate.DisableSkeletonUpdate();
      rGate.EnableOpacity();
      rGate.GetFadeParams().y = 1.0f;
      rGate.m_bOpen = TTRUE;
    }
    else if (fabsf(sinf(a_rEntry.m_fTime * TMath::PI * 8.0f)) >= 0.5f)
      rGate.EnableSkeletonUpdate();
    else
      rGate.DisableSkeletonUpdate();
  }
  else if (!a_rbPadlockBusy)
  {
    const TFLOAT fTarget = rGate.m_fAngle * s_fGateDegToRad;
    // For a gate m_fTime is progress, not seconds: 0.4 * m_fTime is the share of the turn done,
    // complete at 2.5. The speed falls from 2 at the start to 0.1 at the end, so the gate slows as
    // it opens. Halfway, at 1.25, the speed is 1.05 and a 90 degree gate stands at 45. The whole
    // swing takes about four seconds.
    const TFLOAT fSpeed = 2.0f + (0.1f - 2.0f) * (0.4f * a_rEntry.m_fTime);
    a_rEntry.m_fTime += fSpeed * a_fDeltaTime;
    const TFLOAT fAngle = fTarget * (0.4f * a_rEntry.m_fTime);
    TMatrix44 oMatrix = a_rEntry.m_oStartMatrix;
    oMatrix.RotateZ(fAngle);
    rGate.GetTransform().SetMatrix(oMatrix);
    if (fabsf(fAngle) > fabsf(fTarget))
    {
      rGate.m_bOpen = TTRUE;
      // The collision stays on during the swing and goes only when the gate is fully open.
      if (rGate.m_bHasCollision) rGate.m_oCollision.Disable();
    }
  }
  return rGate.m_bOpen;
}

// Draws the created gates that lie in the view. Clip flags and light direction belong to the
// shared renderer, so both are put back after use.
void AGateManager::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext) return;
  const TUINT32 uiClipFlags = pContext->GetClipFlags();
  const TMatrix44 oLight = pRenderer->GetLightDirection();
  TMatrix44 oMirroredLight;
  oMirroredLight.Multiply(oLight, m_oMirrorMatrix);
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (!rGate.m_bCreated) continue;
    TModel* pModel = rGate.GetModelRef() ? rGate.GetModelRef()->GetModel() : TNULL;
    TSphere oSphere;
    oSphere.m_vOrigin = rGate.GetPosition().AsVector3();
    // Without a model the radius is 0 and the gate is culled as a single point.
    oSphere.m_fRadius = pModel ? pModel->GetRenderDistance() : 0.0f;
    // Each gate is tested with the flags saved before the loop, not with those the previous gate
    // left in the context. A negative result means it is out of view.
    const TINT32 iClip = TRenderContext::CullSphereToFrustum(oSphere, pContext->GetWorldPlanes(), TINT32(uiClipFlags), -1);
    if (iClip < 0) continue;
    pContext->SetClipFlags(TUINT32(iClip));
    // A mirrored gate needs mirrored light to be shaded like the others. The plain light returns
    // right after it, before the next gate is drawn.
    if (rGate.m_bInverted) pRenderer->SetLightDirectionMatrix(oMirroredLight);
    rGate.RenderIfVisible();
    if (rGate.m_bInverted) pRenderer->SetLightDirectionMatrix(oLight);
  }
  pContext->SetClipFlags(uiClipFlags);
}

void AGateManager::SetTomatoGateOpen(TBOOL a_bOpen)
{
  // Outside the main game there are no tomato instances: only the state
  // is kept.
  m_bTomatoGateOpen = a_bOpen;
  if (m_pTomatoTarp) m_pTomatoTarp->SetVisible(a_bOpen);
  if (m_pTomatoFence1) m_pTomatoFence1->SetVisible(!a_bOpen);
  if (m_pTomatoFence2) m_pTomatoFence2->SetVisible(!a_bOpen);
}

// Compared by its text: a pooled string kept in a static would outlive the
// pool it was made in.
static TBOOL IsGateTomatoName(const TPString8& a_rName)
{
  return strcmp(a_rName.GetCString(), "tomato") == 0;
}

// Opens the closed gates of the named type at once, without the animation that OpenClosestGate
// uses. An unknown name opens nothing.
void AGateManager::OpenGateType(TPString8 a_strName)
{
  if (IsGateTomatoName(a_strName))
  {
    SetTomatoGateOpen(TTRUE);
    return;
  }
  const TINT32 iType = FindGateType(a_strName);
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    Gate& rGate = m_pGates[i];
    if (rGate.m_bCreated && rGate.m_iType == iType && !rGate.m_bOpen) OpenAtOnce(rGate);
  }
}

void AGateManager::CloseGateType(TPString8 a_strName)
{
  if (IsGateTomatoName(a_strName))
    SetTomatoGateOpen(TFALSE);
  else
    CloseGatesOfType(FindGateType(a_strName));
}

TBOOL AGateManager::IsGateOpen(TPString8 a_strName)
{
  if (IsGateTomatoName(a_strName)) return m_bTomatoGateOpen;
  // The first created gate of the type answers for the whole type.
  return IsOpen(FindGateOfType(FindGateType(a_strName)));
}

void AGateManager::SetGate(TPString8 a_strName, TBOOL a_bOpen)
{
  if (IsGateTomatoName(a_strName))
    SetTomatoGateOpen(a_bOpen);
  else if (a_bOpen)
    OpenGateType(a_strName);
  else
    CloseGateType(a_strName);
}

// Opens the padlock near the player together with every closed gate of its type. OpenGate puts the
// padlock at the front of the queue, so it comes off before the gates swing.
void AGateManager::OpenClosestGate()
{
  if (!m_pNearbyPadlock)
  {
    // With no remembered padlock the reach grows to 10 units (100 squared). If that finds none
    // either, nothing opens and no music plays.
    m_pNearbyPadlock = FindNearbyPadlock(100.0f);
    if (!m_pNearbyPadlock) return;
  }
  OpenGatesOfType(m_pNearbyPadlock->m_iType, TTRUE);
  // Forgotten at once so that a second call does not use the same padlock again; FindNearbyPadlock
  // turns it down while it is opening.
  m_pNearbyPadlock = TNULL;
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->PlayQuestCompleteMusic();
}

// Packs one bit per gate, gate i in byte i / 8 at bit i % 8, with the tomato gate as the bit after
// the last. Ten gates take two bytes: gates 8 and 9 are bits 0 and 1 of the second, the tomato
// gate bit 2. Gates that were never created keep their bit too.
TBOOL AGateManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  // A gate still on its way is recorded as open, since the record has no place for a half-finished
  // swing.
  for (TINT32 i = 0; i < m_oOpeningGates.Size(); i++) m_oOpeningGates[i].m_pGate->m_bOpen = TTRUE;
  a_pBuffer->WriteString("AGateManager");
  TUINT8 uiByte = 0;
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    if (m_pGates[i].m_bOpen) uiByte |= TUINT8(1u << (i % 8));
    if (i % 8 == 7)
    {
      a_pBuffer->WriteUInt8(uiByte);
      uiByte = 0;
    }
  }
  if (m_bTomatoGateOpen) uiByte |= TUINT8(1u << (m_iNumGates % 8));
  // Always written: it holds the tomato bit, alone if the number of gates is a multiple of 8.
  a_pBuffer->WriteUInt8(uiByte);
  return TTRUE;
}

TBOOL AGateManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->ReadTag("AGateManager");
  TUINT8 uiByte = 0;
  for (TINT32 i = 0; i < m_iNumGates; i++)
  {
    // Comes before the test of m_bCreated: a skipped gate at the start of a byte must still have
    // that byte read, or the gates after it would get the wrong bits.
    if (i % 8 == 0) uiByte = a_pBuffer->ReadUInt8();
    Gate& rGate = m_pGates[i];
    const TBOOL bOpen = (uiByte >> (i % 8)) & 1;
    if (!rGate.m_bCreated) continue;
    rGate.m_bOpen = bOpen;
    // OpenAtOnce sets the flag again after turning the gate.
    if (bOpen)
    {
      rGate.m_bOpen = TFALSE;
      OpenAtOnce(rGate);
    }
  }
  // With a multiple of 8 gates, or none, the tomato bit has a byte of its own; otherwise it is in
  // the byte read last.
  if (m_iNumGates % 8 == 0) uiByte = a_pBuffer->ReadUInt8();
  SetTomatoGateOpen((uiByte >> (m_iNumGates % 8)) & 1);
  return TTRUE;
}
