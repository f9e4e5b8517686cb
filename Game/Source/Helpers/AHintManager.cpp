/*
 * Runs the collectable hint notes, the recipe flags, the marker effects and a short fading
 * message. Load reads the spots from the terrain and creates the models, OnActivate then enables
 * the task, and OnUpdate counts down the timers and drives the notes and markers. Hint counts,
 * spot states and recipes sit in the static ms_oState, which outlives Load and Unload and is
 * copied whole by SaveState and LoadState. Positions, models and the faced spot belong to the
 * loaded level.
 */
#include "Helpers/AHintManager.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "FSM/AFunctionTable.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitPlayer.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AHintManager::ms_oFunctionTable(&TGetClass(AHintManager), TNULL);

TDEFINE_CLASS_CREATE(AHintManager)
TDEFINE_CLASS_RECORD(AHintManager, TTask, 0, 1)

AHintManager::State AHintManager::ms_oState;

static const char* const s_aszHintMarkerNames[AHintManager::NUM_MARKERS] = {
    "", "goldrush_token", "milkweed_seed", "", "Tovin Tomato Launcher", "Orla Missing Eggs", "Leofric Junkyard Scores", "Hobart Apple Pie",
    "", "", "", "", "", "", "", ""};
static const char* const s_aszHintEffectNames[AHintManager::NUM_EFFECT_TYPES] = {"sparklewhite", "sparklegreen", "Savezone", "Sleepzone",
                                                                                  "Doorzone"};
// Indexed by marker number less FIRST_ZONE_MARKER, so the order here must follow the marker
// numbers.
static const char* const s_aszHintIconModels[AHintManager::NUM_MARKERS - AHintManager::FIRST_ZONE_MARKER] = {
    "data\\models\\saveicon",   "data\\models\\icon_sleep", "data\\models\\icon_enter", "data\\models\\icon_food",
    "data\\models\\icon_enter", "data\\models\\icon_drink", "data\\models\\icon_enter", "data\\models\\icon_bucks"};

AHintManager::State::State()
{
  // Clears the padding bytes too, since the record is saved as raw memory. This works only while
  // State holds nothing but plain data.
  memset(this, 0, sizeof(*this));
}

AHintManager::AHintManager()
{
  for (TINT32 i = 0; i < NUM_MARKERS; i++)
  {
    // -1 stands for no effect, as 0 is a usable table index.
    m_aiMarkerEffectTypes[i] = -1;
    if (s_aszHintMarkerNames[i][0]) m_aMarkerNames[i] = s_aszHintMarkerNames[i];
  }
  for (TINT32& riType : m_aiEffectTypes) riType = -1;
}

AHintManager::~AHintManager()
{
  // Unload is the play state's; what it left is given back here.
  StopAllMarkers();
  FreeSpots();
  m_oMessageBox.RemoveSelf();
}

void AHintManager::InitialiseClass()
{
  // The table gets GetInstance as its way to the object, so the singleton is looked up on request
  // and need not exist yet.
  ms_oFunctionTable.Initialise(&AHintManager::GetInstance);
}

void AHintManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AHintManager::GetInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* AHintManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

// ---------------------------------------------------------------------------
// The task

TBOOL AHintManager::OnCreate()
{
  m_oMessageBox.SetTextAlign(T2GUIFont::TextAlign(1));
  m_oMessageBox.Show();
  return TTRUE;
}

TBOOL AHintManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Runs before the enabled check, so a message fades out even while the task is inactive. The
  // time left doubles as the alpha: from 1.0 with steps of 0.25 the box shows at 1, 0.75, 0.5 and
  // 0.25, and is removed on the next update.
  if (m_fMessageTime <= 0.0f)
    m_oMessageBox.RemoveSelf();
  else
  {
    m_oMessageBox.SetAlpha(m_fMessageTime);
    m_fMessageTime -= a_fDeltaTime;
  }
  if (!m_bEnabled) return TTRUE;

  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  // Without a player unit or its steering the last known position is kept.
  if (pPlayer && pPlayer->GetSteer()) m_vPlayerPos = pPlayer->GetSteer()->GetPositionRef();

  UpdateHintNotes(a_fDeltaTime);
  // A timer at or below zero is idle, so each countdown started by CollectHint brings its spot
  // back once at most. A spot with no hints left runs its timer down but stays hidden.
  for (TINT32 i = m_iNumSpots - 1; i >= 0; i--)
  {
    HintSpot& rSpot = ms_oState.m_aSpots[i];
    if (rSpot.m_fRespawnTime <= 0.0f) continue;
    rSpot.m_fRespawnTime -= a_fDeltaTime;
    if (rSpot.m_iNumHints > 0 && rSpot.m_fRespawnTime <= 0.0f) rSpot.m_bVisible = 1;
  }

  // Notes and respawn timers above run in every mode; markers are limited to these two, and a
  // sequence on the stack stops them.
  if (!AGameMode::IsMainGameLoaded() && !AGameMode::IsBarnExploreMiniGame()) return TTRUE;
  if (AGameMode::IsOnStack(AGameMode::MODE_SEQUENCE))
    StopAllMarkers();
  else
    UpdateMarkers(a_fDeltaTime);
  return TTRUE;
}

