#include "Sound/ASoundManager.h"

#include "Assets/AAssetLoader.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TBOOL ASoundManager::ms_bShouldUpdateLoadingScreen = TFALSE;

TDEFINE_CLASS(ASoundManager, TTask, 0, 1)

TBOOL ASoundManager::LoadWaveBanksInfo(const char*)
{
  const TBOOL bLoaded = AAssetLoader::Load("Data/Assets/lib_wavebank.kvz", AAssetType_WaveBank, TTRUE);
  AAssetLoader::Close(AAssetType_WaveBank);
  return bLoaded;
}

namespace {

// The bank names of the value: one string or an array of them.
TINT32 CountBanks(const PBPropertyValue* a_pValue)
{
  if (!a_pValue) return 0;
  if (a_pValue->GetType() == PBPropertyValue::Type::String) return 1;
  if (a_pValue->GetType() != PBPropertyValue::Type::Array || !a_pValue->GetArray()) return 0;
  return TINT32(a_pValue->GetArray()->GetSize());
}

}  // namespace

void ASoundManager::LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_iNumSoundBanks += CountBanks(a_pValue);
}

void ASoundManager::UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_iNumSoundBanks -= CountBanks(a_pValue);
  if (m_iNumSoundBanks < 0) m_iNumSoundBanks = 0;
}

TINT32 ASoundManager::PlayCue(TINT32 a_iCue)
{
  m_iLastCue = a_iCue;
  return ++m_iNumCuesPlayed;
}

TINT32 ASoundManager::PlayCueAtPositionEx(TINT32 a_iCue, const TVector4& a_rPosition, TFLOAT a_fVolume, TBOOL a_bLoop, TFLOAT a_fDelay, TINT32 a_iSurface)
{
  m_iNumCuesRequested++;
  m_iLastCueRequested = a_iCue;
  m_vLastCuePosition = a_rPosition;
  m_iLastCueSurface = a_iSurface;
  for (TINT32 i = 0; i < MAX_CHANNELS; i++)
  {
    Channel& rChannel = m_aChannels[i];
    if (rChannel.iCue != -1) continue;
    rChannel.iCue = a_iCue;
    rChannel.fVolume = a_fVolume;
    rChannel.fFrequency = 1.0f;
    rChannel.pUnit = TNULL;
    return i;
  }
  return -1;
}

TINT32 ASoundManager::PlayCueAtUnit(TINT32 a_iCue, AUnit* a_pUnit)
{
  TVector4 vPosition = TVector4::VEC_ZERO;
  if (a_pUnit && a_pUnit->GetSteer()) vPosition = a_pUnit->GetSteer()->GetPositionRef();
  const TINT32 iHandle = PlayCueAtPosition(a_iCue, vPosition);
  SetCuePositionToUnit(iHandle, a_pUnit);
  return iHandle;
}

ASoundManager::Channel* ASoundManager::FindChannel(TINT32 a_iHandle)
{
  return (a_iHandle >= 0 && a_iHandle < MAX_CHANNELS && m_aChannels[a_iHandle].iCue != -1) ? &m_aChannels[a_iHandle] : TNULL;
}

const ASoundManager::Channel* ASoundManager::FindChannel(TINT32 a_iHandle) const
{
  return (a_iHandle >= 0 && a_iHandle < MAX_CHANNELS && m_aChannels[a_iHandle].iCue != -1) ? &m_aChannels[a_iHandle] : TNULL;
}

TBOOL ASoundManager::IsCueUsed(TINT32 a_iHandle) const
{
  return FindChannel(a_iHandle) != TNULL;
}

void ASoundManager::SetCuePositionToUnit(TINT32 a_iHandle, AUnit* a_pUnit)
{
  if (Channel* pChannel = FindChannel(a_iHandle)) pChannel->pUnit = a_pUnit;
}

void ASoundManager::SetCueVolume(TINT32 a_iHandle, TFLOAT a_fVolume)
{
  if (Channel* pChannel = FindChannel(a_iHandle)) pChannel->fVolume = a_fVolume;
}

void ASoundManager::SetCueFrequency(TINT32 a_iHandle, TFLOAT a_fFrequency)
{
  if (Channel* pChannel = FindChannel(a_iHandle)) pChannel->fFrequency = a_fFrequency;
}

TINT32 ASoundManager::GetCueNumber(TINT32 a_iHandle) const
{
  const Channel* pChannel = FindChannel(a_iHandle);
  return pChannel ? pChannel->iCue : -1;
}

TFLOAT ASoundManager::GetCueVolume(TINT32 a_iHandle) const
{
  const Channel* pChannel = FindChannel(a_iHandle);
  return pChannel ? pChannel->fVolume : 0.0f;
}

TFLOAT ASoundManager::GetCueFrequency(TINT32 a_iHandle) const
{
  const Channel* pChannel = FindChannel(a_iHandle);
  return pChannel ? pChannel->fFrequency : 0.0f;
}

AUnit* ASoundManager::GetCueUnit(TINT32 a_iHandle) const
{
  const Channel* pChannel = FindChannel(a_iHandle);
  return pChannel ? pChannel->pUnit : TNULL;
}

void ASoundManager::EndCue(TINT32 a_iHandle)
{
  if (Channel* pChannel = FindChannel(a_iHandle)) *pChannel = Channel();
}

TINT32 ASoundManager::GetNumCuesPlaying() const
{
  TINT32 iCount = 0;
  for (const Channel& rChannel : m_aChannels)
    if (rChannel.iCue != -1) iCount++;
  return iCount;
}

void ASoundManager::FadeOutCue(TINT32 a_iHandle, TFLOAT, TBOOL a_bStop, TFLOAT)
{
  if (a_iHandle < 0) return;
  m_iNumCuesFaded++;
  if (a_bStop) EndCue(a_iHandle);
}

void ASoundManager::StopCue(TINT32& a_riHandle)
{
  if (a_riHandle < 0) return;
  m_iNumCuesStopped++;
  EndCue(a_riHandle);
  a_riHandle = -1;
}
