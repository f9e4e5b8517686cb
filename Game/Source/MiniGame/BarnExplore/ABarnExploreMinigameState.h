// The play state inside the player's barn: the free-roam play of the base
// state in the barn interior, by day (the stalls, the sleeping quad cows,
// the box and the loft ladder) or by night (the party: the decorations the
// player bought, the characters and props placed at their locators, the
// music and the ambient sounds of each floor). The form is taken from the
// game time when the state is inserted and kept while it lives.
#pragma once

#include "GameInterface/Play/ASimState.h"
#include "Math/TMatrix44.h"
#include "Math/TRandom.h"
#include "Math/TVector4.h"
#include "MiniGame/BarnExplore/ABarnData.h"
#include "MiniGame/BarnExplore/ABarnExploreRules.h"
#include "MiniGame/BarnExplore/ABarnItems.h"
#include "Render/ASkinTextureSwap.h"
#include "Vorlen/T2Vector.h"

class AAnimatableObject;
class ABarnChatHelper;
class ABarnFanHelper;
class ABarnNpcActivityHelper;
class ABarnSeatedNpcHelper;
class ACollisionObjectMesh;
class AModelInstance;
class AFunctionTable;
class AUnit;
namespace Vorlen {
class TKVZ;
}

class ABarnExploreMinigameState : public ASimState
{
  TDECLARE_CLASS(ABarnExploreMinigameState, ASimState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_BARN; }
  static constexpr Vorlen::TINT32 MAX_UNITS = 100;
  static constexpr Vorlen::TINT32 MAX_PROPS = 200;
  static constexpr Vorlen::TINT32 MAX_DISH_SPOTS = 17;
  static constexpr Vorlen::TINT32 MAX_SNORE_SPOTS = 5;
  static constexpr Vorlen::TINT32 MAX_COLLISION_MESHES = 15;
  static constexpr Vorlen::TINT32 MAX_SKIN_VARIANTS = 5;
  // Props placed at a prop's locators, and so on: at most this deep.
  static constexpr Vorlen::TINT32 MAX_PROP_NESTING = 4;
  // The most variants of one type the picker looks at.
  static constexpr Vorlen::TINT32 MAX_VARIANT_NAMES = 16;
  static constexpr Vorlen::TINT32 DAY_TERRAIN = 26;
  static constexpr Vorlen::TINT32 NIGHT_TERRAIN = 2;
  static constexpr Vorlen::TUINT32 INSERTED_HUD_MASK = 0x8008D80;
  static constexpr Vorlen::TUINT32 PLAY_HUD_MASK = 0x8080;
  static constexpr Vorlen::TINT32 CUE_BASEMENT = 692;
  static constexpr Vorlen::TINT32 CUE_LOFT = 693;
  static constexpr Vorlen::TINT32 CUE_MAIN_FLOOR = 694;
  static constexpr Vorlen::TINT32 CUE_FOOSBALL = 691;
  static constexpr Vorlen::TINT32 CUE_MECHANICAL_BULL = 698;
  // The shop's completion above which the basement has its ambient cue.
  static constexpr Vorlen::TINT32 BASEMENT_CUE_PERCENT = 60;
  static constexpr Vorlen::TFLOAT LOW_HEIGHT = 0.1f;
  // The sim-persist flags of the barn.
  static constexpr Vorlen::TUINT32 PERSIST_CHAMPION_SEEN = 0x08;

  struct SnoreSpot
  {
    Vorlen::TVector4 m_vPosition;
    Vorlen::TFLOAT m_fTimer;
  };
  struct DishSpot
  {
    Vorlen::TVector4 m_vPosition;
    Vorlen::TBOOL m_bFree;
    Vorlen::TINT32 m_iReserved;
  };
  typedef Vorlen::T2Vector<AUnit*, MAX_UNITS> t_Units;
  typedef Vorlen::T2Vector<AAnimatableObject*, MAX_PROPS> t_Props;
  typedef Vorlen::T2Vector<DishSpot, MAX_DISH_SPOTS> t_DishSpots;

