// The scripted sequence: playback of its tracks.
#include "Presentation/Sequences/ASSeq.h"

#include "FSM/ASSeqActorInterface.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

// The command type is the index, so the order has to follow the SSEQCMD values and match the
// update table below entry for entry. A new command type needs a handler in both, if only
// StartNothing or UpdateDone.
const ASSeq::t_StartHandler ASSeq::ms_apStartHandlers[SSEQCMD_NUMOF] = {
    &ASSeq::StartActorCommand, &ASSeq::StartActorCommand, &ASSeq::StartActorCommand, &ASSeq::StartWait,    &ASSeq::StartActorCommand,
    &ASSeq::StartSound,        &ASSeq::StartNothing,      &ASSeq::StartFade,         &ASSeq::StartActorBit, &ASSeq::StartSetFlag,
    &ASSeq::StartNothing,      &ASSeq::StartNothing,      &ASSeq::StartNamed,        &ASSeq::StartEnd,
};

const ASSeq::t_UpdateHandler ASSeq::ms_apUpdateHandlers[SSEQCMD_NUMOF] = {
    &ASSeq::UpdateActorCommand, &ASSeq::UpdateActorCommand, &ASSeq::UpdateActorCommand, &ASSeq::UpdateWait,  &ASSeq::UpdateActorCommand,
    &ASSeq::UpdateSound,        &ASSeq::UpdateDone,         &ASSeq::UpdateFade,         &ASSeq::UpdateDone,  &ASSeq::UpdateSetFlag,
    &ASSeq::UpdateLabel,        &ASSeq::UpdateJump,         &ASSeq::UpdateNamed,        &ASSeq::UpdateEnd,
};

ASSeqActorInterface* ASSeq::GetActor(TINT32 a_iTrack) const
{
  // Null without a controller. The callers take a null actor as nothing to do, so a track without
  // its actor still runs.
  return m_pController ? m_pController->GetActor(GetTrackActorKind(a_iTrack)) : TNULL;
}

void ASSeq::SetFlagOnFirstUpdate(const ASSeqCommand* a_pCommand)
{
  // RunTrack comes here on every update of a command, not just its first; setting a flag that is
  // already set changes nothing.
  if (a_pCommand->GetFlagMode() & ASSeqCommand::FLAGMODE_ON_FIRST_UPDATE) m_oFlags.Set(a_pCommand->GetFlag());
}

void ASSeq::SetFlagOnComplete(const ASSeqCommand* a_pCommand)
{
  if (a_pCommand->GetFlagMode() & ASSeqCommand::FLAGMODE_ON_COMPLETE) m_oFlags.Set(a_pCommand->GetFlag());
}

// Start and rewind

const ASSeqCommand* ASSeq::GetFirstCommand(TINT32 a_iTrack) const
{
  if (a_iTrack < 0 || a_iTrack >= GetNumTracks()) return TNULL;
  TINT32 iOffset;
  // The offset counts bytes from the start of the info block. Copying it out puts no demand on its
  // alignment.
  memcpy(&iOffset, m_pInfo->m_piTrackOffsets.Get() + a_iTrack, sizeof(iOffset));
  return reinterpret_cast<const ASSeqCommand*>(reinterpret_cast<const TUINT8*>(m_pInfo) + iOffset);
}

// Only points each track at its first record; the start handlers run later, in the first pass of
// Update.
void ASSeq::Rewind()
{
  for (TINT32 i = 0; i < GetNumTracks(); i++) m_apTrackCommands[i] = GetFirstCommand(i);
  if (m_pController) m_pController->ClearActorFlags();
}

TBOOL ASSeq::Start(TFLOAT a_fFadeTime, TFLOAT a_fSyncRate)
{
  // A running sequence is left as it is: it must end or be stopped before it can start again.
  if (m_bPlaying || !m_pInfo) return TFALSE;
  Rewind();
  m_iNumEndedTracks = 0;
  m_oFlags.Clear();
  m_fFadeTime = a_fFadeTime;
  m_bPlaying = TTRUE;
  // The tracks do not start yet. Update holds them until this fade to black is done.
  if (a_fFadeTime > 0.0f && m_pController) m_pController->GetFade()->FadeOut(a_fFadeTime);
  m_bBegun = TFALSE;
  m_bWaitingForVoice = TFALSE;
  m_fMasterWaitTarget = 0.0f;
  m_bSetFlagLatch = TFALSE;
  m_iAbandonedSubStream = -1;
  // From here until Finish the scheduler takes its frame time from this class, so each way out of
  // playback has to pass through Finish.
  if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->SetDeltaTimeCalculator(&ASSeq::VoiceSyncDeltaTime);
  ms_iLastVoiceMs = 0;
  ms_fSyncClock = 0.0f;
  ms_fVoiceClock = 0.0f;
  ms_fVoiceExtrapolation = 0.0f;
  ms_fMasterClock = 0.0f;
  // Only rates strictly between 0 and 1 are taken; 0, 1 and NaN all give the default.
  ms_fSyncRate = a_fSyncRate > 0.0f && a_fSyncRate < 1.0f ? a_fSyncRate : DEFAULT_SYNC_RATE;
  return TTRUE;
}

