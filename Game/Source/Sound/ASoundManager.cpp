#include "Sound/ASoundManager.h"

#include "Assets/AAssetLoader.h"
#include "GUI/ASubtitleManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "Sound/AVoiceOverStreamer.h"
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

TINT32 ASoundManager::PlayCue(TINT32)
{
  return ++m_iLastPlayHandle;
}

TINT32 ASoundManager::PlayCueAtPositionEx(TINT32 a_iCue, const TVector4&, TFLOAT a_fVolume, TBOOL, TFLOAT, TINT32)
{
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
  if (a_iHandle >= 0 && a_bStop) EndCue(a_iHandle);
}

void ASoundManager::StopCue(TINT32& a_riHandle)
{
  if (a_riHandle < 0) return;
  EndCue(a_riHandle);
  a_riHandle = -1;
}

// The owners of the rest of the sound service.

void ASoundManager::LoadAmbientSoundBanks(const PBPropertyValue* a_pValue)
{
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->LoadBanks(a_pValue);
}

TBOOL ASoundManager::UnloadAmbientSoundBanks()
{
  AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton();
  if (pAmbient) pAmbient->UnloadAllBanks();
  return pAmbient != TNULL;
}

void ASoundManager::LoadVoiceOver(const char* a_szName)
{
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->Load(a_szName, 1, 0);
}

TBOOL ASoundManager::UnloadVoiceOver()
{
  AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton();
  if (pVoiceOver) pVoiceOver->Unload(1);
  return pVoiceOver != TNULL;
}

TBOOL ASoundManager::IsVoiceOverPlaying() const
{
  AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton();
  return pVoiceOver && pVoiceOver->IsPlaying();
}

void ASoundManager::PlayVoiceOverCue(TINT32 a_iCue, TINT32 a_iParam)
{
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->PlaySubStream(a_iCue, a_iParam);
}

void ASoundManager::PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const TVector4& a_rPosition)
{
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->PlayNamed(a_szName, a_szLine, a_rPosition);
}

void ASoundManager::OpenSubtitles(const char* a_szName)
{
  if (ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton()) pSubtitles->Open(a_szName);
}

TBOOL ASoundManager::CloseSubtitles()
{
  ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton();
  if (pSubtitles) pSubtitles->Close();
  return pSubtitles != TNULL;
}

TINT32 ASoundManager::GetMusicStreamState() const
{
  AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton();
  return pStreams ? pStreams->GetState() : -1;
}

void ASoundManager::SetMusicStreamsPaused(TBOOL a_bPaused)
{
  if (AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton()) pStreams->SetPaused(a_bPaused);
}

void ASoundManager::SetMusicEnabled(TBOOL a_bEnabled, TBOOL a_bCloseStream)
{
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(a_bEnabled, a_bCloseStream);
}
