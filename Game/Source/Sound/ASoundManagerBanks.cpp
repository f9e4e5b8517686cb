// The sound manager's wave banks and sound banks: the wave-bank description
// "Data/Assets/lib_wavebank.kvz" and the sound-bank files
// "Data/Sound/soundbank_<name>.kvz".
#include <algorithm>
#include <cctype>
#include <cmath>

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "FMOD/FMOD.h"
#include "File/TKVZ.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// A missing block, a missing key and a value of another type all give null, so callers need a
// single test.
const PBPropertyValueArray* SoundBanksArray(const PBProperties* a_pBlock, const char* a_szKey)
{
  const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty(a_szKey) : TNULL;
  return (pValue && pValue->GetType() == PBPropertyValue::Type::Array) ? pValue->GetArray() : TNULL;
}

// Gives an empty string where there is no string, so callers can read the first character or use
// strcmp without a null test. The text belongs to the property value and is not copied.
const char* SoundBanksString(const PBPropertyValue* a_pValue)
{
  return (a_pValue && a_pValue->GetType() == PBPropertyValue::Type::String && a_pValue->GetString()) ? a_pValue->GetString() : "";
}

// A missing key and an empty string come out alike; LoadWaveBankFromAsset uses this to refuse a
// bank without a name.
TString8 SoundBanksStringKey(const PBProperties* a_pBlock, const char* a_szKey)
{
  return TString8(SoundBanksString(a_pBlock ? a_pBlock->GetProperty(a_szKey) : TNULL));
}

// A number of an array (an int or a float); 0 for anything else.
TFLOAT SoundBanksNumber(const PBPropertyValueArray* a_pArray, TUINT32 a_uiIndex)
{
  const PBPropertyValue* pValue = a_pArray->GetValue(a_uiIndex);
  if (!pValue) return 0.0f;
  if (pValue->GetType() == PBPropertyValue::Type::Float) return pValue->GetFloat();
  if (pValue->GetType() == PBPropertyValue::Type::Int) return TFLOAT(pValue->GetInteger());
  return 0.0f;
}

// A pitch factor of the bank in [0, ASound::MAX_PITCH]; a value outside is
// clamped (not a number: a_fDefault), with a warning.
TFLOAT SoundBanksPitch(const PBPropertyValueArray* a_pArray, TUINT32 a_uiIndex, TFLOAT a_fDefault, TINT32 a_iSound)
{
  const TFLOAT fPitch = SoundBanksNumber(a_pArray, a_uiIndex);
  // Both comparisons are false for a value that is not a number, so such a value also falls
  // through to the correction below.
  if (fPitch >= 0.0f && fPitch <= ASound::MAX_PITCH) return fPitch;
  // The test fPitch != fPitch is true for a value that is not a number and needs its own branch,
  // since std::max and std::min in this argument order would hand the value back unchanged.
  // Otherwise the nearest limit is taken: -0.5 becomes 0.
  const TFLOAT fClamped = fPitch != fPitch ? a_fDefault : std::min(std::max(fPitch, 0.0f), ASound::MAX_PITCH);
  TUtil::Log(TUtil::LogType_Warning, "Sound %d: pitch %g out of range, %g taken\n", a_iSound, double(fPitch), double(fClamped));
  return fClamped;
}

// Accepts a bool as 1 or 0 and cuts the fraction off a float, so 2.9 gives 2. A missing entry or
// another type reads as 0, which callers cannot tell from a real 0.
TINT32 SoundBanksInt(const PBPropertyValueArray* a_pArray, TUINT32 a_uiIndex)
{
  const PBPropertyValue* pValue = a_pArray->GetValue(a_uiIndex);
  if (!pValue) return 0;
  if (pValue->GetType() == PBPropertyValue::Type::Int) return pValue->GetInteger();
  if (pValue->GetType() == PBPropertyValue::Type::Bool) return pValue->GetBool() ? 1 : 0;
  if (pValue->GetType() == PBPropertyValue::Type::Float) return TINT32(pValue->GetFloat());
  return 0;
}

const PBProperties* SoundBanksBlock(const PBPropertyValue* a_pValue)
{
  return (a_pValue && a_pValue->GetType() == PBPropertyValue::Type::Properties) ? a_pValue->GetProperties() : TNULL;
}

