// The cooking scene's set-up and teardown: the mode, terrain, sky, the
// cook's animation names, the data and the cookbook, the camera, the cook,
// the tray and the dishes' models, and the board.
#include "MiniGame/Cooking/ACookingMiniGame.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelLoader.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Core/TPtr32.h"
#include "FX/AGameTimeFXManager.h"
#include "File/TKVZRange.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Helpers/AGameTimeManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "MiniGame/Cooking/ACookingBoard.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Clears the bits of a_uiClear in the dome's flags, then sets those of a_uiSet, so a bit named in
// both ends up set. The pair of calls in OnInsertion takes low bits 0x07 to 0x05 and then to 0x01;
// the pair in OnRemoval takes 0x01 to 0x03 and then to 0x06. A missing renderer, dome or flares
// object is skipped.
void CookingSetSky(TUINT8 a_uiClear, TUINT8 a_uiSet, TBOOL a_bFlares)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~a_uiClear) | a_uiSet));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(a_bFlares);
}

// Gives null without the manager, for an empty name or for a type the manager can't find, so
// callers test the result. The object is released through CookingDestroy.
AAnimatableObject* CookingCreate(const TPString8& a_rType)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects && !a_rType.IsEmpty() ? pObjects->FindAnimatableObjectType(a_rType) : TNULL;
  return pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
}

// The pointer comes by reference and is nulled even when nothing was destroyed, so a second call
// on the same member does nothing.
void CookingDestroy(AAnimatableObject*& a_rpObject)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (a_rpObject && pObjects) pObjects->DestroyAnimatableObject(a_rpObject);
  a_rpObject = TNULL;
}

AMenuNavHudElement* CookingPrompts()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  return pHud ? pHud->FindMenuNavElement() : TNULL;
}

}  // namespace

// Fills a_aszOut with pointers into the file's own memory, not copies, so they hold only while
// that file stays loaded. Returns the number of slots read, 0 for an empty table, or -1 when a
// symbol is missing or lies outside the file.
TINT32 ACookingMiniGame::ReadCookingStrings(const TKVZ& a_rFile, const char* a_aszOut[NUM_ANIMATIONS])
{
  const TINT32* piCount = static_cast<const TINT32*>(a_rFile.GetSymbolAddress("cookingstrings_NumStrings"));
  const TPtr32<const char>* pNames = static_cast<const TPtr32<const char>*>(a_rFile.GetSymbolAddress("cookingstrings_StringTable"));
  const TKVZRange oRange(a_rFile);
  // The count must lie inside the file before it is read through piCount; the table's own range
  // can only be checked once the count is known.
  if (!piCount || !pNames || !oRange.ContainsRecords(piCount, 1))
  {
    TUtil::Log(TUtil::LogType_Warning, "ACookingMiniGame: \"cookingstrings\" is missing\n");
    return -1;
  }
  TINT32 iCount = *piCount < 0 ? 0 : *piCount;
  if (iCount > NUM_ANIMATIONS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ACookingMiniGame: \"cookingstrings\" holds %d names, only the first %d are read\n", iCount, NUM_ANIMATIONS);
    iCount = NUM_ANIMATIONS;
  }
  // Checked after the clamp, so the table need only hold the entries that are really read.
  if (iCount > 0 && !oRange.ContainsRecords(pNames, TUINT64(iCount)))
  {
    TUtil::Log(TUtil::LogType_Warning, "ACookingMiniGame: \"cookingstrings\" lies outside its file\n");
    return -1;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    const char* szName = pNames[i].Get();
    // A name that is null or leaves the file becomes null but keeps its slot, so the names after
    // it keep their indices and the returned count still includes it.
    a_aszOut[i] = szName && oRange.ContainsString(szName) ? szName : TNULL;
  }
  return iCount;
}

void ACookingMiniGame::ReadAnimationNames()
{
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  const char* aszNames[NUM_ANIMATIONS] = {};
  const TINT32 iCount = pFile ? ReadCookingStrings(*pFile, aszNames) : -1;
  // On 0 or -1 nothing is handed over, and the names held so far stay as they are.
  if (iCount > 0) TakeAnimationNames(aszNames, iCount);
}