void AHintManager::OnActivate()
{
  // Before Load there are no icon models or effect types to work with, so activation is ignored.
  if (!m_bLoaded) return;
  m_bEnabled = TTRUE;
  // Brings the zone markers up to date at once, without waiting for the next OnUpdate.
  for (TINT32 i = FIRST_ZONE_MARKER; i < NUM_MARKERS; i++) UpdateZoneMarker(i);
}

void AHintManager::OnDeactivate()
{
  m_bEnabled = TFALSE;
  StopAllMarkers();
}

// ---------------------------------------------------------------------------
// The level

template <class LOOKUP>
void AHintManager::ReadSpots(LOOKUP a_fnLookup)
{
  // Sized for the most spots there can be, so a later read reuses the arrays. FreeSpots releases
  // them.
  if (!m_pSpotPositions) m_pSpotPositions = new TVector4[MAX_HINTS];
  if (!m_pSpotDirections) m_pSpotDirections = new TVector4[MAX_HINTS];
  m_iNumSpots = 0;
  // Gaps in the numbering are closed up: with only hint01 and hint03 in the level, they become
  // spots 0 and 1. The count moves on only after a successful lookup, so a failed one leaves its
  // slot to be filled by the next.
  for (TINT32 i = 1; i <= MAX_HINTS; i++)
  {
    char szName[16];
    snprintf(szName, sizeof(szName), "hint%02d", i);
    if (a_fnLookup(szName, m_pSpotPositions[m_iNumSpots], m_pSpotDirections[m_iNumSpots])) m_iNumSpots++;
  }
  // Only visibility is reset; the hint counts in the saved state stay. SetNumHints shows the spots
  // again from those counts.
  for (TINT32 i = 0; i < m_iNumSpots; i++) ms_oState.m_aSpots[i].m_bVisible = 0;
}

void AHintManager::LoadSpots(const ATerrainLocatorList* a_pList)
{
  ReadSpots([a_pList](const char* a_szName, TVector4& a_rPosition, TVector4& a_rDirection) {
    return a_pList && a_pList->GetLocatorPosAndDir(a_szName, a_rPosition, a_rDirection);
  });
}

void AHintManager::Load()
{
  // Releases the models of an earlier Load before their pointers are overwritten.
  Unload();
  const TINT32* piRecipes = static_cast<const TINT32*>(AAssetLoader::GetSymbolAddress("cooking", "NumberOfRecipes", AAssetType(0)));
  // Without the cooking data the limit is 0 and AddRecipe refuses every recipe.
  m_iMaxRecipes = piRecipes ? *piRecipes : 0;

  const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ReadSpots([pTerrain](const char* a_szName, TVector4& a_rPosition, TVector4& a_rDirection) {
    return pTerrain && pTerrain->GetLocatorPosAndDir(a_szName, a_rPosition, a_rDirection);
  });

  AModelRepos* pRepos = AModelRepos::GetSingleton();
  const TPString8 strNote("data\\models\\hint_note");
  m_pNoteModel1 = pRepos ? pRepos->InstantiateNewModel(strNote, TNULL) : TNULL;
  m_pNoteModel2 = pRepos ? pRepos->InstantiateNewModel(strNote, TNULL) : TNULL;
  // Both note models are needed. If either is missing the spot count drops to zero, which makes
  // SetNumHints and CollectHint do nothing.
  if (m_pNoteModel1 && m_pNoteModel2)
  {
    m_pNoteModel1->SetVisible(TFALSE);
    m_pNoteModel2->SetVisible(TFALSE);
  }
  else
    m_iNumSpots = 0;

  for (TINT32 i = FIRST_ZONE_MARKER; i < NUM_MARKERS && pRepos; i++)
  {
    AModelInstance* pIcon = pRepos->InstantiateNewModel(TPString8(s_aszHintIconModels[i - FIRST_ZONE_MARKER]), TNULL);
    m_apMarkerModels[i] = pIcon;
    if (!pIcon) continue;
    TMatrix44 oMatrix;
    pIcon->GetTransform().GetLocalMatrixImp(oMatrix);
    // A quarter turn about X (pi / 2 radians), applied on top of the model's own local matrix.
    oMatrix.RotateX(1.5707964f);
    pIcon->GetTransform().SetMatrix(oMatrix);
    pIcon->SetVisible(TFALSE);
  }

  // SetNumHints caps the total at MAX_HINTS. Hints already dealt in ms_oState are not dealt again,
  // but the call is still needed to make the spots visible after ReadSpots hid them.
  if (m_iNumSpots > 0) SetNumHints(1000);
  for (TINT32 i = 0; i < NUM_EFFECT_TYPES; i++) m_aiEffectTypes[i] = AEffectService::Get().FindEffectType(s_aszHintEffectNames[i]);
  // Loaded but idle: OnActivate has to switch the task on.
  m_bEnabled = TFALSE;
  m_bLoaded = TTRUE;
}