// The property tree at the description's symbol <prefix>_Main; null (with a
// log line) when it does not lie whole inside the file.
const PBProperties* SoundBanksWaveBankSymbol(const char* a_szPrefix)
{
  const PBProperties* pProperties = static_cast<const PBProperties*>(AAssetLoader::GetSymbolAddress(a_szPrefix, "Main", AAssetType_WaveBank));
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_WaveBank);
  const char* szReason = "";
  // Without a file there is nothing to check the address against, so the tree is refused in that
  // case too. The check comes before any property is read, because the walk follows pointers
  // stored in the file.
  if (pProperties && (!pFile || !PBProperties::IsInside(pProperties, *pFile, &szReason)))
  {
    TUtil::Log(TUtil::LogType_Error, "Wave-bank description %s_Main is damaged: %s\n", a_szPrefix, szReason ? szReason : "");
    return TNULL;
  }
  return pProperties;
}

}  // namespace

// Wave banks

AWaveBank* ASoundManager::FindWaveBank(const char* a_szName)
{
  // The null and empty cases are settled here, so callers may pass names straight from a property
  // file.
  if (!a_szName || !*a_szName) return TNULL;
  auto it = ms_WaveBanks.Find(TString8(a_szName));
  return ms_WaveBanks.IsValid(it) ? it->second : TNULL;
}

// Registers the wave banks and categories listed under the symbol <a_szName>_Main. It returns
// false when the description file cannot be loaded; a missing symbol or list raises an assertion
// but still gives true, with nothing taken from it.
TBOOL ASoundManager::LoadWaveBanksInfo(const char* a_szName)
{
  if (!AAssetLoader::Load("Data/Assets/lib_wavebank.kvz", AAssetType_WaveBank, TTRUE)) return TFALSE;
  const PBProperties* pProperties = SoundBanksWaveBankSymbol(a_szName);
  TASSERT_TEXT(pProperties != TNULL, "TDebug_IsValidAddress( pProperties )", "TASSERT");
  const PBPropertyValueArray* pWaveBanks = SoundBanksArray(pProperties, "Wavebanks");
  TASSERT_TEXT(!pProperties || pWaveBanks, "TDebug_IsValidAddress( pWaveBanksVal )", "TASSERT");
  for (TUINT32 i = 0; pWaveBanks && i < pWaveBanks->GetSize(); i++)
  {
    const char* szName = SoundBanksString(pWaveBanks->GetValue(i));
    // Banks that are already known are skipped, so several descriptions may list the same bank.
    if (*szName && !FindWaveBank(szName)) LoadWaveBankFromAsset(TString8(szName), 0);
  }
  const PBPropertyValueArray* pCategories = SoundBanksArray(pProperties, "Categories");
  TASSERT_TEXT(!pProperties || pCategories, "TDebug_IsValidAddress( pCategoriesVal )", "TASSERT");
  for (TUINT32 i = 0; pCategories && i < pCategories->GetSize(); i++)
  {
    const char* szName = SoundBanksString(pCategories->GetValue(i));
    // A category listed again keeps its first index, which sounds already loaded may hold in
    // m_iCategory.
    if (GetCategoryIndex(szName) != -1) continue;
    // Only 16 categories exist: a further name is refused.
    if (!TVERIFY_TEXT(TINT32(m_CategoryIndices.GetNumElements()) < MAX_NUM_CATEGORIES, "m_CategoryIndices.GetNumElements() < MAX_NUM_CATEGORIES",
                      "TASSERT"))
      break;
    // The count is taken before the insertion, so the first name gets 0 and the sixteenth gets 15.
    m_CategoryIndices.Insert(TString8(szName), TINT32(m_CategoryIndices.GetNumElements()));
  }
  // Comes last because LoadWaveBankFromAsset looks up its symbols in this same file, and the names
  // and arrays used above lie inside it.
  AAssetLoader::Close(AAssetType_WaveBank);
  return TTRUE;
}

// Finds the bank's description, creates the bank and lets it read its waves. The description file
// must already be open, as it is during LoadWaveBanksInfo. Returns null when the description is
// missing, the name is empty or taken, or the library or type is not supported.
AWaveBank* ASoundManager::LoadWaveBankFromAsset(const TString8& a_rName, TUINT32 a_uiFlags)
{
  TString8 strPrefix;
  strPrefix.Format("Bank_%s", a_rName.GetString());
  // The whole prefix becomes lower case, the leading "Bank_" included: "Ambient" leads to the
  // symbol bank_ambient_Main. The cast is needed because tolower is undefined for negative char
  // values.
  for (TINT32 i = 0; i < strPrefix.Length(); i++) strPrefix[i] = char(tolower(static_cast<unsigned char>(strPrefix[i])));
  const PBProperties* pSymbol = SoundBanksWaveBankSymbol(strPrefix.GetString());
  TASSERT_TEXT(pSymbol != TNULL, "TDebug_IsValidAddress( pProperties )", "TASSERT");
  // The description is the value of the symbol's first property, whatever that property is called.
  const PBProperties* pBank = (pSymbol && pSymbol->GetPropertyCount() > 0) ? SoundBanksBlock(pSymbol->GetValue(0)) : TNULL;
  if (!pBank)
  {
    TUtil::Log(TUtil::LogType_Error, "Wave bank %s: no description\n", a_rName.GetString());
    return TNULL;
  }
  const TString8 strName = SoundBanksStringKey(pBank, "name");
  // The bank goes by the "name" in its description, which may differ from the listed name the
  // caller has tested, so it has to be checked again.
  if (strName.Length() == 0 || FindWaveBank(strName.GetString()))
  {
    TUtil::Log(TUtil::LogType_Error, "Wave bank %s: its name is empty or taken\n", a_rName.GetString());
    return TNULL;
  }
  AWaveBank* pWaveBank = AllocateWaveBank(strName, SoundBanksStringKey(pBank, "library"), SoundBanksStringKey(pBank, "type"),
                                          SoundBanksStringKey(pBank, "path"));
  if (pWaveBank) pWaveBank->ParseWaves(pBank, a_uiFlags);
  return pWaveBank;
}

