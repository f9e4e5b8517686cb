// The game loader: the terrain and the golf course's flags.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "FX/AGameTimeFXManager.h"
#include "Helpers/ASimPersistData.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// The terrain

const char* AGameLoader::GetTerrainName(TUINT32 a_uiTerrain)
{
  // The unsigned comparison also rejects negative indices: -1 arrives as 4294967295, which is not
  // below NUM_TERRAINS, and gives null.
  return a_uiTerrain < TUINT32(NUM_TERRAINS) ? ms_aTerrains[a_uiTerrain].m_szName : TNULL;
}

void AGameLoader::FormatTerrainPath(char* a_szOut, TUINT32 a_uiSize, const char* a_szName, TBOOL& a_rbFits)
{
  // snprintf returns the length the full text needs, without the terminator, so a length equal to
  // the size does not fit. The name "park" gives Data\Terrain\park\park.kvz, 26 characters, which
  // needs a buffer of at least 27.
  const int iLength = snprintf(a_szOut, a_uiSize, "Data\\Terrain\\%s\\%s.kvz", a_szName, a_szName);
  a_rbFits = iLength >= 0 && TUINT32(iLength) < a_uiSize;
}

void AGameLoader::Terrain_Set(TINT32 a_iTerrain, TBOOL a_bNoWait, TBOOL a_bLoadFlag, TINT32 a_iParam1, TINT32 a_iParam2, TINT32 a_iMemSize,
                              TINT32 a_iStartVIS)
{
  // The index alone decides: the same terrain is not loaded again even if the other arguments
  // differ. To force a reload, the current terrain must first be reset, as DestroyLevel does.
  if (TUINT32(a_iTerrain) == ms_oState.m_uiCurrentTerrain) return;
  const char* szName = GetTerrainName(TUINT32(a_iTerrain));
  // An unknown index is rejected before anything is removed, so the old terrain stays in use.
  if (!szName)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no terrain %d\n", a_iTerrain);
    return;
  }
  TRACEF("Terrain_Set %d", a_iTerrain);
  // The flags go before the terrain they stand on, and the flush follows the deletion so that the
  // old terrain's resources are freed before the new one is built.
  RemoveGolfFlags();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  FlushDyingResources();

  // The front end's terrain starts at section 0 whatever the caller asked for.
  if (TUINT32(a_iTerrain) == TERRAIN_FRONTEND) a_iStartVIS = 0;
  // Callers pass 0, or anything below 1, to get the default size.
  if (a_iMemSize < 1) a_iMemSize = DEFAULT_TERRAIN_MEMSIZE;
  ms_oState.m_pTerrain = new ATerrainInterface(a_iParam1, a_iParam2, TUINT32(a_iMemSize), a_iStartVIS);

  char szPath[TERRAIN_PATH_SIZE];
  TBOOL bFits = TFALSE;
  FormatTerrainPath(szPath, sizeof(szPath), szName, bFits);
  // A path that was cut short is not tried; null is passed instead. The result is not looked at
  // here: Terrain_Load notices a failed load by the terrain having no VIS.
  ms_oState.m_pTerrain->LoadFromFile(bFits ? szPath : TNULL, TTRUE, a_bLoadFlag);
  ms_oState.m_uiCurrentTerrain = TUINT32(a_iTerrain);
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ResetEffects();

  // With a_bNoWait the caller has to call Terrain_Load itself, which lets it choose a section
  // first.
  if (!a_bNoWait) Terrain_Load();
  SetRenderWorld(TTRUE);
}

void AGameLoader::Terrain_Load()
{
  Trace("Terrain_Load");
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  // Cleared first so that a value left from before cannot end the wait below at once.
  pTerrain->SetIsLoaded(TFALSE);
  // During a change of terrain the section is supplied by GetTerrainVISForCallback; the player's
  // own section is put back as the source when the wait is over.
  if (IsChangingTerrain()) pTerrain->SetGetCurrentVISGroupCallback(&GetTerrainVISForCallback);
  pTerrain->Update();
  // A terrain whose file did not load has nothing to wait for.
  if (!pTerrain->GetVIS())
  {
    TUtil::Log(TUtil::LogType_Error, "AGameLoader: the terrain '%s' failed to load\n", GetTerrainName(ms_oState.m_uiCurrentTerrain) ? GetTerrainName(ms_oState.m_uiCurrentTerrain) : "");
  }
  else
  {
    // No ordinary frame runs while this waits, so the loop itself keeps the renderer, the
    // streamer, the terrain and the load screen going until the terrain reports that it is loaded.
    while (!pTerrain->IsLoaded())
    {
      if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->Update(0.01f);
      if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->Update();
      pTerrain->Update();
      g_oLoadScreen.Update(1.0f, TTRUE);
    }
  }
  // Set after a failed load too, so that later code does not go on waiting for a terrain that will
  // not come.
  pTerrain->SetIsLoaded(TTRUE);
  if (IsChangingTerrain()) pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
}