  ABarnExploreMinigameState();
  ~ABarnExploreMinigameState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return ASimState::ProcessInput(a_pEvent); }
  void OnLoaded() override;
  Vorlen::TINT32 GetSound() override { return -1; }
  Vorlen::TBOOL CanDismissInstructions() override { return TTRUE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Only the stamina display of the base's HUD.
  void UpdateSimObjects(Vorlen::TFLOAT a_fDeltaTime) override;
  // From the play state or the front end (or when the loader asks): at the
  // start goal; else where the player stood when the barn was last left.
  Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() override;
  virtual AFunctionTable* GetFunctionTable();

  // The state on the stack, or null.
  static ABarnExploreMinigameState* GetBarnState();
  // The terrain's current visibility group at night.
  static Vorlen::TINT32 GetBarnVisGroup();
  // Night: the "stairs", "basement" and "barn" sections are looked up, the
  // barn and the basement stop seeing each other, and GetBarnVisGroup
  // chooses the current section.
  static void SetupNightVisibility();
  // What the stairs see of the barn and of the basement.
  static void SetStairsVisibility(Vorlen::TINT8 a_iBarn, Vorlen::TINT8 a_iBasement);

  // The floor level by the player's height: each change enters its floor.
  void UpdateFloorLevel();
  void EnterBasement();
  void EnterMainFloor();
  void EnterLoft();
  void SetMusicLayerVolume(Vorlen::TINT32 a_iLayer, Vorlen::TFLOAT a_fVolume);
  void UpdateMusicCrossfade(Vorlen::TFLOAT a_fDeltaTime);

  // Barn data and placement.
  void LoadBarnData();
  Vorlen::TBOOL ReadBarnData(const Vorlen::TKVZ& a_rFile);
  void PlaceLocatorNpcs(AAnimatableObject* a_pModel);
  void RegisterNpc(AUnit* a_pUnit, AAnimatableObject* a_pModel, const ABarnData::FsmEntry* a_pEntry, Vorlen::TBOOL a_bExisting);
  void StartNpcActivity(AUnit* a_pUnit, AAnimatableObject* a_pModel, const ABarnData::FsmEntry* a_pEntry);
  void AttachNpcProps(AUnit* a_pUnit, Vorlen::TUINT32 a_uiFlags);
  AAnimatableObject* AttachProp(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rType, const char* a_szBone, Vorlen::TBOOL a_bAttach,
                                const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bFileByFloor, const Vorlen::TMatrix44* a_pTransform);
  void AddPropToFloorList(AAnimatableObject* a_pProp, const Vorlen::TVector4& a_rPosition);
  void AddCollisionMesh(AAnimatableObject* a_pObject);
  // Dresses the object in the next of its type's a_iCount skin variants
  // that the player does not wear (the counter is shared by every pick);
  // the variant, or -1 (no variant, or every record taken).
  Vorlen::TINT32 PickSkinVariant(AAnimatableObject* a_pObject, Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetSkinVariantCount() const { return m_iSkinVariantCount; }
  const ASkinTextureSwap& GetSkinVariant(Vorlen::TINT32 a_iIndex) const { return m_aSkinVariants[a_iIndex]; }

  // Scene.
  void SetupBarnScene();
  void CollectDishSpots();
  void PlaceCookedDishes();
  void SetupLadder();
  void DropLadder() { m_oLadder.m_bDropping = TTRUE; }
  void UpdateLadder(Vorlen::TFLOAT a_fDeltaTime);
  void PlaceBox();
  void PlaceQuadCow(Vorlen::TINT32 a_iIndex);
  static void SetAreaBlocked(const char* a_szArea, Vorlen::TBOOL a_bBlocked);

  // Story.
  void SSEND_Detail();
  void SSEND_Champ();
  void CheckEndOfGame();
  // On load: the end scene by day once the story's last tier is reached;
  // the champion sequence at night, once per game.
  void CheckStoryOnLoad();
  void IncDanceGoal() { m_iGoalCounter = BarnExploreRules::NextGoalCounter(m_iGoalCounter); }
  static void ToggleMusic(Vorlen::TBOOL a_bMainFloor);
  static Vorlen::TBOOL IsMusicPlaying() { return IsMusicLayerOn(1); }
  // The layers' switches (0 basement, 1 main floor) are the game mode's
  // radios.
  static Vorlen::TBOOL IsMusicLayerOn(Vorlen::TINT32 a_iLayer);
  static void SetMusicLayerOn(Vorlen::TINT32 a_iLayer, Vorlen::TBOOL a_bOn);

  Vorlen::TBOOL IsNight() const { return m_bNight; }
  Vorlen::TBOOL IsBandNight() const { return m_bBandNight; }
  Vorlen::TBOOL IsStageNight() const { return m_bStage; }
  Vorlen::TINT32 GetGoalCounter() const { return m_iGoalCounter; }
  Vorlen::TBOOL IsReturningFromChamp() const { return m_bReturningFromChamp; }
  static Vorlen::TINT32 GetFloorLevel();
  ABarnItemTable& GetItems() { return m_oItems; }
  const ABarnData& GetBarnData() const { return m_oBarnData; }
  t_Units& GetEveryFloorUnits() { return m_oEveryFloorUnits; }
  t_Units& GetBasementUnits() { return m_oBasementUnits; }
  t_Units& GetMainFloorUnits() { return m_oMainFloorUnits; }
  t_Props& GetBasementProps() { return m_oBasementProps; }
  t_Props& GetMainFloorProps() { return m_oMainFloorProps; }
  t_DishSpots& GetFloorDishSpots() { return m_oFloorDishes; }
  t_DishSpots& GetCounterDishSpots() { return m_oCounterDishes; }
  const BarnExploreRules::LadderDrop& GetLadder() const { return m_oLadder; }
  Vorlen::TINT32 GetAmbientCue(Vorlen::TINT32 a_iLevel) const { return m_aiAmbientCues[a_iLevel]; }
  Vorlen::TFLOAT GetCrossfadeTimer() const { return m_fCrossfadeTimer; }
  Vorlen::TINT32 GetFadingLayer() const { return m_iFadingLayer; }
  ABarnNpcActivityHelper* GetActivityHelper() const { return m_pActivity; }
  ABarnSeatedNpcHelper* GetSeatedHelper() const { return m_pSeated; }
  ABarnChatHelper* GetChatHelper() const { return m_pChat; }
  ABarnFanHelper* GetFanHelper() const { return m_pFans; }
  Vorlen::TRandom& GetRandom();
  // The night and band night, set before insertion (tests).
  void SetNightForTest(Vorlen::TBOOL a_bNight, Vorlen::TBOOL a_bBandNight, Vorlen::TBOOL a_bStage);
  // The end scene's first character held there for a frame (tests).
  void HoldEndCharacterForTest(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);

  static AFunctionTable ms_oFunctionTable;

private:
  void InsertTerrain();
  void InsertNightItems();
  void InsertUnitsByHeight();
  void InsertHelpers();
  void InsertDancer();
  void InsertStageDancer();
  void LoadItemModels();
  void UpdateRegrowth();
  void UpdateDay(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateNight(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAlwyn();
  void SetFloorVisibility(Vorlen::TBOOL a_bBasement);
  void FadeOutCue(Vorlen::TINT32& a_riCue);
  Vorlen::TINT32 PlayFadedCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition);
  void SelectMusicTrack();
  void AddPlayerShadow();
  void AimCameraBehindPlayer();
  void RemoveHelpers();
  void RemoveUnitsAndProps();
  void PushEndSequence(const char* a_szName, Vorlen::TBOOL a_bStopMusic);
  void DestroyChampStage();
  void PlaceEndCharacters();
  void HoldEndCharacter();
  void ReleaseEndCharacter();
  void FileUnitByHeight(AUnit* a_pUnit);
  AUnit* PlaceLocatorUnit(const char* a_szName, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, const char* a_szArea,
                          Vorlen::TBOOL& a_rbExisting);
  void PlaceLocatorProp(const char* a_szName, const Vorlen::TMatrix44& a_rBone, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing);
  void PlaceLocator(AAnimatableObject* a_pModel, Vorlen::TINT32 a_iBone);
  AUnit* GetPlayerUnit() const;

  Vorlen::TBOOL m_bNight = TFALSE;
  Vorlen::TBOOL m_bBandNight = TFALSE;
  Vorlen::TBOOL m_bStage = TFALSE;
  Vorlen::TBOOL m_bFormForced = TFALSE;
  Vorlen::TBOOL m_bReturningFromChamp = TFALSE;
  Vorlen::TBOOL m_bReturningFromDetail = TFALSE;
  ABarnItemTable m_oItems;
  t_Units m_oEveryFloorUnits;
  t_Units m_oGoatUnits;
  t_Units m_oBasementUnits;
  t_Units m_oMainFloorUnits;
  t_Props m_oBasementProps;
  t_Props m_oMainFloorProps;
  Vorlen::TINT32 m_iSkinVariantCount = 0;
  ASkinTextureSwap m_aSkinVariants[MAX_SKIN_VARIANTS];
  Vorlen::T2Vector<SnoreSpot, MAX_SNORE_SPOTS> m_oSnoreSpots;
  t_DishSpots m_oFloorDishes;
  t_DishSpots m_oCounterDishes;
  ABarnFanHelper* m_pFans = TNULL;
  ABarnSeatedNpcHelper* m_pSeated = TNULL;
  ABarnNpcActivityHelper* m_pActivity = TNULL;
  ABarnChatHelper* m_pChat = TNULL;
  ABarnData m_oBarnData;
  Vorlen::T2Vector<ACollisionObjectMesh*, MAX_COLLISION_MESHES> m_oCollisionMeshes;
  Vorlen::TFLOAT m_fCrossfadeTimer = 0.0f;
  Vorlen::TBOOL m_bLayeredTrack = TFALSE;
  Vorlen::TINT32 m_iFadingLayer = 0;
  Vorlen::TINT32 m_iBooths966 = 0;
  Vorlen::TINT32 m_iBooths965 = 0;
  Vorlen::TINT32 m_aiAmbientCues[3] = {-1, -1, -1};
  Vorlen::TINT32 m_iSnoreEffect = -1;
  BarnExploreRules::LadderDrop m_oLadder;
  Vorlen::TMatrix44 m_oLadderBase;
  AAnimatableObject* m_pLadder = TNULL;
  AUnit* m_pAlwyn = TNULL;
  Vorlen::TBOOL m_bSceneSetUp = TFALSE;
  Vorlen::TFLOAT m_fStageStartHeight = 0.0f;
  Vorlen::TBOOL m_bShowEndScene = TFALSE;
  AUnit* m_pEndCharacter = TNULL;
  Vorlen::TVector4 m_vEndPosition;
  Vorlen::TVector4 m_vEndDirection;
  // The stage shown through the champion sequence.
  AModelInstance* m_pChampStage = TNULL;
  Vorlen::TINT32 m_iGoalCounter = 0;
  Vorlen::TINT32 m_iFoosballCue = -1;
  Vorlen::TINT32 m_iBullCue = -1;
  Vorlen::TINT32 m_iPropNesting = 0;
  Vorlen::TVector4 m_vBullPosition;

  static Vorlen::TINT32 ms_aiSectionIndices[3];
  static Vorlen::TINT32 ms_iSkinVariantCounter;
  static Vorlen::TVector4 ms_vSavedPosition;
  static Vorlen::TVector4 ms_vSavedDirection;
  static Vorlen::TBOOL ms_bHasSavedPosition;
  static Vorlen::TVector4 ms_vSaloonBar;
};