// Chooses the class by the description's type: "File" or "Stream", both for the library "FMOD".
// Another library or the type "Dir" raises an assertion, while any other type just gives null. The
// bank is created with new and later deleted by DestroyWaveBanks.
AWaveBank* ASoundManager::AllocateWaveBank(const TString8& a_rName, const TString8& a_rLibrary, const TString8& a_rType, const TString8& a_rPath)
{
  if (a_rLibrary != "FMOD" || a_rType == "Dir")
  {
    TASSERT_TEXT(TFALSE, "Trying to load an unknown non-FSB WaveBank format!", "TASSERT");
    return TNULL;
  }
  if (a_rType == "File") return new AWaveBankFMODFSB(a_rName, a_rPath);
  if (a_rType == "Stream") return new AWaveBankFMODFSBStream(a_rName, a_rPath);
  return TNULL;
}

TBOOL ASoundManager::LoadWaveBankSamples(const char* a_szName, TUINT32 a_uiFlags, TINT32 a_iBufferSize)
{
  AWaveBank* pBank = FindWaveBank(a_szName);
  // Load reports success as 0, hence the comparison.
  return pBank && pBank->Load(a_uiFlags, a_iBufferSize) == 0;
}

void ASoundManager::UnloadWaveBankSamples(const char* a_szName)
{
  if (AWaveBank* pBank = FindWaveBank(a_szName)) pBank->Unload();
}

// Sound banks keep plain pointers to wave banks in their samples and voice records, so they must
// be unloaded, or at least not used again, once this has run.
void ASoundManager::DestroyWaveBanks()
{
  while (ms_WaveBanks.GetNumElements() > 0)
  {
    // The first entry is fetched anew on each pass, as the map changes while the loop runs.
    AWaveBank* pBank = ms_WaveBanks.Begin()->second;
    // Every reference goes: one left by a discarded sound bank would keep
    // the container's samples for ever.
    do
      pBank->Unload();
    while (pBank->GetRefCount() > 0);
    // The loop condition counts on this taking the bank out of ms_WaveBanks; otherwise the next
    // pass would meet the deleted bank again.
    delete pBank;
  }
}

// Sound banks

ASoundBank* ASoundManager::FindSoundBank(const char* a_szName) const
{
  // A null name ends the loop before the first comparison and gives null. Among banks of the same
  // name, the one loaded first is found.
  for (auto it = m_SoundBanks.Begin(); a_szName && it != m_SoundBanks.End(); ++it)
    if (it->m_strName == a_szName) return it.Get();
  return TNULL;
}

TBOOL ASoundManager::LoadSoundBank(const char* a_szName, TBOOL a_bStreamedVO, TBOOL a_bLoadSamples)
{
  // FindSoundBank compares with the "name" read from the bank's file, not with the name used to
  // build the path. The two have to agree for this test to notice a loaded bank and for a later
  // unload by the same name to work.
  if (!a_szName || !*a_szName || FindSoundBank(a_szName)) return TFALSE;
  return LoadSoundBankImpl(a_szName, a_bStreamedVO, a_bLoadSamples);
}

void ASoundManager::LoadSoundBankSamples(const char* a_szName)
{
  // Calls no wave bank's Load itself. It serves a bank that was loaded with a_bLoadSamples false,
  // once its wave banks have been loaded by other means.
  if (ASoundBank* pBank = FindSoundBank(a_szName)) pBank->UpdateSampleFrequencies();
}

namespace {

// The arrays of a sound block, read in order; false at the first one missing.
struct SoundBankArrays
{
  // Indexed in the order of s_aszKeys: 0 is "volumes" and 9 is "loopstarts". SoundBankReadSound
  // uses these numbers directly, so the keys cannot be reordered without changing it.
  const PBPropertyValueArray* apArrays[10];
  static constexpr const char* s_aszKeys[10] = {"volumes", "volrand", "pitches", "pitchrand", "starts",
                                                "vardelays", "tracks", "weights", "trackloop", "loopstarts"};
};

}  // namespace

