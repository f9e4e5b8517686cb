/*
 * Opens FMOD sound containers for named banks and records in a wave array how their sounds are
 * reached. ParseWaves builds that array from the bank's properties; Load then finds the .fsb file,
 * opens it and fills in handles and sub-indices, which the accessors read by wave index. FMOD
 * opens in the background, so Load and Unload poll the open state through one helper with a time
 * limit. They share the reference count and the handle, which CountLoad checks before a container
 * is opened.
 */
#include "Sound/AWaveBank.h"

#include <chrono>
#include <thread>

#include "AMemory.h"
#include "ALoadScreen.h"
#include "FMOD/FMOD.h"
#include "File/TFileManager.h"
#include "Locale/ALocaleManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Waits for an open state other than pending, at most two seconds; the last
// state polled.
template <typename Poll>
TINT32 WaveBankWaitForOpen(Poll a_fnPoll, TBOOL a_bUpdateLoadScreen)
{
  const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Polled once before the loop, so a handle that is already open or has failed returns without a
  // sleep.
  TINT32 iState = a_fnPoll();
  while (iState == FSOUND_OPEN_PENDING && std::chrono::steady_clock::now() < oEnd)
  {
    if (a_bUpdateLoadScreen) g_oLoadScreen.Update(1.0f, TTRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    iState = a_fnPoll();
  }
  return iState;
}

}  // namespace

AWaveBank::AWaveBank(const TString8& a_rName, const TString8& a_rPath, TBOOL a_bStream)
    : m_iNumWaves(0), m_iRefCount(0), m_strName(a_rName), m_strPath(a_rPath), m_bStream(a_bStream), m_pWaves(TNULL), m_pHandle(TNULL)
{
  ASoundManager::ms_WaveBanks.Insert(m_strName, this);
}

AWaveBank::~AWaveBank()
{
  auto it = ASoundManager::ms_WaveBanks.Find(m_strName);
  // Another bank of the same name may hold the entry by now, so it is removed only while it still
  // points to this bank.
  if (ASoundManager::ms_WaveBanks.IsValid(it) && it->second == this) ASoundManager::ms_WaveBanks.Remove(it);
  if (m_pWaves) AMemory::GetAllocator(AMemory::POOL_Sound)->Free(m_pWaves);
}

void* AWaveBank::LoadWave(TINT32 a_iWaveIndex, TINT32)
{
  return GetWaveHandle(a_iWaveIndex);
}

// Goes over the properties twice: the first pass counts the blocks whose name begins with W, the
// second fills an array of exactly that size. Blocks W1, X, W2 give two waves, at index 0 and 1.
// It must run before Load, which writes its handles into this array; running it again drops them.
void AWaveBank::ParseWaves(const PBProperties* a_pBankProperties, TUINT32 a_uiFlags)
{
  TASSERT_TEXT(a_pBankProperties != TNULL, "TDebug_IsValidAddress( a_pBankProperties )", "TASSERT");
  m_iNumWaves = 0;
  if (m_pWaves) AMemory::GetAllocator(AMemory::POOL_Sound)->Free(m_pWaves);
  m_pWaves = TNULL;
  if (!a_pBankProperties) return;
  TINT32 iCount = 0;
  for (const PBProperties::PBProperty* p = a_pBankProperties->Begin(); p != a_pBankProperties->End(); p++)
    if (p->GetName() && p->GetName()->GetString()[0] == 'W') iCount++;
  if (iCount == 0) return;
  m_pWaves = static_cast<Wave*>(AMemory::GetAllocator(AMemory::POOL_Sound)->Malloc(TUINT32(sizeof(Wave) * iCount), alignof(Wave)));
  // The wave count is still 0 here, so after a failed allocation every index fails the range check
  // in GetWave.
  if (!m_pWaves) return;
  const TINT32 iDefaultFrequency = ASoundManager::IsSingletonCreated() ? ASoundManager::GetSingleton()->GetDefaultFrequency() : 22050;
  for (const PBProperties::PBProperty* p = a_pBankProperties->Begin(); p != a_pBankProperties->End(); p++)
  {
    // This test has to match the one of the counting pass, or the writes would run past the end of
    // the array.
    if (!p->GetName() || p->GetName()->GetString()[0] != 'W') continue;
    Wave oWave;
    oWave.iFlags = TINT32(a_uiFlags);
    const PBPropertyValue* pValue = p->GetValue();
    const PBProperties* pWave = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
    if (pWave)
    {
      TINT32 iValue;
      // Flags given by the caller win; the block's own are read when the caller passes 0.
      if (a_uiFlags == 0 && pWave->GetOptionalInt("flags", iValue)) oWave.iFlags = iValue;
      // The described frequency counts for streams alone. A sample bank starts from the default
      // and gets the sample's own value from FMOD in Load.
      if (pWave->GetOptionalInt("frequency", iValue)) oWave.iFrequency = m_bStream ? iValue : iDefaultFrequency;
      TFLOAT fLength;
      if (pWave->GetOptionalFloat("length", fLength)) oWave.fLength = fLength;
    }
    new (&m_pWaves[m_iNumWaves++]) Wave(oWave);
  }
}

