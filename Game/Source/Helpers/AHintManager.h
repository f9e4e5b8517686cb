// The hints: notes the player reads at the "hint%02d" locators (64 hints
// dealt out over the spots), the recipes learned, the markers over what the
// player looks for (a sparkle over a quest's target, spinning icons over
// zone goals) and the out-of-milk message. The hint and recipe progress is
// the static record ms_oState, which the save slot keeps as it lies.
#pragma once

#include <cstddef>

#include "GUI/AGUI2TextBox.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFunctionTable;
class AModelInstance;
class AParticleEffect;
class ATerrainLocatorList;
class AUnit;

class AHintManager : public Vorlen::TTask, public Vorlen::TSingleton<AHintManager>
{
  TDECLARE_CLASS(AHintManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_HINTS = 64;
  static constexpr Vorlen::TINT32 MAX_RECIPES = 40;
  static constexpr Vorlen::TINT32 NUM_MARKERS = 16;
  static constexpr Vorlen::TINT32 NUM_EFFECT_TYPES = 5;
  static constexpr Vorlen::TINT32 FIRST_ZONE_MARKER = 8;
  static constexpr Vorlen::TINT32 NUM_GATE_KEYS = 9;
  static constexpr Vorlen::TUINT32 STATE_SIZE = 820;
  // A collected spot shows its note again after this many seconds.
  static constexpr Vorlen::TFLOAT RESPAWN_TIME = 10.0f;
  static constexpr Vorlen::TINT32 STRING_OUT_OF_MILK = 348;
  static constexpr Vorlen::TINT32 STRING_OUT_OF_MILK_WIDTH = 349;

  // One note spot as saved (12 bytes).
  struct HintSpot
  {
    Vorlen::TINT32 m_iNumHints;
    Vorlen::TFLOAT m_fRespawnTime;
    Vorlen::TUINT8 m_bVisible;
    Vorlen::TUINT8 m_aPadding[3];
  };

  // The saved record (820 bytes, little-endian, padding zero).
  struct State
  {
    State();
    HintSpot m_aSpots[MAX_HINTS];
    Vorlen::TINT32 m_iTotalHints;
    Vorlen::TINT32 m_iNumCollectedHints;
    Vorlen::TINT32 m_iNumRecipes;
    Vorlen::TUINT8 m_abRecipes[MAX_RECIPES];
  };

  AHintManager();
  ~AHintManager() override;

  virtual AFunctionTable* GetFunctionTable();
  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The notes, icons and effect types of the level; disabled until
  // OnActivate.
  void Load();
  virtual void Unload();
  // The spots of the locators "hint01".."hint64" of the list (missing ones
  // leave no gap); none without a list.
  void LoadSpots(const ATerrainLocatorList* a_pList);

  // Draws the active icons with their own lighting.
  virtual void Render(Vorlen::TFLOAT a_fDeltaTime);
  virtual void PostRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void RenderOverlay(Vorlen::TFLOAT a_fDeltaTime) {}

  // Whether the unit (a player) stands in front of a note it can read;
  // remembers the spot for CollectHint.
  Vorlen::TBOOL IsFacingHint(AUnit* a_pUnit);
  // The hint of the faced note (0-based, in order of collection), or -1.
  Vorlen::TINT32 CollectHint();
  // The next recipe's number, or -1 when all are learned.
  Vorlen::TINT32 AddRecipe();
  // Raises the hint total to the total (at most MAX_HINTS) and deals the
  // rise out over the spots, the highest spot first.
  void SetNumHints(Vorlen::TINT32 a_iTotal);
  void ShowOutOfMilkMessage();

  static Vorlen::TINT32 GetMaxHints() { return MAX_HINTS; }
  static Vorlen::TINT32 GetNumCollectedHints() { return ms_oState.m_iNumCollectedHints; }
  static Vorlen::TINT32 GetNumRecipes() { return ms_oState.m_iNumRecipes; }
  static const Vorlen::TUINT8* GetRecipes() { return ms_oState.m_abRecipes; }
  static Vorlen::TBOOL HasFirstRecipe() { return ms_oState.m_abRecipes[0] != 0; }
  static const State& GetState() { return ms_oState; }

  // The record into and out of a save slot's block of STATE_SIZE bytes; a
  // loaded record has its counts and flags brought into range.
  static Vorlen::TBOOL SaveState(void* a_pDestination, Vorlen::TINT32 a_iSize);
  static Vorlen::TBOOL LoadState(const void* a_pSource, Vorlen::TINT32 a_iSize);
  static void ResetState();

  Vorlen::TINT32 GetNumSpots() const { return m_iNumSpots; }
  const Vorlen::TVector4& GetSpotPosition(Vorlen::TINT32 a_iSpot) const { return m_pSpotPositions[a_iSpot]; }
  AModelInstance* GetNoteModel(Vorlen::TINT32 a_iIndex) const { return a_iIndex == 0 ? m_pNoteModel1 : m_pNoteModel2; }
  AModelInstance* GetMarkerModel(Vorlen::TINT32 a_iSlot) const { return m_apMarkerModels[a_iSlot]; }
  AParticleEffect* GetMarkerEffect(Vorlen::TINT32 a_iSlot) const { return m_apMarkerEffects[a_iSlot]; }
  Vorlen::TBOOL IsMarkerActive(Vorlen::TINT32 a_iSlot) const { return m_abMarkerActive[a_iSlot]; }
  Vorlen::TINT32 GetFacingSpot() const { return m_iFacingSpot; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }
  Vorlen::TFLOAT GetMessageTime() const { return m_fMessageTime; }
  const AGUI2TextBox& GetMessageBox() const { return m_oMessageBox; }

  static State ms_oState;

private:
  // The spots of the locators the lookup finds by name.
  template <class LOOKUP>
  void ReadSpots(LOOKUP a_fnLookup);
  void UpdateHintNotes(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMarkers(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateQuestMarkers();
  void UpdateCarriedMarkers(AUnit* a_pCarrier);
  void UpdateZoneMarker(Vorlen::TINT32 a_iSlot);
  Vorlen::TBOOL IsZoneWanted(Vorlen::TINT32 a_iSlot) const;
  void BobMarker(Vorlen::TINT32 a_iSlot, Vorlen::TFLOAT a_fAmplitude);
  void PlaceMarker(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // Places the slot's effect 0.3 above the target, or stops it without one.
  void PlaceMarkerOver(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4* a_pTarget);
  void StopMarkerEffect(Vorlen::TINT32 a_iSlot);
  void StopAllMarkers();
  void RenderMarkers(Vorlen::TBOOL a_bOverlay);
  void UpdateGoldrushMarker();
  void UpdateMilkweedMarker();
  void UpdateGateMarker(AUnit* a_pCarrier);
  void UpdateTomatoLauncherMarker();
  void UpdateEggMarker();
  void UpdateJunkyardMarker();
  void UpdateFruitMarker();
  void FreeSpots();
  // An effect of a marker ended: its slot forgets it.
  static void OnMarkerEffectEnded(AParticleEffect* a_pEffect, void* a_pUserData);

  AModelInstance* m_pNoteModel1 = TNULL;
  AModelInstance* m_pNoteModel2 = TNULL;
  Vorlen::TINT32 m_iNumSpots = 0;
  Vorlen::TINT32 m_iFacingSpot = -1;
  Vorlen::TINT32 m_iMaxRecipes = 0;
  Vorlen::TFLOAT m_fBob = 0.0f;
  Vorlen::TBOOL m_bEnabled = TFALSE;
  Vorlen::TBOOL m_bLoaded = TFALSE;
  Vorlen::TVector4 m_vPlayerPos = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4* m_pSpotPositions = TNULL;
  Vorlen::TVector4* m_pSpotDirections = TNULL;
  AModelInstance* m_apMarkerModels[NUM_MARKERS] = {};
  AParticleEffect* m_apMarkerEffects[NUM_MARKERS] = {};
  Vorlen::TVector4 m_avMarkerPositions[NUM_MARKERS] = {};
  Vorlen::TINT32 m_aiMarkerEffectTypes[NUM_MARKERS];
  Vorlen::TBOOL m_abMarkerActive[NUM_MARKERS] = {};
  Vorlen::TPString8 m_aMarkerNames[NUM_MARKERS];
  Vorlen::TFLOAT m_afMarkerDistSq[NUM_MARKERS] = {};
  Vorlen::TINT32 m_aiEffectTypes[NUM_EFFECT_TYPES];
  AGUI2TextBox m_oMessageBox;
  Vorlen::TFLOAT m_fMessageTime = 0.0f;
};

static_assert(sizeof(AHintManager::HintSpot) == 12);
static_assert(offsetof(AHintManager::HintSpot, m_fRespawnTime) == 4 && offsetof(AHintManager::HintSpot, m_bVisible) == 8);
static_assert(sizeof(AHintManager::State) == AHintManager::STATE_SIZE);
static_assert(offsetof(AHintManager::State, m_iTotalHints) == 768 && offsetof(AHintManager::State, m_iNumCollectedHints) == 772 &&
              offsetof(AHintManager::State, m_iNumRecipes) == 776 && offsetof(AHintManager::State, m_abRecipes) == 780);