// Reads one sound of the full form; false when the bank must be discarded.
static TBOOL SoundBankReadSound(ASoundManager& a_rManager, const PBProperties* a_pSound, ASound& a_rSound, TBOOL a_bLocalised, TBOOL a_bLoadSamples)
{
  const PBPropertyValue* pCategory = a_pSound->GetProperty("category");
  // A sound without a category counts as read. It keeps its id and default values but gets no
  // samples, and the bank stays valid. The same holds below for missing flags, banks or waves.
  if (!pCategory) return TTRUE;
  const char* szCategory = SoundBanksString(pCategory);
  TINT32 iCategory = a_rManager.GetCategoryIndex(*szCategory ? szCategory : "default");
  TASSERT_TEXT(iCategory != -1, "m_CategoryIndices.IsValid( pFoundCategory )", "TASSERT");
  // An unknown category plays in "default".
  if (iCategory == -1) iCategory = std::max(a_rManager.GetCategoryIndex("default"), 0);
  // A valid index by now: if neither the named category nor "default" is known, std::max(-1, 0)
  // has given 0, the first category.
  a_rSound.m_iCategory = iCategory;
  TINT32 iFlags;
  if (!a_pSound->GetOptionalInt("flags", iFlags)) return TTRUE;
  a_rSound.m_uiFlags = TUINT32(iFlags);
  a_pSound->GetOptionalFloat("mindist", a_rSound.m_fMinDistance);
  TINT32 iPriority;
  const PBPropertyValue* pPriority = a_pSound->GetProperty("priority");
  // Keeps the low byte alone, so 300 would become 44. A priority of another type is ignored and
  // the default stays.
  if (pPriority && pPriority->GetType() == PBPropertyValue::Type::Int && a_pSound->GetOptionalInt("priority", iPriority))
    a_rSound.m_uiPriority = TUINT8(iPriority & 0xFF);
  // "banks" and "waves" run side by side: entry i of each together describes sample i.
  const PBPropertyValueArray* pBanks = SoundBanksArray(a_pSound, "banks");
  const PBPropertyValueArray* pWaves = SoundBanksArray(a_pSound, "waves");
  if (!pBanks || !pWaves) return TTRUE;
  // An unknown wave bank does not end the loop, so that all the missing ones are logged; the loop
  // over the arrays below then returns false.
  TBOOL bSuccess = TTRUE;
  a_rSound.m_aSamples.reserve(pBanks->GetSize());
  for (TUINT32 i = 0; i < pBanks->GetSize(); i++)
  {
    const char* szBank = SoundBanksString(pBanks->GetValue(i));
    AWaveBank* pWaveBank = ASoundManager::FindWaveBank(szBank);
    TASSERT_TEXT(pWaveBank != TNULL, "TDebug_IsValidAddress( pWaveBank )", "TASSERT");
    if (!pWaveBank)
    {
      TUtil::Log(TUtil::LogType_Error, "Sound %d: no wave bank %s\n", a_rSound.m_iId, szBank);
      bSuccess = TFALSE;
      continue;
    }
    // When "waves" is shorter than "banks", the missing index becomes -1 and is refused by the
    // range test that follows.
    const TINT32 iWave = i < pWaves->GetSize() ? SoundBanksInt(pWaves, i) : -1;
    // A wave outside its bank cannot play: the bank is refused.
    if (iWave < 0 || iWave >= pWaveBank->GetNumWaves())
    {
      TUtil::Log(TUtil::LogType_Error, "Sound %d: wave %d is not in bank %s\n", a_rSound.m_iId, iWave, szBank);
      return TFALSE;
    }
    // Called once for each sample, even when several share a wave bank: three samples from one
    // bank make three calls. UnloadSoundBank balances this with one Unload per sample.
    if (a_bLoadSamples) pWaveBank->Load(a_bLocalised ? 1 : 0, -1);
    ASound::Sample oSample;
    oSample.pWaveBank = pWaveBank;
    oSample.iWaveIndex = iWave;
    a_rSound.m_aSamples.push_back(oSample);
    // The mode is set on the wave in its bank and not on the sample, so sounds that share a wave
    // should agree on the 3D flag.
    if (a_rSound.m_uiFlags & ASound::FLAGS_3D)
      pWaveBank->SetWave3D(iWave);
    else
      pWaveBank->SetWave2D(iWave);
  }
  SoundBankArrays oArrays;
  for (TINT32 k = 0; k < 10; k++)
  {
    oArrays.apArrays[k] = SoundBanksArray(a_pSound, SoundBankArrays::s_aszKeys[k]);
    // All ten arrays are required and are checked before any is read, so the loops below use them
    // without a null test. An unknown wave bank from the loop above is also caught here, at k = 0.
    if (!bSuccess || !oArrays.apArrays[k])
    {
      TASSERT_TEXT(TFALSE, "Error while parsing sound settings", "TASSERT");
      TUtil::Log(TUtil::LogType_Error, "Sound %d: error while parsing sound settings\n", a_rSound.m_iId);
      return TFALSE;
    }
  }
  // Arrays are clamped to the samples (and tracks); surplus entries are ignored.
  const TUINT32 uiNumSamples = TUINT32(a_rSound.m_aSamples.size());
  // Gives the number of samples for which the array holds a complete entry. With 4 samples and 5
  // values at 2 per sample, 5 / 2 gives 2: samples 0 and 1 are set, the fifth value is ignored,
  // and samples 2 and 3 keep their defaults.
  auto Samples = [uiNumSamples](const PBPropertyValueArray* a_pArray, TUINT32 a_uiPer) { return std::min(a_pArray->GetSize() / a_uiPer, uiNumSamples); };
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[0], 1); j++) a_rSound.m_aSamples[j].fVolume = SoundBanksNumber(oArrays.apArrays[0], j);
  // The values lie in pairs of minimum and maximum, so sample 1 reads entries 2 and 3. The pitch
  // ranges below are laid out the same way.
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[1], 2); j++)
  {
    a_rSound.m_aSamples[j].fVolumeRandMin = SoundBanksNumber(oArrays.apArrays[1], 2 * j);
    a_rSound.m_aSamples[j].fVolumeRandMax = SoundBanksNumber(oArrays.apArrays[1], 2 * j + 1);
  }
  const TINT32 iId = a_rSound.m_iId;
  // A pitch that is not a number becomes 1.0, which leaves the speed unchanged. For the random
  // range further down the fallback is 0.0 instead.
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[2], 1); j++) a_rSound.m_aSamples[j].fPitch = SoundBanksPitch(oArrays.apArrays[2], j, 1.0f, iId);
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[3], 2); j++)
  {
    a_rSound.m_aSamples[j].fPitchRandMin = SoundBanksPitch(oArrays.apArrays[3], 2 * j, 0.0f, iId);
    a_rSound.m_aSamples[j].fPitchRandMax = SoundBanksPitch(oArrays.apArrays[3], 2 * j + 1, 0.0f, iId);
  }
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[4], 1); j++) a_rSound.m_aSamples[j].fStart = SoundBanksNumber(oArrays.apArrays[4], j);
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[5], 1); j++) a_rSound.m_aSamples[j].fVariableDelay = SoundBanksNumber(oArrays.apArrays[5], j);
  // Tracks hold the samples: a track count reaching past them is cut there.
  TINT32 iRemaining = TINT32(uiNumSamples);
  // Each entry is the number of successive samples in one track. With 5 samples and the counts 3,
  // 4, 2, the tracks become 3 and 2, and the last entry is not reached.
  for (TUINT32 t = 0; t < oArrays.apArrays[6]->GetSize() && iRemaining > 0; t++)
  {
    // A negative count becomes 0. The empty track is still added, so the later tracks keep the
    // positions that "trackloop" refers to.
    const TINT32 iCount = std::min(std::max(SoundBanksInt(oArrays.apArrays[6], t), 0), iRemaining);
    a_rSound.m_aTracks.push_back(iCount);
    iRemaining -= iCount;
  }
  // Weights are rounded to the nearest whole number and not cut off, so 2.6 gives 3.
  for (TUINT32 j = 0; j < Samples(oArrays.apArrays[7], 1); j++)
    a_rSound.m_aSamples[j].iWeight = TINT32(std::lround(SoundBanksNumber(oArrays.apArrays[7], j)));
  // Stops at the shorter of the array and the track list, so m_aTrackLoop can have fewer entries
  // than m_aTracks; code reading it by track number must check its size.
  for (TUINT32 t = 0; t < oArrays.apArrays[8]->GetSize() && t < a_rSound.m_aTracks.size(); t++)
    a_rSound.m_aTrackLoop.push_back(SoundBanksInt(oArrays.apArrays[8], t) != 0);
  // Limited because a cue has just this many counters in aiLoopsLeft.
  for (TUINT32 t = 0; t < oArrays.apArrays[9]->GetSize() && t < TUINT32(ASound::MAX_LOOPSTARTS); t++)
    a_rSound.m_aLoopStarts.push_back(SoundBanksInt(oArrays.apArrays[9], t));
  return TTRUE;
}