AWaveBank::Wave* AWaveBank::GetWave(TINT32 a_iWaveIndex)
{
  if (!TVERIFY_TEXT(a_iWaveIndex >= 0 && a_iWaveIndex < m_iNumWaves, "a_iWaveIndex < m_iNumWaves", "TASSERT")) return TNULL;
  return &m_pWaves[a_iWaveIndex];
}

void* AWaveBank::GetWaveHandle(TINT32 a_iWaveIndex)
{
  Wave* pWave = GetWave(a_iWaveIndex);
  return pWave ? pWave->pHandle : TNULL;
}

TFLOAT AWaveBank::GetWaveLength(TINT32 a_iWaveIndex)
{
  Wave* pWave = GetWave(a_iWaveIndex);
  return pWave ? pWave->fLength : 0.0f;
}

TINT32 AWaveBank::GetWaveSubIndex(TINT32 a_iWaveIndex)
{
  Wave* pWave = GetWave(a_iWaveIndex);
  return pWave ? pWave->iSubIndex : -1;
}

TINT32 AWaveBank::GetWaveFrequency(TINT32 a_iWaveIndex)
{
  Wave* pWave = GetWave(a_iWaveIndex);
  return pWave ? pWave->iFrequency : 0;
}

void* AWaveBank::AcquireWaveHandle(TINT32 a_iWaveIndex, TINT32 a_iArg)
{
  Wave* pWave = GetWave(a_iWaveIndex);
  if (!pWave) return TNULL;
  if (!pWave->pHandle) pWave->pHandle = LoadWave(a_iWaveIndex, a_iArg);
  return pWave->pHandle;
}

void AWaveBank::SetWave2D(TINT32 a_iWaveIndex)
{
  // Bits 1 and 2 exclude each other and the loaded bits stay: 14 becomes (14 | 1) & ~2 = 13.
  if (Wave* pWave = GetWave(a_iWaveIndex)) pWave->iFlags = (pWave->iFlags | 1) & ~2;
}

void AWaveBank::SetWave3D(TINT32 a_iWaveIndex)
{
  if (Wave* pWave = GetWave(a_iWaveIndex)) pWave->iFlags = (pWave->iFlags | 2) & ~1;
}

TBOOL AWaveBank::FindFile(const char* a_szFolder, TString8& a_rNative, TINT32& a_rOffset, TINT32& a_rLength) const
{
  TString8 strPath;
  // Nothing is put between folder and path, so a folder that isn't empty must end in its own
  // separator.
  strPath.Format("%sFSB/%s%s.fsb", ASoundManager::SOUNDS_BASE_DIRECTORY, a_szFolder, m_strPath.GetString());
  TNativeFileInfo oInfo;
  const TBOOL bGotFileInfo = TFileManager::GetSingleton() && TFileManager::GetSingleton()->GetFileInfo(strPath, oInfo);
  TASSERT_TEXT(bGotFileInfo, "TTRUE == bGotFileInfo", "TASSERT");
  if (!bGotFileInfo)
  {
    TUtil::Log(TUtil::LogType_Error, "Wave bank %s: no file %s\n", m_strName.GetString(), strPath.GetString());
    return TFALSE;
  }
  // The container may be a range within a larger native file, so offset and length go along with
  // the path.
  a_rNative = oInfo.m_strPath;
  a_rOffset = TINT32(oInfo.m_uiOffset);
  a_rLength = TINT32(oInfo.m_uiLength);
  return TTRUE;
}

void AWaveBank::ResetWaves()
{
  for (TINT32 i = 0; i < m_iNumWaves; i++)
  {
    m_pWaves[i].pHandle = TNULL;
    m_pWaves[i].iSubIndex = -1;
    // Drops the loaded bits and keeps 2D or 3D: 14 & ~12 = 2.
    m_pWaves[i].iFlags &= ~12;
  }
}

TBOOL AWaveBank::CountLoad()
{
  if (m_iRefCount <= 0 && !m_pHandle) return TFALSE;
  m_iRefCount++;
  return TTRUE;
}

// Sample banks

TBOOL AWaveBankFMODFSB::IsReady()
{
  return m_pHandle && FMUSIC_GetOpenState(static_cast<FMUSIC_MODULE*>(m_pHandle)) == FSOUND_OPEN_READY;
}

