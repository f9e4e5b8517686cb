/*
 * Passes the world's sound calls on to the objects that do the work. Cue, bank and streamed-line
 * calls go straight to the manager held by reference, while the other subsystems are looked up
 * through their singletons at the moment of each call, so one that appears or goes away between
 * two calls is picked up. When a singleton is absent the request is dropped, and a query or unload
 * answers with a fallback such as TFALSE or -1. Fixed arguments chosen here decide whether a call
 * blocks or merely leaves a request for a later update.
 */
#include "Sound/ASoundManagerService.h"

#include "GUI/ASubtitleManager.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Sound/AVoiceOverStreamer.h"

using namespace Vorlen;

TINT32 ASoundManagerService::PlayCue(TINT32 a_iCue)
{
  return m_rManager.PlayCue(a_iCue);
}

TINT32 ASoundManagerService::PlayCueAtPositionEx(TINT32 a_iCue, const TVector4& a_rPosition, TFLOAT a_fVolume, TBOOL a_bLoop, TFLOAT a_fDelay,
                                                 TINT32 a_iSurface)
{
  return m_rManager.PlayCueAtPositionEx(a_iCue, a_rPosition, a_fVolume, a_bLoop, a_fDelay, a_iSurface);
}

TINT32 ASoundManagerService::PlayCueAtUnit(TINT32 a_iCue, AUnit* a_pUnit)
{
  return m_rManager.PlayCueAtUnit(a_iCue, a_pUnit);
}

TBOOL ASoundManagerService::IsCueUsed(TINT32 a_iHandle) const
{
  return m_rManager.IsCueUsed(a_iHandle);
}

TINT32 ASoundManagerService::GetCueSoundId(TINT32 a_iHandle) const
{
  return m_rManager.GetCueSoundId(a_iHandle);
}

void ASoundManagerService::StopCue(TINT32& a_riHandle)
{
  m_rManager.StopCue(a_riHandle);
}

void ASoundManagerService::FadeOutCue(TINT32 a_iHandle, TFLOAT a_fTime, TBOOL a_bStop, TFLOAT a_fUnused)
{
  m_rManager.FadeOutCue(a_iHandle, a_fTime, a_bStop, a_fUnused);
}

void ASoundManagerService::FadeCue(TINT32 a_iHandle, TFLOAT a_fTime, TFLOAT a_fVolume, TFLOAT a_fUnused)
{
  m_rManager.FadeCue(a_iHandle, a_fTime, a_fVolume, a_fUnused);
}

// The number returned is a slot index from the manager's voice-over slots, not a cue handle. Pass
// it to IsStreamedVOQueued and SetStreamedVOPosition, not to StopCue or FadeCue.
TINT32 ASoundManagerService::PlayStreamedVO(TINT32 a_iVO)
{
  return m_rManager.PlayStreamedVO(a_iVO);
}

TBOOL ASoundManagerService::IsStreamedVOQueued(TINT32 a_iSlot) const
{
  return m_rManager.IsStreamedVOQueued(a_iSlot);
}

void ASoundManagerService::SetStreamedVOPosition(TINT32 a_iSlot, const TVector4& a_rPosition)
{
  m_rManager.SetStreamedVOPosition(a_iSlot, a_rPosition);
}

void ASoundManagerService::SetCuePositionToUnit(TINT32 a_iHandle, AUnit* a_pUnit)
{
  m_rManager.SetCuePositionToUnit(a_iHandle, a_pUnit);
}

void ASoundManagerService::SetCueVolume(TINT32 a_iHandle, TFLOAT a_fVolume)
{
  m_rManager.SetCueVolume(a_iHandle, a_fVolume);
}

void ASoundManagerService::SetCueFrequency(TINT32 a_iHandle, TFLOAT a_fFrequency)
{
  m_rManager.SetCueFrequency(a_iHandle, a_fFrequency);
}

void ASoundManagerService::LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_rManager.LoadSoundBanksFromProperty(a_pValue);
}

TBOOL ASoundManagerService::UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_rManager.UnloadSoundBanksFromProperty(a_pValue);
  // Reports TTRUE whatever the manager did, so the result does not prove that a bank was unloaded.
  return TTRUE;
}

void ASoundManagerService::LoadAmbientSoundBanks(const PBPropertyValue* a_pValue)
{
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->LoadFromProperty(a_pValue);
}

TBOOL ASoundManagerService::UnloadAmbientSoundBanks()
{
  AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton();
  // No property value is at hand here, so TNULL is passed in its place.
  if (pAmbient) pAmbient->UnloadFromProperty(TNULL);
  // Tells whether an ambient manager was there to take the request, not whether it had banks
  // loaded.
  return pAmbient != TNULL;
}