void AHintManager::FreeSpots()
{
  delete[] m_pSpotPositions;
  delete[] m_pSpotDirections;
  m_pSpotPositions = TNULL;
  m_pSpotDirections = TNULL;
}

void AHintManager::Unload()
{
  // Pointers and counts are cleared as they are released, so a repeated call finds nothing to free
  // twice. The progress in ms_oState is left alone.
  FreeSpots();
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModelInstance** apModels[] = {&m_pNoteModel1, &m_pNoteModel2};
  for (AModelInstance** ppModel : apModels)
  {
    if (*ppModel && pRepos) pRepos->DestroyModelInstance(*ppModel);
    *ppModel = TNULL;
  }
  for (TINT32 i = 0; i < NUM_MARKERS; i++)
  {
    if (m_apMarkerModels[i] && pRepos) pRepos->DestroyModelInstance(m_apMarkerModels[i]);
    m_apMarkerModels[i] = TNULL;
    m_avMarkerPositions[i] = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  }
  m_iNumSpots = 0;
  m_iFacingSpot = -1;
  m_bEnabled = TFALSE;
  StopAllMarkers();
  for (TFLOAT& rfDistSq : m_afMarkerDistSq) rfDistSq = 0.0f;
  m_oMessageBox.RemoveSelf();
  m_bLoaded = TFALSE;
}

// ---------------------------------------------------------------------------
// Hints and recipes

void AHintManager::SetNumHints(TINT32 a_iTotal)
{
  // Without spots there is nowhere to deal to; a lower total takes nothing
  // back.
  if (m_iNumSpots <= 0) return;
  const TINT32 iTotal = TMath::Min(a_iTotal, MAX_HINTS);
  // Only the difference from the hints already dealt is handed out, so repeating a call with the
  // same total adds none.
  TINT32 iRise = iTotal - ms_oState.m_iTotalHints;
  if (iRise > 0)
  {
    // Deals round the spots from the highest number down, with any remainder going to the first
    // spots: a rise of 5 over 3 spots gives 2, 2 and 1.
    while (iRise != 0)
    {
      iRise--;
      ms_oState.m_aSpots[iRise % m_iNumSpots].m_iNumHints++;
    }
    ms_oState.m_iTotalHints = iTotal;
  }
  for (TINT32 i = 0; i < m_iNumSpots; i++)
  {
    HintSpot& rSpot = ms_oState.m_aSpots[i];
    // Every call also cancels pending respawns, so a collected spot that still has hints reappears
    // immediately.
    rSpot.m_fRespawnTime = 0.0f;
    rSpot.m_bVisible = rSpot.m_iNumHints > 0;
  }
}