// Makes one bank for each block of the file. A bank is created and listed first, then filled
// record by record, and given to DiscardSoundBank if a record fails. Callers go through
// LoadSoundBank, which refuses empty names and banks already loaded.
TBOOL ASoundManager::LoadSoundBankImpl(const char* a_szName, TBOOL a_bStreamedVO, TBOOL a_bLoadSamples)
{
  g_oLoadScreen.Update(1.0f, TTRUE);
  TString8 strPath;
  strPath.Format("%ssoundbank_%s.kvz", SOUNDS_BASE_DIRECTORY, a_szName);
  TKVZ oFile;
  if (oFile.Load(strPath, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "Unable to load soundbank: %s\n", strPath.GetString());
    return TFALSE;
  }
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  // Done after the main block has been found; everything below is reached from pMain by following
  // its properties.
  oFile.DeleteSymbolTable();
  // Shared by all blocks of the file. After a block fails, the ones that follow are no longer read
  // in full and are discarded too, while banks from earlier blocks stay loaded.
  TBOOL bSuccess = TTRUE;
  for (TUINT32 b = 0; pMain && b < pMain->GetPropertyCount(); b++)
  {
    const PBProperties* pBlock = SoundBanksBlock(pMain->GetValue(b));
    TINT32 iNumSounds = 0;
    // A negative count is refused here because the number goes on to set how many records are
    // created.
    if (!pBlock || !pBlock->GetOptionalInt("numsounds", iNumSounds) || iNumSounds < 0)
    {
      TASSERT_TEXT(TFALSE, "Invalid format of the soundbank property", "TASSERT");
      TUtil::Log(TUtil::LogType_Error, "Invalid format of the soundbank property: %s\n", strPath.GetString());
      return TFALSE;
    }
    // A block without sounds ends the load as a success: no bank is made for it and later blocks
    // are not read.
    if (iNumSounds == 0) return TTRUE;
    // Blocks beyond "numsounds" are ignored: the count bounds the records.
    TINT32 iBlocks = 0;
    // A sound block is recognised by a name starting with a capital S. "numsounds", "name" and
    // "localised" start with small letters and so are not counted.
    for (const PBProperties::PBProperty* p = pBlock->Begin(); p != pBlock->End(); p++)
      if (p->GetName() && p->GetName()->GetString()[0] == 'S') iBlocks++;
    // Keeps a wrong count from creating records that nothing would fill: "numsounds" of 5 with 3
    // sound blocks gives 3. At least one record is made even when no block is found, so Create
    // does not get 0.
    if (iNumSounds > std::max(iBlocks, 1))
    {
      TUtil::Log(TUtil::LogType_Warning, "Soundbank %s counts %d sounds and holds %d; %d are made\n", strPath.GetString(), iNumSounds, iBlocks,
                 std::max(iBlocks, 1));
      iNumSounds = std::max(iBlocks, 1);
    }
    ASoundBank* pBank = ASoundBank::Create(iNumSounds, a_bStreamedVO);
    if (!pBank)
    {
      TUtil::Log(TUtil::LogType_Error, "No room in the sound pool for the soundbank: %s\n", strPath.GetString());
      return TFALSE;
    }
    // The bank joins the list before its sounds are read, so a bank that fails halfway can be
    // removed in the same way as a loaded one.
    m_SoundBanks.PushBack(pBank);
    pBank->m_strName = SoundBanksStringKey(pBlock, "name");
    TINT32 iLocalised = 0;
    pBlock->GetOptionalInt("localised", iLocalised);
    TINT32 iSound = 0;
    // Also stops at iNumSounds, the size of the record array, since the block may hold more sound
    // blocks than "numsounds" allows.
    for (const PBProperties::PBProperty* p = pBlock->Begin(); p != pBlock->End() && iSound < iNumSounds; p++)
    {
      if (!p->GetName() || p->GetName()->GetString()[0] != 'S') continue;
      const PBProperties* pSound = SoundBanksBlock(p->GetValue());
      TINT32 iId = -1;
      if (pSound) pSound->GetOptionalInt("id", iId);
      if (a_bStreamedVO)
      {
        // The record is used up even if the block turns out to be unusable; it then stays in the
        // bank with the id -1 and no wave bank.
        ASoundBank::StreamedVO& rRecord = pBank->m_pStreamedVOs[iSound++];
        rRecord.iId = iId;
        if (!pSound) continue;
        // A duplicate id keeps the first record.
        if (!m_StreamedVOs.IsValid(m_StreamedVOs.Find(iId))) m_StreamedVOs.Insert(iId, &rRecord);
        TINT32 iFlags;
        // A failure is noted and the loop goes on, which reports further faults of the file in the
        // same run. The bank is discarded after the last record.
        if (!pSound->GetOptionalInt("flags", iFlags))
        {
          bSuccess = TFALSE;
          TASSERT_TEXT(TFALSE, "No flags property specified in the soundbank", "TASSERT");
        }
        else
          rRecord.uiFlags = TUINT32(iFlags);
        const PBPropertyValueArray* pBanks = SoundBanksArray(pSound, "banks");
        if (!pBanks)
        {
          bSuccess = TFALSE;
          TASSERT_TEXT(TFALSE, "No banks property specified in the soundbank", "TASSERT");
          continue;
        }
        const PBPropertyValueArray* pWaves = SoundBanksArray(pSound, "waves");
        // Once a record has failed, later ones load no more wave banks, since this bank is going
        // to be discarded.
        if (bSuccess && pWaves)
        {
          TASSERT_TEXT(pBanks->GetSize() >= 1, "pBanks->GetSize() >= 1", "TASSERT");
          TASSERT_TEXT(pWaves->GetSize() >= 1, "pWaves->GetSize() >= 1", "TASSERT");
          // An empty list leaves this one line without a wave but does not make the whole bank
          // fail.
          if (pBanks->GetSize() < 1 || pWaves->GetSize() < 1) continue;
          const char* szBank = SoundBanksString(pBanks->GetValue(0));
          // A voice line is a single wave, so just the first entry of each list is used.
          rRecord.pWaveBank = FindWaveBank(szBank);
          if (a_bLoadSamples) LoadWaveBankSamples(szBank, iLocalised != 0 ? 1 : 0, -1);
          rRecord.iWaveIndex = SoundBanksInt(pWaves, 0);
          // A wave index outside the bank makes this line lose its wave bank, while the rest stays
          // usable. An ordinary sound with such an index causes its whole bank to be refused.
          if (rRecord.pWaveBank && (rRecord.iWaveIndex < 0 || rRecord.iWaveIndex >= rRecord.pWaveBank->GetNumWaves())) rRecord.pWaveBank = TNULL;
        }
        continue;
      }
      ASound& rSound = pBank->m_pSounds[iSound++];
      rSound.m_iId = iId;
      // A duplicate id keeps the first sound.
      if (!m_Sounds.IsValid(m_Sounds.Find(iId))) m_Sounds.Insert(iId, &rSound);
      // After a failure the remaining sounds are still given their ids but are not read, so they
      // load no wave banks.
      if (bSuccess && pSound) bSuccess = SoundBankReadSound(*this, pSound, rSound, iLocalised != 0, a_bLoadSamples);
    }
    if (bSuccess && a_bLoadSamples && !a_bStreamedVO) pBank->UpdateSampleFrequencies();
    if (!bSuccess) DiscardSoundBank(pBank, a_bStreamedVO);
  }
  unsigned int uiCurrent = 0, uiMax = 0;
  FSOUND_GetMemoryStats(&uiCurrent, &uiMax);
  TUtil::Log(TUtil::LogType_Info, "LoadSoundBank result: name=%s; success=%d; currentalloced=%u; maxalloced=%u\n", a_szName, bSuccess ? 1 : 0, uiCurrent,
             uiMax);
  return bSuccess;
}