void ASoundManagerService::LoadWaveBankSamples(const char* a_szName, TINT32 a_iFirst, TINT32 a_iLast)
{
  // The first index becomes unsigned while the last stays signed: 3 stays 3, but -1 would arrive
  // as 4294967295.
  m_rManager.LoadWaveBankSamples(a_szName, TUINT32(a_iFirst), a_iLast);
}

void ASoundManagerService::UnloadWaveBankSamples(const char* a_szName)
{
  m_rManager.UnloadWaveBankSamples(a_szName);
}

void ASoundManagerService::LoadSoundBankSamples(const char* a_szName)
{
  m_rManager.LoadSoundBankSamples(a_szName);
}

void ASoundManagerService::LoadVoiceOver(const char* a_szName)
{
  // TTRUE makes the load wait until the bank has finished opening, and TFALSE makes it replace the
  // current bank instead of setting that bank aside.
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->Load(a_szName, TTRUE, TFALSE);
}

TBOOL ASoundManagerService::UnloadVoiceOver()
{
  AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton();
  // Waits for an unfinished open, then closes the bank at once; a bank that was set aside earlier
  // becomes the current one again.
  if (pVoiceOver) pVoiceOver->Unload(TTRUE);
  return pVoiceOver != TNULL;
}

TBOOL ASoundManagerService::IsVoiceOverPlaying() const
{
  AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton();
  return pVoiceOver && pVoiceOver->IsPlaying();
}

void ASoundManagerService::PlayVoiceOverCue(TINT32 a_iCue, TINT32 a_iParam)
{
  // a_iCue is a sub-stream index in the current bank, and a_iParam is reduced to a yes or no: 0
  // plays flat, 1 or 7 plays positioned. The line starts in a later update of the streamer, not in
  // this call.
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->PlaySubStream(a_iCue, a_iParam != 0);
}

void ASoundManagerService::StopVoiceOver()
{
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->Stop();
}

void ASoundManagerService::PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const TVector4& a_rPosition)
{
  // The streamer joins both strings with an underscore, so "intro" and "hello" look for the set
  // "intro_hello".
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->PlayNamed(a_szName, a_szLine, a_rPosition);
}

void ASoundManagerService::OpenSubtitles(const char* a_szName)
{
  if (ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton()) pSubtitles->LoadSubtitles(a_szName);
}

TBOOL ASoundManagerService::CloseSubtitles()
{
  ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton();
  if (pSubtitles) pSubtitles->UnloadSubtitles();
  return pSubtitles != TNULL;
}

TINT32 ASoundManagerService::GetMusicStreamState() const
{
  AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton();
  // -1 stands for no stream player, so callers must tell it apart from the player's own states.
  return pStreams ? pStreams->GetState() : -1;
}

void ASoundManagerService::SetMusicStreamsPaused(TBOOL a_bPaused)
{
  if (AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton()) pStreams->SetPaused(a_bPaused);
}

void ASoundManagerService::SetMusicEnabled(TBOOL a_bEnabled, TBOOL a_bCloseStream)
{
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(a_bEnabled, a_bCloseStream);
}

TBOOL ASoundManagerService::IsMusicStream(const char* a_szName) const
{
  AMusicManager* pMusic = AMusicManager::GetSingleton();
  // The null checks come first, so no string is built from a null name; without a music manager or
  // a name the answer is TFALSE.
  return pMusic && a_szName && pMusic->GetCurrentStream() == TPString8(a_szName);
}

void ASoundManagerService::SetCuePosition(TINT32 a_iHandle, const TVector4& a_rPosition)
{
  // -1 is filtered out before the manager sees it, so a caller may pass a handle that holds no
  // cue.
  if (a_iHandle != -1) m_rManager.SetCuePosition(a_iHandle, a_rPosition);
}

void ASoundManagerService::PauseCue(TINT32 a_iHandle, TBOOL a_bPause)
{
  if (a_iHandle != -1) m_rManager.PauseCue(a_iHandle, a_bPause);
}

void ASoundManagerService::PauseAllCues(TBOOL a_bPause)
{
  m_rManager.PauseAllCues(a_bPause);
}

TBOOL ASoundManagerService::IsStreamCueActive(TINT32 a_iHandle) const
{
  // The manager tests a started flag kept on the cue's sound, so this is not a test of the channel
  // itself.
  return a_iHandle != -1 && m_rManager.IsStreamCueActive(a_iHandle);
}

TBOOL ASoundManagerService::LoadSoundBank(const char* a_szName)
{
  // Both option arguments are fixed, so callers of the service cannot vary how the bank is loaded.
  return m_rManager.LoadSoundBank(a_szName, TFALSE, TTRUE);
}

void ASoundManagerService::UnloadSoundBank(const char* a_szName)
{
  m_rManager.UnloadSoundBank(a_szName, TFALSE);
}