void ACookingMiniGame::OnInsertion()
{
  // The ingredients' models may be the farm's, their materials made there:
  // they take their textures again from the kitchen's pack.
  AModelLoader::UpdateMaterials();
  ReadAnimationNames();
  AStateStackService& rStates = AStateStackService::Get();
  // The request brings back the previous scene's name, and the mode is taken from it. This comes
  // first because the terrain, the time effects, the cook, the tray and the prompts below all
  // branch on IsCocktailMode.
  AScreenRequest oPrevious(AScreenRequest::KIND_SCENE_PREVIOUS);
  rStates.Request(oPrevious);
  SetCocktailMode(std::strcmp(oPrevious.szName, "ABarnExploreMinigameState") == 0);
  GetHUDParams().SetFlags(0x40);
  rStates.Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, IsCocktailMode() ? COCKTAIL_TERRAIN : KITCHEN_TERRAIN));
  // Only the kitchen pushes a game-time update state, and OnRemoval pops it under the same test.
  // The mode must therefore not change while the scene is up, or push and pop no longer pair.
  if (IsCocktailMode())
  {
    if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) pTimeFX->SetOverrideFX(pTimeFX->FindFX("Cocktail"));
  }
  else if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    pTime->PushUpdateState();
  CookingSetSky(0x02, 0x00, TFALSE);
  CookingSetSky(0x05, 0x01, TFALSE);
  rStates.Request(AScreenRequest(AScreenRequest::KIND_SCENE_SPAWN_PLAYER));
  // Has to come before CreateModels, which walks the recipes and makes each dish's model from the
  // recipe's own.
  LoadCookingData();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  if (AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL)
  {
    pPlayer->SetStateBit2(TTRUE);
    pPlayer->SetStateBit4(TFALSE);
  }
  AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton();
  if (AHackedQuickSave::Buffer* pBuffer = pSave ? pSave->GetBuffer(COOKBOOK_BUFFER) : TNULL) LoadCookbook(*pBuffer);
  PlaceCamera();
  rStates.SetFlags(4);
  CreateModels();
  CreateBoard();
  AGameState::OnInsertion();
  m_iPhase = PHASE_CHOOSING;
  if (AMenuNavHudElement* pPrompts = CookingPrompts())
  {
    pPrompts->SetPromptSpread(1.3f);
    // Read before 0.65 overwrites it, since OnRemoval puts this value back. The spread is not
    // saved: it returns to a fixed 1.0.
    ms_fSavedPromptScale = pPrompts->GetPromptScale();
    pPrompts->SetPromptScale(0.65f);
    if (IsCocktailMode())
    {
      pPrompts->SetKeepSize(2, TTRUE);
      pPrompts->GetPrompt(2).SetWidth(250.0f);
      pPrompts->SetBarOffset(-20.0f);
    }
  }
}

// Without a "camera" locator in the terrain the camera keeps its position and direction, but still
// gets the scene's field of view.
void ACookingMiniGame::PlaceCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  pCameras->DetachCameraHelpers();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ACamera* pCamera = pCameras->GetCurrentCamera();
  if (!pCamera) return;
  if (pTerrain && pTerrain->FindLocator("camera"))
  {
    TVector4 vPosition;
    TVector4 vAxis;
    pTerrain->GetLocatorPosAndAxis("camera", vPosition, vAxis, 2);
    pCamera->SetPosition(vPosition);
    pCamera->LookAtDirection(vAxis);
  }
  pCamera->SetFOV(0.6981317f);
}