void ASSeq::AttachActors()
{
  for (TINT32 i = 0; i < GetNumTracks(); i++)
    if (ASSeqActorInterface* pActor = GetActor(i)) pActor->SetSequence(TTRUE, this, GetTrackActorKind(i));
}

void ASSeq::DetachActors()
{
  for (TINT32 i = 0; i < GetNumTracks(); i++)
    if (ASSeqActorInterface* pActor = GetActor(i)) pActor->SetSequence(TFALSE, this, GetTrackActorKind(i));
  if (m_pController) m_pController->ClearActorFlags();
}

// The frame

void ASSeq::StartCommand(TINT32 a_iTrack)
{
  const ASSeqCommand* pCommand = m_apTrackCommands[a_iTrack];
  (this->*ms_apStartHandlers[pCommand->GetType()])(a_iTrack, pCommand);
}

// The start handler runs at once, within the move, so the new command is already started when it
// gets its first update.
void ASSeq::MoveTrackTo(TINT32 a_iTrack, const ASSeqCommand* a_pCommand)
{
  m_apTrackCommands[a_iTrack] = a_pCommand;
  m_afTrackTime[a_iTrack] = 0.0f;
  StartCommand(a_iTrack);
}

void ASSeq::AdvanceTrack(TINT32 a_iTrack)
{
  MoveTrackTo(a_iTrack, m_apTrackCommands[a_iTrack]->GetNext());
}

void ASSeq::RunTrack(TINT32 a_iTrack, TFLOAT a_fDeltaTime)
{
  for (;;)
  {
    const ASSeqCommand* pCommand = m_apTrackCommands[a_iTrack];
    SetFlagOnFirstUpdate(pCommand);
    const TBOOL bDone = (this->*ms_apUpdateHandlers[pCommand->GetType()])(a_iTrack, pCommand, a_fDeltaTime);
    m_afTrackTime[a_iTrack] += a_fDeltaTime;
    // A handler may have stopped the whole sequence.
    if (!bDone || !m_bPlaying) return;
    SetFlagOnComplete(pCommand);
    // A jump that moved this very track has started its new command: that
    // is the track's one move of this update (advancing again would skip a
    // record, or start the end record a second time and count it twice).
    if (m_apTrackCommands[a_iTrack] != pCommand) return;
    AdvanceTrack(a_iTrack);
    if (!m_bPlaying) return;
  }
}

TBOOL ASSeq::WaitForVoice()
{
  // A sub-stream of -1 means that no voice is requested, so there is nothing to wait for.
  if (!m_bWaitingForVoice || ms_iVoiceSubStream == -1) return TFALSE;
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  if (pVoice && pVoice->IsPlaying())
  {
    m_bWaitingForVoice = TFALSE;
    return TFALSE;
  }
  // A voice that never starts holds the scene for a few real seconds only.
  if (ms_pfnRealClock() - m_fVoiceRequestTime < VOICE_START_TIMEOUT) return TTRUE;
  TUtil::Log(TUtil::LogType_Warning, "Scripted sequence \"%s\": voice-over %d did not start; the scene goes on without it\n", GetName(),
             ms_iVoiceSubStream);
  // Must be kept before StopVoice, which sets the sub-stream to -1.
  m_iAbandonedSubStream = ms_iVoiceSubStream;
  StopVoice();
  return TFALSE;
}

void ASSeq::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bPlaying) return;
  if (!m_bBegun)
  {
    // Holds the start until the screen is black, so the actors are attached and the first commands
    // started out of sight.
    if (m_pController && !m_pController->GetFade()->IsDone()) return;
    m_bBegun = TTRUE;
    if (m_fFadeTime > 0.0f && m_pController) m_pController->GetFade()->FadeIn(m_fFadeTime);
    AttachActors();
    // A start handler may stop the sequence, hence the test of m_bPlaying on each pass. The tracks
    // get their first update in the next frame.
    for (TINT32 i = 0; i < GetNumTracks() && m_bPlaying; i++)
    {
      m_afTrackTime[i] = 0.0f;
      StartCommand(i);
    }
    return;
  }
  // While a requested voice has not begun, no track moves, which keeps the picture from running
  // ahead of the speech.
  if (WaitForVoice()) return;
  for (TINT32 i = 0; i < GetNumTracks() && m_bPlaying; i++) RunTrack(i, a_fDeltaTime);
  // If a handler stopped the sequence in the loop above, Finish has already run and must not run
  // again here.
  if (m_bPlaying && m_iNumEndedTracks == GetNumTracks())
  {
    Finish();
    m_bPlaying = TFALSE;
  }
}

