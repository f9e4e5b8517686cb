/*
 * Turns the entries of an asset pack into calls on the managers and services that own the assets.
 * LoadAssetPackOfLibrary runs first, since it fills the library slot whose file
 * CreateAssetsFromLibrary hands to the material and keyframe managers. DestroyAssetPackOfLibrary
 * opens the pack again to learn what to release, and closes that slot last. The act and the
 * costume in use are remembered in statics, so that the release builds the same names as the load
 * even if the game state has moved on.
 */
#include "Assets/AAssetLoader.h"

#include <cstring>

#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKVZLoaderJob.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Physics/AVehicleSkidManager.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/AEffectService.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// The slots own their TKVZ objects: Load allocates them, Close deletes them. A non-null slot does
// not prove that a file was read, because a failed streamed read keeps its object.
constinit TKVZ* AAssetLoader::ms_pKVZFiles[AAssetType_NUMOF] = {};
// The act whose variant of the main game library was created; -1 while the plain name is in use.
constinit TINT32 AAssetLoader::ms_iMainGameAct = -1;
// The costume whose material library was requested last; -1 when there is none to unload.
constinit TINT32 AAssetLoader::ms_iPlayerCostume = -1;

namespace {

// Indexed by the costume number and used as the tail of the material library name, so the order
// must match the numbers in the profile. A new entry may have at most 13 characters to fit
// kPlayerLibraryNameSize with its two-letter prefix and the terminator.
const char* const s_aCostumeNames[AAssetLoader::NUM_COSTUMES] = {"american", "angus", "beefmstr", "spaniard", "longhorn", "brahman", "holsten"};

const char* const kAssetLoaderMainGameLibrary = "lib_maingame";
const char* const kBarnExploreLibrary = "ABarnExploreMinigameState";
// The day phase "night".
constexpr TINT32 kNightPhase = 4;
// Characters of the player's material library name ("pmangus").
constexpr TUINT32 kPlayerLibraryNameSize = 16;

void AssetLoaderUpdateLoadScreen()
{
  ALoadScreenService::Get().UpdateLoadScreen();
}

TBOOL IsType(const PBPropertyValue* a_pValue, PBPropertyValue::Type a_eType, const char* a_szKey)
{
  // An absent key is no error: it fails the test quietly, so callers can pass the result of
  // GetProperty unchecked. Only a value of another type is logged.
  if (!a_pValue) return TFALSE;
  if (a_pValue->GetType() == a_eType) return TTRUE;
  TUtil::Log(TUtil::LogType_Error, "AAssetLoader: the asset pack's \"%s\" has the wrong type (%u)\n", a_szKey, TUINT32(a_pValue->GetType()));
  return TFALSE;
}

// The strings of an array value, in order; other entries are skipped.
template <typename F>
void AssetLoaderForEachName(const PBPropertyValue* a_pValue, const char* a_szKey, F a_fnEach)
{
  if (!IsType(a_pValue, PBPropertyValue::Type::Array, a_szKey)) return;
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pEntry = pArray->GetValue(i);
    if (pEntry && pEntry->GetType() == PBPropertyValue::Type::String) a_fnEach(pEntry->GetString());
  }
}

// The day phase of the last quick-save capture; -1 before any.
TINT32 GetQuickSaveDayPhase()
{
  AHackedQuickSave* pQuickSave = AHackedQuickSave::GetSingleton();
  return pQuickSave ? pQuickSave->GetDayPhase() : -1;
}

// The main player's gender key and letter; false for an unknown gender.
TBOOL GetGender(const char*& a_rszKey, char& a_rcLetter)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Without a profile manager the gender becomes -1 and the function fails. A true result
  // therefore also tells the caller that the manager exists.
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : -1;
  if (iGender == 0)
  {
    a_rszKey = "male";
    a_rcLetter = 'm';
    return TTRUE;
  }
  if (iGender == 1)
  {
    a_rszKey = "female";
    a_rcLetter = 'f';
    return TTRUE;
  }
  return TFALSE;
}

// A pack read into a local resource file for one operation.
class Pack
{
public:
  explicit Pack(const TString8& a_rFileName)
  {
    if (m_oFile.Load(a_rFileName, 0) == TKVZ::LOAD_OK) m_pMain = PBProperties::GetMainFromKVZ(m_oFile);
    // m_pMain is still null here if the load failed or if the file gave no main block, so one test
    // covers both cases.
    if (!m_pMain) TUtil::Log(TUtil::LogType_Error, "AAssetLoader: the asset pack '%s' cannot be read\n", a_rFileName.GetString());
  }