// Clears what refers to the bank's records before the bank is destroyed: first the voice slots,
// then the entries of the id maps. It does not release the wave banks or stop cues;
// UnloadSoundBank does both beforehand.
void ASoundManager::DiscardSoundBank(ASoundBank* a_pBank, TBOOL a_bStreamedVO)
{
  // Voice lines of the bank that still play or wait for their stream end
  // with it: their slots would point into the freed records.
  const ASoundBank::StreamedVO* pFirst = a_pBank->m_pStreamedVOs;
  // The end of the range is exclusive: with 3 records, pFirst to pFirst + 2 match. For a bank of
  // ordinary sounds pFirst is null and no slot is touched.
  for (StreamedVOSlot& rSlot : m_aStreamedVOSlots)
    if (pFirst && rSlot.pEntry >= pFirst && rSlot.pEntry < pFirst + a_pBank->m_iNumSounds) FreeVOSlot(rSlot);
  for (TINT32 i = 0; i < a_pBank->m_iNumSounds; i++)
  {
    if (a_bStreamedVO)
    {
      auto it = m_StreamedVOs.Find(a_pBank->m_pStreamedVOs[i].iId);
      // The entry may belong to another bank that registered the same id first, so it is removed
      // only if it points to this very record.
      if (m_StreamedVOs.IsValid(it) && it->second == &a_pBank->m_pStreamedVOs[i]) m_StreamedVOs.Remove(it);
    }
    else
    {
      auto it = m_Sounds.Find(a_pBank->m_pSounds[i].m_iId);
      // The same care is needed for sounds: a duplicate id may be registered for a sound of
      // another bank, which must stay reachable.
      if (m_Sounds.IsValid(it) && it->second == &a_pBank->m_pSounds[i]) m_Sounds.Remove(it);
    }
  }
  RemoveSoundBank(a_pBank);
}