// Makes the objects DestroyModels later releases. Any of them may stay null when its type is not
// found, so users of these pointers test them first.
void ACookingMiniGame::CreateModels()
{
  m_pCook = CookingCreate(TPString8("pig_cook"));
  if (m_pCook)
  {
    m_pCook->SetVisible(TTRUE, TTRUE);
    m_pCook->SetModelInstanceFlag1(TTRUE);
    const TBOOL bCocktail = IsCocktailMode();
    // The cook's place is fixed per mode and does not come from a locator, so moving the terrain's
    // kitchen or bar means changing these numbers too.
    if (AModelInstance* pInstance = m_pCook->GetModelInstance().Get())
      pInstance->SetPositionAndDirection(bCocktail ? TVector4(27.584944f, -0.659678f, 13.827115f, 1.0f) : TVector4(1.148403f, -9.5f, -14.5f, 1.0f),
                                         bCocktail ? TVector4(-0.987614f, 0.069201f, -0.140817f, 0.0f) : TVector4(-1.0f, 0.0f, 0.0f, 0.0f));
    PlayAnimation(0);
    if (bCocktail) m_pCook->SwitchToNamedAnimationSet(TPString8("cocktail"));
  }
  if (!IsCocktailMode())
  {
    // The tray belongs to the kitchen alone and starts hidden, like the dishes below.
    m_pTray = CookingCreate(TPString8("cooking_tray"));
    if (m_pTray) m_pTray->SetVisible(TFALSE, TTRUE), m_pTray->SetModelInstanceFlag1(TTRUE);
  }
  // Clears the whole array, not just the first m_iNumRecipes slots, so slots past the recipes read
  // as null.
  for (AAnimatableObject*& rpModel : m_apResultModels) rpModel = TNULL;
  for (TINT32 i = 0; i < m_iNumRecipes; i++)
  {
    AAnimatableObject* pRecipeModel = m_aoRecipes[i].GetModel();
    // A second object of the same type as the recipe's model, so the two can be shown and
    // destroyed apart. A recipe without a model leaves its slot null.
    m_apResultModels[i] = pRecipeModel && pRecipeModel->GetType() ? CookingCreate(TPString8(pRecipeModel->GetType()->GetName())) : TNULL;
    if (m_apResultModels[i]) m_apResultModels[i]->SetVisible(TFALSE, TTRUE);
  }
}

void ACookingMiniGame::CreateBoard()
{
  GetGUIElement().Show();
  // The scene owns the board from here: m_pBoard is used on the next line and deleted in
  // OnRemoval.
  AttachBoard(new ACookingBoard());
  m_pBoard->Create(&GetGUIElement());
  ShowPrompts(855, 858, TTRUE);
  PlayCue(498);
}

// Undoes OnInsertion while the scene's own state is still there, and calls the base class last.
// The override effect is cleared in either mode.
void ACookingMiniGame::OnRemoval()
{
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) pTimeFX->ClearOverrideFX();
  CookingSetSky(0x00, 0x02, TTRUE);
  CookingSetSky(0x05, 0x04, TTRUE);
  if (AMenuNavHudElement* pPrompts = CookingPrompts())
  {
    pPrompts->SetPromptSpread(1.0f);
    pPrompts->SetPromptScale(ms_fSavedPromptScale);
    if (IsCocktailMode())
    {
      pPrompts->SetKeepSize(2, TFALSE);
      pPrompts->SetBarOffset(0.0f);
    }
    pPrompts->SetPrompts(1047, 1048, -1);
  }
  if (!IsCocktailMode())
    if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PopUpdateState();
  AStartMenuState::SetQuitButtonText(AStartMenuState::QUIT_TEXT);
  delete m_pBoard;
  m_pBoard = TNULL;
  // Runs after the board is deleted, so the board is gone before the models and ingredients are.
  DestroyModels();
  AGameState::OnRemoval();
}

void ACookingMiniGame::DestroyModels()
{
  CookingDestroy(m_pCook);
  CookingDestroy(m_pTray);
  for (TINT32 i = 0; i < m_iNumRecipes; i++)
  {
    // The recipe's own model goes here and its separate copy for the result on the next line; both
    // pointers end up null.
    m_aoRecipes[i].DestroyModel();
    CookingDestroy(m_apResultModels[i]);
  }
  for (TINT32 i = 0; i < m_iNumIngredients; i++) m_aoIngredients[i].DestroyModel();
  // Ingredients lying in the mix go back to the pool first, so that the loop below frees them
  // along with the rest.
  ReturnMixToPool();
  for (TINT32 i = 0; i < m_iPoolSize; i++)
  {
    // The pool owns its ingredients: each one's model is released before the ingredient itself is
    // deleted.
    m_apPool[i]->DestroyModel();
    delete m_apPool[i];
    m_apPool[i] = TNULL;
  }
  m_iPoolSize = 0;
}
