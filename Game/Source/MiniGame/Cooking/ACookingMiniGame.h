// The cooking scene: the pig cook mixes three ingredients the player
// carries into a dish, in the kitchen or (entered from the barn) at the
// cocktail bar. A mix that matches a recipe gives its dish and value, any
// other the failure dish. Leaving takes the used ingredients out of the
// inventory, adds the quest's dishes, reports the earnings and keeps the
// cookbook in quick-save buffer 4.
#pragma once

#include "File/TKVZ.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/Cooking/ACookingIngredient.h"
#include "MiniGame/Cooking/ACookingRecipe.h"
#include "Vorlen/TGenericEmitter.h"

class AAnimatableObject;
class ACookingBoard;
class ACookingData;
class AMessagePopupState;
class AStartMenuState;

class ACookingMiniGame : public AGameState
{
  TDECLARE_CLASS(ACookingMiniGame, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_SCENE; }
  static constexpr Vorlen::TINT32 MAX_INGREDIENTS = 32;
  static constexpr Vorlen::TINT32 MAX_RECIPES = 40;
  static constexpr Vorlen::TINT32 MAX_HELD = 18;
  static constexpr Vorlen::TINT32 POOL_SIZE = 96;
  static constexpr Vorlen::TINT32 NUM_ANIMATIONS = 10;
  static constexpr Vorlen::TINT32 MIX_SIZE = 3;
  static constexpr Vorlen::TINT32 FAILURE_NAME = 852;
  static constexpr Vorlen::TINT32 KITCHEN_TERRAIN = 35;
  static constexpr Vorlen::TINT32 COCKTAIL_TERRAIN = 36;
  static constexpr Vorlen::TINT32 COOKBOOK_BUFFER = AHackedQuickSave::BUFFER_MINIGAME;
  static constexpr Vorlen::TINT32 MAX_COUNT = 20;
  static constexpr Vorlen::TINT32 LEAVE_CUE = 497;

  enum Phase : Vorlen::TINT32
  {
    PHASE_CHOOSING = 0,
    PHASE_REMOVING = 1,
    PHASE_COOKING = 4,
    PHASE_JINGLE = 5,
    PHASE_RESULT = 6,
    PHASE_PUTTING_AWAY = 7,
    PHASE_WAITING = 8,
  };