void ASoundManager::RemoveSoundBank(ASoundBank* a_pBank)
{
  // Destroying the bank takes it out of the list.
  ASoundBank::Destroy(a_pBank);
}

// Ends whatever plays from the bank, releases its wave banks and then destroys it, in that order.
// An unknown or null name does nothing.
void ASoundManager::UnloadSoundBank(const char* a_szName, TBOOL a_bStreamedVO)
{
  // Searches again after each removal, because a file with several blocks can create several banks
  // of the same name. The loop ends because each pass destroys the bank it found.
  while (ASoundBank* pBank = FindSoundBank(a_szName))
  {
    // The records decide as well as the flag, so a voice-over bank is treated properly even if the
    // caller passes false.
    if (a_bStreamedVO || pBank->m_pStreamedVOs)
    {
      // One Unload for each record that has a wave bank, as loading made one call per record.
      for (TINT32 i = 0; pBank->m_pStreamedVOs && i < pBank->m_iNumSounds; i++)
        if (AWaveBank* pWaveBank = pBank->m_pStreamedVOs[i].pWaveBank) pWaveBank->Unload();
      DiscardSoundBank(pBank, TTRUE);
      continue;
    }
    TBOOL bStopped = TFALSE;
    for (TINT32 i = 0; i < pBank->m_iNumSounds; i++)
      for (TINT32 c = 0; c < ASOUNDMANAGER_MAX_NUM_CUE; c++)
        if (m_aCues[c].pSound == &pBank->m_pSounds[i])
        {
          // StopCueAsync takes the index by reference and may change it; passing c itself could
          // upset the loop.
          TINT32 iCue = c;
          StopCueAsync(iCue, 0.0f);
          bStopped = TTRUE;
        }
    if (bStopped)
    {
      TScheduler* pScheduler = g_oSystemManager.GetScheduler();
      // Runs the whole manager once, outside its regular turn, so that the stops requested above
      // take effect while the sounds still exist. Other cues are updated along with it.
      OnUpdate(pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f);
      // Cues whose channels did not end in that update are let go now.
      for (TINT32 i = 0; i < pBank->m_iNumSounds; i++)
        for (Cue& rCue : m_aCues)
          if (rCue.pSound == &pBank->m_pSounds[i])
          {
            // The channel numbers are known only from this list, so the channels are stopped
            // before ResetCue clears the cue.
            for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext) FSOUND_StopSound(pRef->iChannel);
            ResetCue(rCue);
          }
    }
    // Waits until no cue plays from the bank, since the channels use the samples held by the wave
    // banks. One Unload per sample answers the one Load per sample made while reading.
    for (TINT32 i = 0; i < pBank->m_iNumSounds; i++)
      for (ASound::Sample& rSample : pBank->m_pSounds[i].m_aSamples)
        if (rSample.pWaveBank) rSample.pWaveBank->Unload();
    DiscardSoundBank(pBank, TFALSE);
  }
}