  const PBProperties* GetMain() const { return m_pMain; }

private:
  TKVZ m_oFile;
  const PBProperties* m_pMain = TNULL;
};

}  // namespace

const char* AAssetLoader::GetCostumeName(TINT32 a_iCostume)
{
  return (a_iCostume >= 0 && a_iCostume < NUM_COSTUMES) ? s_aCostumeNames[a_iCostume] : TNULL;
}

TBOOL AAssetLoader::Load(const char* a_szFileName, AAssetType a_eAssetType, TBOOL a_bStreamed)
{
  if (!TVERIFY(a_eAssetType >= 0 && a_eAssetType < AAssetType_NUMOF)) return TFALSE;
  if (!TVERIFY(a_szFileName != TNULL)) return TFALSE;
  // A reference to the slot itself, so that the allocation and the reset to null below change the
  // table and not a copy.
  TKVZ*& rpFile = ms_pKVZFiles[a_eAssetType];
  if (rpFile)
    rpFile->Close();
  else
    rpFile = new (std::nothrow) TKVZ;
  // The nothrow allocation reports failure as null; the slot then simply stays empty.
  if (!rpFile) return TFALSE;

  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  if (a_bStreamed && pStreamer)
  {
    // The job lives on the stack while the streamer keeps a pointer to it, so this block must not
    // be left before the job is retired.
    AKVZLoaderJob oJob;
    oJob.Init(rpFile, a_szFileName);
    pStreamer->AddMainThreadJob(&oJob);
    // Waits for the whole streamer and not just for this job. Update has to be called in the loop,
    // since it is what starts the queued job and later retires it.
    while (pStreamer->HasActiveJobs())
    {
      AssetLoaderUpdateLoadScreen();
      pStreamer->Update();
    }
    return oJob.HasLoaded();
  }

  if (rpFile->Load(a_szFileName, 0) != TKVZ::LOAD_OK)
  {
    delete rpFile;
    rpFile = TNULL;
    return TFALSE;
  }
  return TTRUE;
}

void AAssetLoader::Close(AAssetType a_eAssetType)
{
  if (!TVERIFY(a_eAssetType >= 0 && a_eAssetType < AAssetType_NUMOF)) return;
  TKVZ*& rpFile = ms_pKVZFiles[a_eAssetType];
  if (!rpFile) return;
  rpFile->Close();
  delete rpFile;
  // Clearing the slot makes a second Close do nothing, which lets CloseAll run whatever the slots
  // hold.
  rpFile = TNULL;
}

void AAssetLoader::CloseAll()
{
  Close(AAssetType_Library);
  Close(AAssetType_Startup);
  Close(AAssetType_WaveBank);
}

TKVZ* AAssetLoader::GetAssetKVZ(AAssetType a_eAssetType)
{
  // Only the upper bound is asserted; a negative type quietly gives null.
  if (!TVERIFY_TEXT(a_eAssetType < AAssetType_NUMOF, "a_eAssetType < AAssetType_NUMOF", "TASSERT")) return TNULL;
  return a_eAssetType >= 0 ? ms_pKVZFiles[a_eAssetType] : TNULL;
}

void* AAssetLoader::GetSymbolAddress(const char* a_szPrefix, const char* a_szName, AAssetType a_eAssetType)
{
  TKVZ* pFile = GetAssetKVZ(a_eAssetType);
  if (!pFile || !a_szPrefix || !a_szName) return TNULL;
  // A name that does not fit names no symbol.
  if (strlen(a_szPrefix) + 1 + strlen(a_szName) >= SYMBOL_NAME_SIZE) return TNULL;
  // The check above admits at most 255 characters, underscore included, so the terminator still
  // fits. Formatting without it could cut the name short and look up a different symbol.
  char szSymbol[SYMBOL_NAME_SIZE];
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", a_szPrefix, a_szName);
  return pFile->GetSymbolAddress(szSymbol);
}

TINT32 AAssetLoader::GetCurrentAct()
{
  ASimPersistData* pPersistData = ASimPersistData::GetSingleton();
  // Act 0 stands in when there is no persistent data; GetLibraryFileName then picks the plain
  // library name.
  return pPersistData ? pPersistData->GetAct() : 0;
}