TBOOL AGameLoader::Terrain_SetMainGame(TBOOL a_bReloadCheck, TINT32 a_iStartSection, TBOOL a_bNoWait)
{
  Trace("Terrain_SetMainGame");
  // The terrain is kept only if the caller allows it, the main game's terrain is current, the
  // start section is valid and that section's LOD type 0 is loaded. A start section of -1
  // therefore forces a reload.
  if (ms_oState.m_uiCurrentTerrain == TERRAIN_MAINGAME && a_bReloadCheck && a_iStartSection >= 0 && ms_oState.m_pTerrain &&
      a_iStartSection < ms_oState.m_pTerrain->GetNumSections() && ms_oState.m_pTerrain->GetSection(a_iStartSection)->IsLODLoaded(ATerrainLODType(0)))
    return TTRUE;

  RemoveGolfFlags();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  ms_oState.m_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  FlushDyingResources();

  ASimPersistData* pPersist = Get<ASimPersistData>();
  TINT32 iVIS = pPersist ? pPersist->GetPlayerSectionIndex() : -1;
  if (iVIS == -1) iVIS = 0;
  // The argument wins over the saved section, and 0 is the last resort. With 7 saved, an argument
  // of 3 gives 3 and an argument of -1 gives 7; with nothing saved, -1 gives 0.
  if (a_iStartSection >= 0) iVIS = a_iStartSection;
  ms_oState.m_iTerrainVIS = iVIS;

  // The third argument is the terrain's memory size, as in Terrain_Set: 7 * 1048576 = 7340032
  // bytes.
  ms_oState.m_pTerrain = new ATerrainInterface(4, 5242880, 7340032, iVIS);
  char szPath[TERRAIN_PATH_SIZE];
  TBOOL bFits = TFALSE;
  FormatTerrainPath(szPath, sizeof(szPath), ms_aTerrains[TERRAIN_MAINGAME].m_szName, bFits);
  ms_oState.m_pTerrain->LoadFromFile(bFits ? szPath : TNULL, TTRUE, a_bReloadCheck);
  ms_oState.m_uiCurrentTerrain = TERRAIN_MAINGAME;
  if (!a_bNoWait) Terrain_Load();

  // The flags are placed from the terrain's locators, so this must follow the load. If the terrain
  // has no VIS yet, no flags are placed.
  CreateGolfFlags();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ResetEffects();
  return TTRUE;
}

void AGameLoader::RemoveGolfFlags()
{
  AAnimatableObjectManager* pObjects = Get<AAnimatableObjectManager>();
  const TPString8 oType(kGolfFlagType);
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectTypeIfAny(oType) : TNULL;
  // No type means that no flags were set up, so calling this twice or before CreateGolfFlags does
  // nothing.
  if (!pType) return;
  Trace("RemoveGolfFlags");
  // This undoes CreateGolfFlags in reverse: the objects go before their type, and the type before
  // the key frame and material libraries.
  pObjects->DestroyAnimatableObjectsOfType(pType);
  pObjects->UnloadAnimatableObjectType(oType);
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->UnrefLibrary(oType);
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->UnloadLibrary(oType, TTRUE);
}

void AGameLoader::CreateGolfFlags()
{
  AAnimatableObjectManager* pObjects = Get<AAnimatableObjectManager>();
  if (!pObjects) return;
  // The flags come from the main game's pack: without one there are none.
  TKVZ* pAssets = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  if (!pAssets || pAssets->GetNumSymbols() == 0) return;
  const TPString8 oType(kGolfFlagType);
  // Both libraries and the object type share one name, and the libraries are loaded first so that
  // the type can find them.
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->LoadLibrary(oType, pAssets);
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->LoadLibrary(oType, pAssets, TFALSE);
  pObjects->LoadAnimatableObjectType(oType, TNULL, TFALSE);
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(oType);
  ATerrainLocatorList* pLocators = ms_oState.m_pTerrain && ms_oState.m_pTerrain->GetVIS() ? ms_oState.m_pTerrain->GetLocatorList() : TNULL;
  // The type may already be loaded when there are no locators; RemoveGolfFlags finds it by name
  // and unloads it later.
  if (!pType || !pLocators) return;
  const TPString8 oAnimation(kGolfFlagAnimation);
  for (TINT32 i = 0; i < pLocators->GetNumLocators(); i++)
  {
    const char* szName = pLocators->GetLocatorName(i);
    const ATerrainLocator* pLocator = pLocators->GetLocator(i);
    // Each locator named exactly "golf_flag" gets a flag of its own; other locators are passed
    // over.
    if (!szName || !pLocator || strcmp(szName, kGolfFlagLocator) != 0) continue;
    AAnimatableObject* pFlag = pObjects->CreateAnimatableObject(pType, TNULL, 0);
    if (!pFlag) continue;
    TMatrix44 oMatrix;
    pLocators->GetWorldMatrix(*pLocator, oMatrix);
    if (AModelInstance* pInstance = pFlag->GetModelInstance().Get()) pInstance->SetTransform(oMatrix);
    pFlag->SetVisible(TTRUE, TTRUE);
    pFlag->QueueAnimation(oAnimation);
  }
}