// Loads the samples along with the banks. A value that is not an array loads nothing, and a bank
// that is already loaded is left as it is, so lists may overlap.
void ASoundManager::LoadSoundBanksFromProperty(const PBPropertyValue* a_pList)
{
  const PBPropertyValueArray* pArray = (a_pList && a_pList->GetType() == PBPropertyValue::Type::Array) ? a_pList->GetArray() : TNULL;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Without a profile manager the value is 0, so "am_f" is skipped and "am_m" is loaded.
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const char* szName = SoundBanksString(pArray->GetValue(i));
    // At most one of the pair "am_m" and "am_f" is left out: 1 skips the first and 0 skips the
    // second. For any other value both are loaded.
    if (strcmp(szName, "am_m") == 0 && iGender == 1) continue;
    if (strcmp(szName, "am_f") == 0 && iGender == 0) continue;
    LoadSoundBank(szName, TFALSE, TTRUE);
  }
}

void ASoundManager::UnloadSoundBanksFromProperty(const PBPropertyValue* a_pList)
{
  const PBPropertyValueArray* pArray = (a_pList && a_pList->GetType() == PBPropertyValue::Type::Array) ? a_pList->GetArray() : TNULL;
  // Needs no test of the gender: whichever bank was skipped on loading is not found, and
  // UnloadSoundBank then does nothing. This also holds if the profile has changed since the banks
  // were loaded.
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++) UnloadSoundBank(SoundBanksString(pArray->GetValue(i)), TFALSE);
}