void AAssetLoader::GetLibraryFileName(const char* a_szName, TINT32 a_iAct, TString8& a_rLibraryName, TString8& a_rFileName)
{
  TASSERT(TDebug_IsValidAddress(a_szName));
  if (!a_szName) a_szName = "";
  a_rLibraryName = a_szName;
  // The two variants exclude each other. At night the barn library becomes
  // "ABarnExploreMinigameState-n"; the main game library in act 3 becomes "lib_maingame_a3", read
  // from "Data/lib_maingame_a3.kvz". Acts -1, 0 and 1 all keep the plain "lib_maingame".
  if (T2String8::CompareNoCase(a_szName, kBarnExploreLibrary, -1) == 0 && GetQuickSaveDayPhase() == kNightPhase)
    a_rLibraryName.Format("%s-n", a_szName);
  else if (T2String8::CompareNoCase(a_szName, kAssetLoaderMainGameLibrary, -1) == 0 && a_iAct > 1)
    a_rLibraryName.Format("%s_a%d", a_szName, a_iAct);
  a_rFileName.Format("Data/%s.kvz", a_rLibraryName.GetString());
}

TBOOL AAssetLoader::LoadAssetPackOfLibrary(const char* a_szName, TBOOL a_bStreamed)
{
  TString8 oLibraryName;
  TString8 oFileName;
  GetLibraryFileName(a_szName, GetCurrentAct(), oLibraryName, oFileName);
  Pack oPack(oFileName);
  const PBProperties* pMain = oPack.GetMain();
  if (!pMain) return TFALSE;

  const PBPropertyValue* pModelLib = pMain->GetProperty("modellib");
  // The outcome of this load does not change the result: true only means that the pack was
  // readable, even if "modellib" is absent or its file fails to open.
  if (IsType(pModelLib, PBPropertyValue::Type::String, "modellib")) Load(pModelLib->GetString(), AAssetType_Library, a_bStreamed);
  return TTRUE;
}

TBOOL AAssetLoader::CreateAssetsFromLibrary(const char* a_szName)
{
  TString8 oLibraryName;
  TString8 oFileName;
  GetLibraryFileName(a_szName, GetCurrentAct(), oLibraryName, oFileName);
  // The name differs only when an act suffix was added. In act 2 this stores 2; in act 1 nothing
  // is stored and the -1 that remains leads the release to the plain name as well.
  if (a_szName && T2String8::Compare(a_szName, kAssetLoaderMainGameLibrary, -1) == 0 && oLibraryName != a_szName) ms_iMainGameAct = GetCurrentAct();

  Pack oPack(oFileName);
  const PBProperties* pMain = oPack.GetMain();
  if (!pMain) return TFALSE;
  // May be null when the slot is empty. The keyframe manager then goes straight to the loose
  // files.
  TKVZ* pLibraryFile = GetAssetKVZ(AAssetType_Library);

  // pValue carries one key after another. Each absent key gives null and skips its step, so a pack
  // lists only what it needs.
  const PBPropertyValue* pValue = pMain->GetProperty("ParticleLibrary");
  if (IsType(pValue, PBPropertyValue::Type::String, "ParticleLibrary"))
  {
    AEffectService::Get().LoadParticleLibrary(pValue->GetString());
    // All the loading happens within this one call, so the load screen moves only if each step
    // updates it.
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("matlib")))
  {
    if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) pMatLibs->LoadLibrariesFromProperties(pValue, pLibraryFile, TTRUE);
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("keylib")))
  {
    if (AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton()) pKeyLibs->LoadLibrariesFromProperties(pValue, pLibraryFile);
    AssetLoaderUpdateLoadScreen();
  }

  if (pMain->GetProperty("AnimObjTypes"))
  {
    // The key only says that there are types; the manager is given the library name, with its act
    // or night suffix, and not the value.
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->LoadTypeLibrary(oLibraryName.GetString());
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("AInteriorNetwork")))
  {
    if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton()) pNetworks->LoadNetworks(pValue, 0);
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("soundbanks")))
  {
    ASoundService::Get().LoadSoundBanksFromProperty(pValue);
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("ambientsoundbanks")))
  {
    ASoundService::Get().LoadAmbientSoundBanks(pValue);
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("playercharacter")))
  {
    // No load screen update follows, because LoadPlayerCharacter makes its own after each part.
    if (IsType(pValue, PBPropertyValue::Type::Properties, "playercharacter")) LoadPlayerCharacter(pValue);
  }

  pValue = pMain->GetProperty("VOStream");
  if (IsType(pValue, PBPropertyValue::Type::String, "VOStream"))
  {
    ASoundService::Get().LoadVoiceOver(pValue->GetString());
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("ParticleEffectLocators")))
  {
    AssetLoaderForEachName(pValue, "ParticleEffectLocators", [](const char* a_szLocators) { AEffectService::Get().LoadEffectLocators(a_szLocators); });
    AssetLoaderUpdateLoadScreen();
  }

  // Not bound to a key: every pack that could be read gets this far and loads the skid texture.
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->LoadTexture();

  pValue = pMain->GetProperty("Subs");
  if (IsType(pValue, PBPropertyValue::Type::String, "Subs"))
  {
    ASoundService::Get().OpenSubtitles(pValue->GetString());
    AssetLoaderUpdateLoadScreen();
  }
  return TTRUE;
}