// The end

void ASSeq::RemoveEffects()
{
  for (AParticleEffect*& rpEffect : m_apEffects)
  {
    if (!rpEffect) continue;
    AParticleEffect* pEffect = rpEffect;
    // The slot is emptied and the end callback taken off before the effect is destroyed, so its
    // end is not reported back to the sequence.
    rpEffect = TNULL;
    AEffectService::Get().SetEffectEndCallback(pEffect, TNULL, TNULL);
    AEffectService::Get().DestroyEffect(pEffect);
  }
}

void ASSeq::StopVoice()
{
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Stop();
  ms_iVoiceSubStream = -1;
  m_bWaitingForVoice = TFALSE;
}

// Gives back what Start and the tracks took: the light, the effects, the actors, the subtitle, the
// voice and the scheduler's frame time. Both the natural end and Stop use it, and the caller
// clears m_bPlaying afterwards.
void ASSeq::Finish()
{
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->SetLightOverride(TFALSE);
  RemoveEffects();
  DetachActors();
  if (m_fFadeTime > 0.0f && m_pController) m_pController->GetFade()->FadeIn(m_fFadeTime);
  RemoveSubtitle();
  StopVoice();
  if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->SetDeltaTimeCalculator(TNULL);
  ms_fSyncRate = DEFAULT_SYNC_RATE;
}

void ASSeq::Stop()
{
  if (!m_bPlaying) return;
  Finish();
  m_bPlaying = TFALSE;
  StopVoice();
}

// Opcode handlers

void ASSeq::StartActorCommand(TINT32 a_iTrack, const ASSeqCommand* a_pCommand)
{
  if (ASSeqActorInterface* pActor = GetActor(a_iTrack)) pActor->StartCommand(a_pCommand->GetType(), a_pCommand);
}

TBOOL ASSeq::UpdateActorCommand(TINT32 a_iTrack, const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  ASSeqActorInterface* pActor = GetActor(a_iTrack);
  // A missing actor counts as done; otherwise its track would never reach its end and the sequence
  // would never finish.
  return !pActor || pActor->UpdateCommand(a_pCommand->GetType(), a_pCommand, a_fDeltaTime);
}

void ASSeq::StartWait(TINT32 a_iTrack, const ASSeqCommand* a_pCommand)
{
  // The master track's waits add up: waits of 2 and 3 seconds give targets of 2 and 5 on the
  // master clock. A wait that ends a little late therefore does not push back the ones after it.
  if (IsMasterTrack(a_iTrack)) m_fMasterWaitTarget += a_pCommand->GetFloat(4);
}

TBOOL ASSeq::UpdateWait(TINT32 a_iTrack, const ASSeqCommand* a_pCommand, TFLOAT)
{
  // Zero here means a timed wait, so flag 0 cannot be waited for.
  const TINT32 iFlag = a_pCommand->GetInt(3);
  if (iFlag != 0) return m_oFlags.IsSet(iFlag);
  // The track's own time is used by all other tracks, and by the master too while no voice is set.
  if (!IsMasterTrack(a_iTrack) || ms_iVoiceSubStream == -1) return m_afTrackTime[a_iTrack] >= a_pCommand->GetFloat(4);
  return ms_fMasterClock >= m_fMasterWaitTarget;
}

void ASSeq::StartFade(TINT32, const ASSeqCommand* a_pCommand)
{
  if (!m_pController) return;
  // Non-zero fades to black, zero fades from black.
  if (a_pCommand->GetInt(3) != 0)
    m_pController->GetFade()->FadeOut(a_pCommand->GetFloat(4));
  else
    m_pController->GetFade()->FadeIn(a_pCommand->GetFloat(4));
}

TBOOL ASSeq::UpdateFade(TINT32, const ASSeqCommand*, TFLOAT)
{
  return !m_pController || m_pController->GetFade()->IsDone();
}

void ASSeq::StartActorBit(TINT32 a_iTrack, const ASSeqCommand* a_pCommand)
{
  if (m_pController) m_pController->SetActorFlagBit(GetTrackActorKind(a_iTrack), a_pCommand->GetInt(3));
}

void ASSeq::StartSetFlag(TINT32 a_iTrack, const ASSeqCommand*)
{
  if (IsMasterTrack(a_iTrack)) m_bSetFlagLatch = TFALSE;
}