// The handle and the count are set after the module has opened, so a failed load leaves the bank
// unloaded and a later call tries again.
TINT32 AWaveBankFMODFSB::Load(TUINT32 a_uiFlags, TINT32)
{
  if (CountLoad()) return 0;
  const char* szFolder = "";
  if (a_uiFlags & 1)
  {
    TINT32 iLanguage = ALocaleManager::Interface() ? ALocaleManager::Interface()->GetLanguage() : 0;
    if (iLanguage == -1) iLanguage = 0;
    szFolder = ALocaleManager::GetVOLocaleDir(iLanguage);
  }
  TString8 strNative;
  TINT32 iOffset = 0, iLength = 0;
  if (!FindFile(szFolder, strNative, iOffset, iLength)) return -1;
  FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx(strNative.GetString(), iOffset, iLength, FSOUND_NONBLOCKING, TNULL, 0);
  TASSERT_TEXT(pModule != TNULL, "TDebug_IsValidAddress( pModule )", "TASSERT");
  if (!pModule) return -1;
  if (WaveBankWaitForOpen([pModule]() { return FMUSIC_GetOpenState(pModule); }, TFALSE) != FSOUND_OPEN_READY)
  {
    TUtil::Log(TUtil::LogType_Error, "Wave bank %s: %s did not open\n", m_strName.GetString(), strNative.GetString());
    FMUSIC_FreeSong(pModule);
    return -1;
  }
  m_iRefCount++;
  m_pHandle = pModule;
  // Samples beyond the described waves are ignored.
  const TINT32 iNumSamples = FMUSIC_GetNumSamples(pModule);
  if (iNumSamples > m_iNumWaves)
    TUtil::Log(TUtil::LogType_Warning, "Wave bank %s: %d samples for %d waves; the rest are ignored\n", m_strName.GetString(), iNumSamples, m_iNumWaves);
  for (TINT32 i = 0; i < iNumSamples && i < m_iNumWaves; i++)
  {
    Wave& rWave = m_pWaves[i];
    FSOUND_SAMPLE* pSample = FMUSIC_GetSample(pModule, i);
    rWave.iFlags |= 12;
    rWave.pHandle = pSample;
    rWave.iSubIndex = i;
    int iFrequency = rWave.iFrequency;
    FSOUND_Sample_GetDefaults(pSample, &iFrequency, TNULL, TNULL, TNULL);
    rWave.iFrequency = iFrequency;
  }
  return 0;
}

TINT32 AWaveBankFMODFSB::Unload()
{
  if (m_iRefCount == 0) return 0;
  // With a count of 2 this leaves 1 and the handle open; with a count of 1 it goes on to free the
  // handle.
  if (--m_iRefCount >= 1 || !m_pHandle) return 0;
  m_iRefCount = 0;
  FMUSIC_MODULE* pModule = static_cast<FMUSIC_MODULE*>(m_pHandle);
  WaveBankWaitForOpen([pModule]() { return FMUSIC_GetOpenState(pModule); }, TFALSE);
  FMUSIC_FreeSong(pModule);
  ResetWaves();
  m_pHandle = TNULL;
  return 0;
}

// Stream banks

TBOOL AWaveBankFMODFSBStream::IsReady()
{
  return m_pHandle && FSOUND_Stream_GetOpenState(static_cast<FSOUND_STREAM*>(m_pHandle)) == FSOUND_OPEN_READY;
}

TINT32 AWaveBankFMODFSBStream::Load(TUINT32, TINT32 a_iBufferSize)
{
  if (CountLoad()) return 0;
  TString8 strNative;
  TINT32 iOffset = 0, iLength = 0;
  if (!FindFile("", strNative, iOffset, iLength)) return -1;
  // FMOD applies the buffer size to streams opened afterwards, so it is set before the open.
  FSOUND_Stream_SetBufferSize(a_iBufferSize > 0 ? a_iBufferSize : 2000);
  // One stream has one mode, so the flags of wave 0 decide between 2D and 3D for the whole bank.
  const TBOOL b3D = m_iNumWaves > 0 && (m_pWaves[0].iFlags & 2);
  const TUINT32 uiMode = 0x01000130 | (b3D ? FSOUND_HW3D : FSOUND_HW2D);
  FSOUND_STREAM* pStream = FSOUND_Stream_Open(strNative.GetString(), uiMode, iOffset, iLength);
  TASSERT_TEXT(pStream != TNULL, "TDebug_IsValidAddress( pStream )", "TASSERT");
  if (!pStream) return -1;
  // Without the load screen flag, Load returns 0 while the stream may still be opening; IsReady
  // tells when it can be used.
  if (ASoundManager::ms_bShouldUpdateLoadingScreen)
    WaveBankWaitForOpen([pStream]() { return FSOUND_Stream_GetOpenState(pStream); }, TTRUE);
  m_iRefCount++;
  m_pHandle = pStream;
  for (TINT32 i = 0; i < m_iNumWaves; i++)
  {
    m_pWaves[i].iSubIndex = i;
    m_pWaves[i].pHandle = pStream;
    m_pWaves[i].iFlags |= 12;
  }
  return 0;
}

TINT32 AWaveBankFMODFSBStream::Unload()
{
  if (m_iRefCount == 0) return 0;
  if (--m_iRefCount >= 1 || !m_pHandle) return 0;
  m_iRefCount = 0;
  FSOUND_STREAM* pStream = static_cast<FSOUND_STREAM*>(m_pHandle);
  // Load may have returned before the stream was open, so the close first waits for it, two
  // seconds at most.
  WaveBankWaitForOpen([pStream]() { return FSOUND_Stream_GetOpenState(pStream); }, TFALSE);
  FSOUND_Stream_Close(pStream);
  ResetWaves();
  m_pHandle = TNULL;
  return 0;
}