TBOOL AAssetLoader::DestroyAssetPackOfLibrary(const char* a_szName)
{
  TString8 oLibraryName;
  TString8 oFileName;
  // Uses the stored act and not the current one. If the library was created in act 2 and the game
  // is now in act 3, this still yields "lib_maingame_a2".
  GetLibraryFileName(a_szName, ms_iMainGameAct, oLibraryName, oFileName);
  // Must follow the call above, which needs the stored act. The same name test as in
  // CreateAssetsFromLibrary decides whether there is an act to forget.
  if (a_szName && T2String8::Compare(a_szName, kAssetLoaderMainGameLibrary, -1) == 0 && oLibraryName != a_szName) ms_iMainGameAct = -1;

  // The skid texture and the bikes do not depend on the pack's keys, so they are released before
  // the pack is read and even if it cannot be.
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->ReleaseTexture();
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
  {
    pBikes->UnloadBikeAssets();
    pBikes->ResetVariants();
  }

  Pack oPack(oFileName);
  const PBProperties* pMain = oPack.GetMain();
  if (!pMain) return TFALSE;

  const PBPropertyValue* pValue = pMain->GetProperty("AnimObjTypes");
  // Object types go first, then keyframe libraries, then material libraries: the reverse of the
  // order in which they were created. The test on the singleton skips a manager that does not
  // exist.
  if (pValue && AAnimatableObjectManager::IsSingletonCreated())
  {
    AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
    AssetLoaderForEachName(pValue, "AnimObjTypes", [pObjects](const char* a_szType) { pObjects->UnloadAnimatableObjectType(a_szType); });
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("keylib")) && AKeyFrameLibraryManager::IsSingletonCreated())
  {
    AKeyFrameLibraryManager::GetSingleton()->UnloadLibrariesFromProperties(pValue);
    AssetLoaderUpdateLoadScreen();
  }

  if ((pValue = pMain->GetProperty("matlib")) && AMaterialLibraryManager::IsSingletonCreated())
  {
    AMaterialLibraryManager::GetSingleton()->UnloadLibrariesFromProperties(pValue, TTRUE);
    AssetLoaderUpdateLoadScreen();
  }

  // The sound service reports whether it unloaded anything, and the load screen is updated only if
  // so.
  if ((pValue = pMain->GetProperty("soundbanks")) && ASoundService::Get().UnloadSoundBanksFromProperty(pValue)) AssetLoaderUpdateLoadScreen();
  // Here the key is merely a sign that ambient banks belong to this pack; its value is not passed
  // on.
  if (pMain->GetProperty("ambientsoundbanks") && ASoundService::Get().UnloadAmbientSoundBanks()) AssetLoaderUpdateLoadScreen();

  if ((pValue = pMain->GetProperty("playercharacter")))
  {
    if (IsType(pValue, PBPropertyValue::Type::Properties, "playercharacter")) UnloadPlayerCharacter(pValue);
  }

  if (pMain->GetProperty("ParticleLibrary"))
  {
    AEffectService::Get().DestroyParticleLibrary();
    AssetLoaderUpdateLoadScreen();
  }

  if (pMain->GetProperty("VOStream") && ASoundService::Get().UnloadVoiceOver()) AssetLoaderUpdateLoadScreen();
  if (pMain->GetProperty("Subs") && ASoundService::Get().CloseSubtitles()) AssetLoaderUpdateLoadScreen();

  // Material and keyframe libraries were loaded with this file at hand, so it is closed only after
  // they have been released.
  Close(AAssetType_Library);
  AssetLoaderUpdateLoadScreen();
  return TTRUE;
}