  ACookingMiniGame();
  ~ACookingMiniGame() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnLoaded() override;
  Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() override { return TFALSE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The mode the scene was entered in (the barn's cocktail bar, or the
  // kitchen); read by the board.
  static Vorlen::TBOOL IsCocktailMode() { return ms_bCocktailMode; }
  static void SetCocktailMode(Vorlen::TBOOL a_bCocktail) { ms_bCocktailMode = a_bCocktail; }

  // The lists from the cooking data, with the failure recipe appended.
  void LoadCookingData(const ACookingData& a_rData);
  void LoadCookingData();
  ACookingIngredient* FindIngredient(const char* a_szName);
  void GatherHeldIngredients();
  // One ingredient the player carries: its count and the inventory's name
  // for it, offered on the board; false past 18.
  Vorlen::TBOOL AddHeldIngredient(ACookingIngredient* a_pIngredient, Vorlen::TINT32 a_iCount, const Vorlen::TWCHAR* a_wszName);
  // The board the scene drives, owned: the insertion makes it; callers that
  // run the scene without its GUI give one.
  void AttachBoard(ACookingBoard* a_pBoard);
  void AddIngredientToMix(ACookingIngredient* a_pIngredient);
  void RemoveLastIngredient();
  void Cook();
  void WriteBackResults();
  void SaveCookbook(AHackedQuickSave::Buffer& a_rBuffer) const;
  void LoadCookbook(AHackedQuickSave::Buffer& a_rBuffer);
  Vorlen::TINT32 FindHeldIngredientIndex(const Vorlen::TPString8& a_rName) const;
  // The first recipe whose ingredients are the mix's for the mode; -1.
  Vorlen::TINT32 FindMatchingRecipe() const;
  // The cook's animation names from the "cookingstrings" table: at most
  // ten are taken (the rest cut, logged).
  void TakeAnimationNames(const char* const* a_pszNames, Vorlen::TINT32 a_iCount);
  // The names of a file's "cookingstrings" (null for a text outside it):
  // how many, at most ten (logged when cut); -1 when missing or damaged.
  static Vorlen::TINT32 ReadCookingStrings(const Vorlen::TKVZ& a_rFile, const char* a_aszOut[NUM_ANIMATIONS]);

  static Vorlen::TBOOL OnLeavePopupResponse(void* a_pScene, void* a_pPopup, void* a_pData);
  static Vorlen::TBOOL OnQuitMenuResponse(AStartMenuState* a_pMenu, void* a_pScene, AMessagePopupState* a_pPopup, AInputCommand* a_pCommand);

  Vorlen::TINT32 GetPhase() const { return m_iPhase; }
  void SetPhase(Vorlen::TINT32 a_iPhase) { m_iPhase = a_iPhase; }
  Vorlen::TINT32 GetEarnings() const { return m_iEarnings; }
  ACookingBoard* GetBoard() const { return m_pBoard; }
  Vorlen::TINT32 GetNumIngredients() const { return m_iNumIngredients; }
  ACookingIngredient& GetIngredient(Vorlen::TINT32 a_iIndex) { return m_aoIngredients[a_iIndex]; }
  Vorlen::TINT32 GetNumRecipes() const { return m_iNumRecipes; }
  ACookingRecipe& GetRecipe(Vorlen::TINT32 a_iIndex) { return m_aoRecipes[a_iIndex]; }
  ACookingIngredient* GetHeld(Vorlen::TINT32 a_iIndex) const { return m_apHeld[a_iIndex]; }
  ACookingRecipe& GetMix() { return m_oMix; }
  Vorlen::TINT32 GetCookbookSize() const { return m_iNumCookbook; }
  ACookingRecipe& GetCookbookEntry(Vorlen::TINT32 a_iIndex) { return m_aoCookbook[a_iIndex]; }
  const ACookingRecipe* GetResult() const { return m_pResult; }
  Vorlen::TINT32 GetResultIndex() const { return m_iResultIndex; }
  Vorlen::TBOOL IsFailure() const { return m_bFailure; }
  Vorlen::TBOOL IsLeaving() const { return m_bLeaving; }
  Vorlen::TBOOL IsQuestPending() const { return m_bQuestPending; }
  Vorlen::TBOOL IsQuestDone() const { return m_bQuestDone; }
  static Vorlen::TBOOL IsIgnoringNextShoot() { return ms_bIgnoreNextShoot; }
  const Vorlen::TPString8& GetAnimationName(Vorlen::TINT32 a_iIndex) const { return m_astrAnimations[a_iIndex]; }
  Vorlen::TINT32 GetPoolSize() const { return m_iPoolSize; }
  Vorlen::TINT32 GetJingleCue() const { return m_iJingleCue; }
  Vorlen::TINT32 GetCookingCue() const { return m_iCookingCue; }
  Vorlen::TINT32 GetLeaveCue() const { return m_iLeaveCue; }

private:
  void CreateBoard();
  void CreateModels();
  void PlaceCamera();
  void ReadAnimationNames();
  void DestroyModels();
  void UpdatePigAnimation(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateIngredientRemoval(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePhase(Vorlen::TFLOAT a_fDeltaTime);
  void StartJingle();
  void Serve();
  void PutAway();
  void FinishPutAway();
  void PlayAnimation(Vorlen::TINT32 a_iIndex);
  Vorlen::TBOOL HasStopped(Vorlen::TINT32 a_iIndex) const;
  void ShowPrompts(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TBOOL a_bModePrompt);
  void SetPromptsHidden(Vorlen::TBOOL a_bHidden);
  void PushLeavePopup();
  void PushQuitMenu();
  void PushRecipeDisplay();
  Vorlen::TBOOL ProcessShoot(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void ReturnMixToPool();
  void StartLeaving();
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue);
  Vorlen::TBOOL IsCurrentQuest(const Vorlen::TPString8& a_rQuest) const;

  static Vorlen::TBOOL ms_bCocktailMode;
  static Vorlen::TBOOL ms_bIgnoreNextShoot;
  static Vorlen::TFLOAT ms_fSavedPromptScale;

  Vorlen::TINT32 m_iEarnings = 0;
  ACookingBoard* m_pBoard = TNULL;
  AAnimatableObject* m_pCook = TNULL;
  AAnimatableObject* m_pTray = TNULL;
  AAnimatableObject* m_apResultModels[MAX_RECIPES] = {};
  Vorlen::TINT32 m_iAnimation = 0;
  Vorlen::TFLOAT m_fIdleTimer = 0.0f;
  Vorlen::TINT32 m_iNumIngredients = 0;
  ACookingIngredient m_aoIngredients[MAX_INGREDIENTS];
  Vorlen::TINT32 m_iNumRecipes = 0;
  ACookingRecipe m_aoRecipes[MAX_RECIPES];
  ACookingIngredient* m_apHeld[MAX_HELD] = {};
  ACookingRecipe m_oMix;
  Vorlen::TINT32 m_iNumCookbook = 0;
  ACookingRecipe m_aoCookbook[MAX_RECIPES];
  Vorlen::TINT32 m_iPhase = PHASE_CHOOSING;
  Vorlen::TFLOAT m_fPhaseTimer = 0.0f;
  const ACookingRecipe* m_pResult = TNULL;
  Vorlen::TINT32 m_iResultIndex = -1;
  Vorlen::TFLOAT m_fRemovalTimer = 0.0f;
  Vorlen::TINT32 m_iPoolSize = 0;
  ACookingIngredient* m_apPool[POOL_SIZE] = {};
  Vorlen::TINT32 m_iCookingCue = -1;
  Vorlen::TINT32 m_iJingleCue = -1;
  Vorlen::TINT32 m_iVoiceCue = -1;
  Vorlen::TGenericListener m_oLeaveListener;
  Vorlen::TBOOL m_bQuestPending = TTRUE;
  Vorlen::TPString8 m_astrAnimations[NUM_ANIMATIONS];
  Vorlen::TBOOL m_bFailure = TFALSE;
  Vorlen::TBOOL m_bLeaving = TFALSE;
  Vorlen::TINT32 m_iLeaveCue = -1;
  Vorlen::TBOOL m_bQuestDone = TFALSE;
  Vorlen::TBOOL m_bHasLeft = TFALSE;
};