TINT32 AHintManager::CollectHint()
{
  // Needs a spot currently faced; -1 means nothing was collected.
  if (m_iFacingSpot < 0 || m_iFacingSpot >= m_iNumSpots) return -1;
  HintSpot& rSpot = ms_oState.m_aSpots[m_iFacingSpot];
  if (ms_oState.m_iNumCollectedHints >= ms_oState.m_iTotalHints || rSpot.m_iNumHints <= 0) return -1;
  rSpot.m_iNumHints--;
  // The spot stays hidden until OnUpdate has run this time down.
  rSpot.m_fRespawnTime = RESPAWN_TIME;
  rSpot.m_bVisible = 0;
  // The result is the running number of the hint, not of the spot: the third hint collected
  // returns 2, wherever it was found.
  const TINT32 iHint = ms_oState.m_iNumCollectedHints++;
  if (m_pNoteModel1) m_pNoteModel1->SetVisible(TFALSE);
  if (m_pNoteModel2) m_pNoteModel2->SetVisible(TFALSE);
  // Forgets the spot, so a second call cannot collect until a spot is faced again.
  m_iFacingSpot = -1;
  return iHint;
}

TINT32 AHintManager::AddRecipe()
{
  // The record holds MAX_RECIPES flags, whatever the cooking data says.
  const TINT32 iMax = TMath::Min(m_iMaxRecipes, MAX_RECIPES);
  if (ms_oState.m_iNumRecipes >= iMax || ms_oState.m_iNumRecipes < 0) return -1;
  // Recipes are unlocked in order, so the count is also the index of the next flag, and the new
  // recipe's index is returned.
  ms_oState.m_abRecipes[ms_oState.m_iNumRecipes] = 1;
  return ms_oState.m_iNumRecipes++;
}

void AHintManager::ShowOutOfMilkMessage()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  TFLOAT fWidth = 0.0f;
  if (pFont)
  {
    // The box is made as wide as the wider of the two strings; without a font the width stays 0.
    for (TINT32 iString : {STRING_OUT_OF_MILK_WIDTH, STRING_OUT_OF_MILK})
    {
      const TWCHAR* wszText = ALocaleManager::FindString(iString);
      if (wszText) fWidth = TMath::Max(fWidth, pFont->GetTextWidth(wszText, 1.0f));
    }
  }
  m_oMessageBox.Create(pFont, fWidth);
  // Starts the fade in OnUpdate, which takes one second.
  m_fMessageTime = 1.0f;
  m_oMessageBox.SetText(ALocaleManager::FindString(STRING_OUT_OF_MILK));
  // Takes the box off the screen in case an earlier message is still fading, before it is placed
  // and added again.
  m_oMessageBox.RemoveSelf();
  m_oMessageBox.SetTransform(0.0f, -0.1f * AHudService::Get().GetScreenHeight(), 0.0f);
  AHudService::Get().AddToScreen(m_oMessageBox);
}

// ---------------------------------------------------------------------------
// Save record

TBOOL AHintManager::SaveState(void* a_pDestination, TINT32 a_iSize)
{
  // Only an exact size is accepted, as the record carries no length of its own.
  if (!a_pDestination || a_iSize != TINT32(STATE_SIZE)) return TFALSE;
  memcpy(a_pDestination, &ms_oState, STATE_SIZE);
  return TTRUE;
}

TBOOL AHintManager::LoadState(const void* a_pSource, TINT32 a_iSize)
{
  if (!a_pSource || a_iSize != TINT32(STATE_SIZE)) return TFALSE;
  memcpy(&ms_oState, a_pSource, STATE_SIZE);
  // Counts from the file are brought into range; flags are 0 or 1 and the
  // padding zero, so that the record saves as it loaded.
  State& rState = ms_oState;
  // The total is clipped first because it is the upper limit for the collected count: a file with
  // more collected than dealt ends up with the two equal.
  rState.m_iTotalHints = TMath::Clip(rState.m_iTotalHints, 0, MAX_HINTS);
  rState.m_iNumCollectedHints = TMath::Clip(rState.m_iNumCollectedHints, 0, rState.m_iTotalHints);
  rState.m_iNumRecipes = TMath::Clip(rState.m_iNumRecipes, 0, MAX_RECIPES);
  for (HintSpot& rSpot : rState.m_aSpots)
  {
    rSpot.m_iNumHints = TMath::Clip(rSpot.m_iNumHints, 0, MAX_HINTS);
    rSpot.m_bVisible = rSpot.m_bVisible != 0;
    memset(rSpot.m_aPadding, 0, sizeof(rSpot.m_aPadding));
  }
  for (TUINT8& rbRecipe : rState.m_abRecipes) rbRecipe = rbRecipe != 0;
  return TTRUE;
}

void AHintManager::ResetState()
{
  // Clears hints, spot states and recipes but not the loaded level, so the spots stay empty until
  // SetNumHints deals again.
  ms_oState = State();
}