void AAssetLoader::LoadPlayerCharacter(const PBPropertyValue* a_pValue)
{
  if (!a_pValue) return;
  const PBProperties* pBlock = a_pValue->GetProperties();
  if (!pBlock) return;

  TBOOL bNoBreakpoints = TFALSE;
  // An absent key leaves the flag false, and any nonzero payload sets it. It is passed on with
  // every object type loaded below.
  if (const PBPropertyValue* pDisable = pBlock->GetProperty("disablebreakpoints")) bNoBreakpoints = pDisable->GetPayload() != 0;

  const char* szGenderKey = TNULL;
  char cGender = 0;
  if (!GetGender(szGenderKey, cGender)) return;

  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Needs no null check, because GetGender succeeds only when the profile manager exists.
  const TINT32 iCostume = pProfiles->GetMainCostume();
  TKVZ* pLibraryFile = GetAssetKVZ(AAssetType_Library);
  if (iCostume >= 0 && iCostume < NUM_COSTUMES)
  {
    // Kept because the profile's costume can change before the unload, which must name the library
    // that was loaded.
    ms_iPlayerCostume = iCostume;
    char szLibrary[kPlayerLibraryNameSize];
    // Gender 'm' and costume 1 give "pmangus". With the current names the longest result has 10
    // characters, so the 16 of the buffer are enough.
    T2String8::Format(szLibrary, sizeof(szLibrary), "p%c%s", cGender, s_aCostumeNames[iCostume]);
    if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) pMatLibs->LoadLibrary(TPString8(szLibrary), pLibraryFile, TTRUE);
    AssetLoaderUpdateLoadScreen();
  }
  else
  {
    // An unknown costume costs only the material library; keyframes and object types are still
    // loaded.
    TUtil::Log(TUtil::LogType_Error, "AAssetLoader: the player's costume %d is unknown\n", iCostume);
  }

  const PBProperties* pGender = pBlock->GetOptionalProperties(szGenderKey);
  if (!pGender)
  {
    TUtil::Log(TUtil::LogType_Error, "AAssetLoader: the player character has no \"%s\" block\n", szGenderKey);
    return;
  }
  if (const PBPropertyValue* pKeyLibs = pGender->GetProperty("keylib"))
  {
    if (AKeyFrameLibraryManager* pKeyLibManager = AKeyFrameLibraryManager::GetSingleton())
      pKeyLibManager->LoadLibrariesFromProperties(pKeyLibs, pLibraryFile);
    AssetLoaderUpdateLoadScreen();
  }
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // A missing list is passed on as null, and the helper then calls nothing.
  AssetLoaderForEachName(pGender->GetProperty("AnimObjTypes"), "AnimObjTypes", [pObjects, bNoBreakpoints](const char* a_szType) {
    if (pObjects) pObjects->LoadAnimatableObjectType(a_szType, TNULL, bNoBreakpoints);
    AssetLoaderUpdateLoadScreen();
  });
}

void AAssetLoader::UnloadPlayerCharacter(const PBPropertyValue* a_pValue)
{
  if (!a_pValue) return;
  const PBProperties* pBlock = a_pValue->GetProperties();
  if (!pBlock) return;

  const char* szGenderKey = TNULL;
  char cGender = 0;
  if (!GetGender(szGenderKey, cGender)) return;

  if (const PBProperties* pGender = pBlock->GetOptionalProperties(szGenderKey))
  {
    AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
    // Undoes the load backwards: object types, then the keyframe libraries, then the costume's
    // material library.
    AssetLoaderForEachName(pGender->GetProperty("AnimObjTypes"), "AnimObjTypes", [pObjects](const char* a_szType) {
      if (pObjects) pObjects->UnloadAnimatableObjectType(a_szType);
      AssetLoaderUpdateLoadScreen();
    });
    if (const PBPropertyValue* pKeyLibs = pGender->GetProperty("keylib"))
    {
      if (AKeyFrameLibraryManager* pKeyLibManager = AKeyFrameLibraryManager::GetSingleton())
        pKeyLibManager->UnloadLibrariesFromProperties(pKeyLibs);
      AssetLoaderUpdateLoadScreen();
    }
  }

  // Guards the index into s_aCostumeNames: with the resting value of -1 the lookup would read
  // outside the table.
  const TBOOL bCostume = ms_iPlayerCostume >= 0 && ms_iPlayerCostume < NUM_COSTUMES;
  TASSERT_TEXT(bCostume, "ms_iPlayerCostume >= 0 && ms_iPlayerCostume < TINT32( TARRAYSIZE( s_aCostumeNames ) )", "TASSERT");
  if (bCostume)
  {
    char szLibrary[kPlayerLibraryNameSize];
    T2String8::Format(szLibrary, sizeof(szLibrary), "p%c%s", cGender, s_aCostumeNames[ms_iPlayerCostume]);
    if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) pMatLibs->UnloadLibrary(TPString8(szLibrary), TTRUE);
  }
  // Forgets the costume so that a later unload cannot release the same material library again.
  ms_iPlayerCostume = -1;
  AssetLoaderUpdateLoadScreen();
}