// On the master track this command also restarts the timing: clock and target go back to 0, so
// later waits count from here. The latch makes it last two updates there, the first returning
// false and the second true; on other tracks it is done at once.
TBOOL ASSeq::UpdateSetFlag(TINT32 a_iTrack, const ASSeqCommand* a_pCommand, TFLOAT)
{
  m_oFlags.Set(a_pCommand->GetFlag());
  if (!IsMasterTrack(a_iTrack)) return TTRUE;
  m_fMasterWaitTarget = 0.0f;
  ms_fMasterClock = 0.0f;
  if (m_bSetFlagLatch) return TTRUE;
  m_bSetFlagLatch = TTRUE;
  return TFALSE;
}

// Jumps and skips

void ASSeq::JumpToLabel(TINT32 a_iTrack)
{
  if (ASSeqActorInterface* pActor = GetActor(a_iTrack)) pActor->StopCommand();
  for (const ASSeqCommand* pCommand = m_apTrackCommands[a_iTrack];; pCommand = pCommand->GetNext())
  {
    SetFlagOnFirstUpdate(pCommand);
    if (pCommand->GetType() == SSEQCMD_LABEL)
    {
      SetFlagOnComplete(pCommand);
      MoveTrackTo(a_iTrack, pCommand->GetNext());
      return;
    }
    // With no label before the end the track keeps its current command, though the flags on the
    // way are set.
    if (pCommand->GetType() == SSEQCMD_END) return;
    if (pCommand->GetType() == SSEQCMD_SETFLAG)
      m_oFlags.Set(pCommand->GetFlag());
    else
      SetFlagOnComplete(pCommand);
  }
}

TBOOL ASSeq::UpdateJump(TINT32, const ASSeqCommand*, TFLOAT)
{
  for (TINT32 i = 0; i < GetNumTracks(); i++)
  {
    const TINT32 iKind = GetTrackActorKind(i);
    // This can move the track that holds the jump itself; RunTrack sees that by the changed
    // command. The master and voice tracks keep their place.
    if (iKind != KIND_MASTER && iKind != KIND_VOICE) JumpToLabel(i);
  }
  return TTRUE;
}

void ASSeq::JumpActorTrack(TINT32 a_iTrack, TINT32 a_iFlag)
{
  const TINT32 iKind = GetTrackActorKind(a_iTrack);
  // These two kinds of track have the voice and subtitle to silence; the others have an actor
  // command to stop.
  if (iKind == KIND_VOICE || iKind == KIND_SFX)
  {
    if (ms_iVoiceSubStream != -1)
    {
      if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Stop();
      ms_iVoiceSubStream = -1;
      m_bWaitingForVoice = TFALSE;
    }
    RemoveSubtitle();
  }
  else if (ASSeqActorInterface* pActor = GetActor(a_iTrack))
    pActor->StopCommand();
  for (const ASSeqCommand* pCommand = m_apTrackCommands[a_iTrack];; pCommand = pCommand->GetNext())
  {
    SetFlagOnFirstUpdate(pCommand);
    const TINT32 eType = pCommand->GetType();
    // The track stops on the wait itself, not after it, and goes on once the flag is set.
    if (eType == SSEQCMD_WAIT && pCommand->GetInt(3) == a_iFlag)
    {
      MoveTrackTo(a_iTrack, pCommand);
      return;
    }
    if (eType == SSEQCMD_END) return;
    if (eType == SSEQCMD_SETFLAG)
      m_oFlags.Set(pCommand->GetFlag());
    else
      SetFlagOnComplete(pCommand);
  }
}

void ASSeq::JumpMasterTrack(TINT32 a_iTrack, TINT32 a_iFlag)
{
  for (const ASSeqCommand* pCommand = m_apTrackCommands[a_iTrack];; pCommand = pCommand->GetNext())
  {
    SetFlagOnFirstUpdate(pCommand);
    const TINT32 eType = pCommand->GetType();
    // The master lands on the command that sets the flag, so its next update sets it and restarts
    // the master timing.
    if (eType == SSEQCMD_SETFLAG && pCommand->GetFlag() == a_iFlag)
    {
      MoveTrackTo(a_iTrack, pCommand);
      return;
    }
    if (eType == SSEQCMD_SETFLAG)
      m_oFlags.Set(pCommand->GetFlag());
    else if (eType == SSEQCMD_END)
      return;
    else
      SetFlagOnComplete(pCommand);
  }
}

// For flag 7, the other tracks go to their wait for 7 and the master to the command that sets 7.
// The flag is then set by the master's next update, which releases the waiting tracks together.
void ASSeq::JumpToFlag(TINT32 a_iFlag)
{
  if (!m_bPlaying) return;
  for (TINT32 i = 0; i < GetNumTracks(); i++)
    if (!IsMasterTrack(i)) JumpActorTrack(i, a_iFlag);
  for (TINT32 i = 0; i < GetNumTracks(); i++)
    if (IsMasterTrack(i)) JumpMasterTrack(i, a_iFlag);
}
