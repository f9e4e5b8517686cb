// Stream cues and the streamed voice-over slots: streams open without
// blocking and are polled once per update until they start or fail.
#include <algorithm>

#include "FMOD/FMOD.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

// Adds at the tail, so UpdateStreams polls streams in the order they were queued. The list takes
// over the entry, and UpdateStreams returns it to the pool.
void ASoundManager::AppendStreamRef(StreamRef* a_pStream)
{
  a_pStream->pNext = TNULL;
  // Walking the address of each link lets an empty list and a filled one share the same code: the
  // new entry is written to whichever link is null.
  StreamRef** ppEnd = &m_pStreamRefs;
  while (*ppEnd) ppEnd = &(*ppEnd)->pNext;
  *ppEnd = a_pStream;
}

// Detaches a cue from its streams that have not started yet and frees their channel refs. The
// StreamRef itself stays linked, since UpdateStreams may be standing on it; with its cue gone,
// UpdateStreamCue reports it finished and UpdateStreams frees it.
void ASoundManager::CancelOpeningStreams(Cue& a_rCue)
{
  for (StreamRef* pStream = m_pStreamRefs; pStream; pStream = pStream->pNext)
  {
    if (pStream->pCue != &a_rCue) continue;
    // Kept in a local because the stream's own pointer is cleared next, while the channel ref must
    // still be unlinked and freed.
    ChannelRef* pRef = pStream->pChannelRef;
    // Dropped at the stream's next poll.
    pStream->pCue = TNULL;
    pStream->pChannelRef = TNULL;
    // No later poll of this stream will clear the flag. Another cue of the same sound that is
    // still opening sets it again at its own next poll.
    if (a_rCue.pSound) a_rCue.pSound->m_uiFlags &= ~TUINT32(ASound::FLAGS_OPENING);
    if (!pRef) continue;
    // Taken out of the cue's list before it goes back to the pool, or the cue would keep a link to
    // an entry that can be handed out again.
    for (ChannelRef** pp = &a_rCue.pChannels; *pp; pp = &(*pp)->pNext)
      if (*pp == pRef)
      {
        *pp = pRef->pNext;
        break;
      }
    // The wave is given up while pRef can still be read, so this must stay ahead of Free.
    if (pRef->pSample && pRef->pSample->pWaveBank) pRef->pSample->pWaveBank->UnloadWave(pRef->pSample->iWaveIndex);
    m_ChannelRefPool.Free(pRef);
  }
}

void ASoundManager::UpdateStreams()
{
  // pp is the address of the link that leads to the current entry, so removal needs no previous
  // pointer. With A, B, C and B finished, A's pNext becomes C and pp stays put, so C is polled
  // next.
  for (StreamRef** pp = &m_pStreamRefs; *pp;)
  {
    StreamRef* pStream = *pp;
    // An entry detached by ResetVOSlot has no slot left and so takes the cue path, where its null
    // channel ref ends it.
    const TBOOL bFinished = pStream->pVOSlot ? UpdateStreamActivity(pStream) : UpdateStreamCue(pStream);
    if (!bFinished)
    {
      pp = &pStream->pNext;
      continue;
    }
    *pp = pStream->pNext;
    m_StreamRefPool.Free(pStream);
  }
}

// Starts the stream paused so that volume, frequency, loop mode and 2D or 3D mode are in place
// before anything is heard; the caller sets the position or pan and then unpauses. When FMOD has
// no channel, a_riChannel is -1 and a_rRef is left unchanged.
void ASoundManager::StartStreamChannel(FSOUND_STREAM* a_pStream, ChannelRef& a_rRef, TINT32 a_iPriority, TBOOL a_bReserveLoop, TINT32& a_riChannel)
{
  a_riChannel = FSOUND_Stream_PlayEx(FSOUND_FREE, a_pStream, TNULL, TTRUE);
  if (a_riChannel == -1) return;
  a_rRef.iChannel = a_riChannel;
  a_rRef.uiFlags |= CHANNEL_STARTED;
  // Maps 0 to 1 onto FMOD's 0 to 255 and cuts off the fraction: 0.5 gives 127.
  FSOUND_SetVolume(a_riChannel, TINT32(a_rRef.fVolume * 255.0f));
  FSOUND_SetFrequency(a_riChannel, a_rRef.iFrequency);
  FSOUND_SetPriority(a_riChannel, a_iPriority);
  // Old loop bits are cleared first, so just one loop mode is set below and the stream's other
  // mode bits survive.
  TUINT32 uiMode = FSOUND_Stream_GetMode(a_pStream) & ~TUINT32(FSOUND_LOOP_BITS);
  if (a_rRef.uiFlags & CHANNEL_LOOP)
  {
    uiMode |= FSOUND_LOOP_NORMAL;
    // A reserved channel is not picked by FSOUND_FREE, so another sound cannot take over a looping
    // stream's channel.
    if (a_bReserveLoop) FSOUND_SetReserved(a_riChannel, TTRUE);
  }
  else
    uiMode |= FSOUND_LOOP_OFF;
  uiMode &= ~TUINT32(0x83000);
  uiMode |= (a_rRef.uiFlags & CHANNEL_3D) ? FSOUND_HW3D : FSOUND_HW2D;
  FSOUND_Stream_SetMode(a_pStream, uiMode);
}

// Polls one cue's stream. TFALSE keeps the entry for the next update; TTRUE means it is done with,
// whether the stream started, failed or was cancelled.
TBOOL ASoundManager::UpdateStreamCue(StreamRef* a_pStream)
{
  TASSERT_TEXT(a_pStream != TNULL, "TDebug_IsValidAddress( a_pStream )", "TASSERT");
  Cue* pCue = a_pStream->pCue;
  ChannelRef* pRef = a_pStream->pChannelRef;
  // Cancelled entries end here, since CancelOpeningStreams left them without a cue and channel
  // ref.
  if (!pCue || !pCue->pSound || !pRef || !pRef->pSample || !pRef->pSample->pWaveBank) return TTRUE;
  ASound& rSound = *pCue->pSound;
  AWaveBank& rBank = *pRef->pSample->pWaveBank;
  const TINT32 iWave = pRef->pSample->iWaveIndex;
  FSOUND_STREAM* pStream = rBank.AcquireWaveStream(iWave);
  // No stream (not loaded, or a sample bank's wave): as a stream that failed.
  if (!pStream)
  {
    ResetCue(*pCue);
    return TTRUE;
  }
  // The sound counts as opening from its first poll until its stream is ready.
  rSound.m_uiFlags |= ASound::FLAGS_OPENING;
  const TINT32 iState = FSOUND_Stream_GetOpenState(pStream);
  if (iState == FSOUND_OPEN_PENDING) return TFALSE;
  if (iState == -1 || iState == -3)
  {
    // Without this the sound would go on counting as opening although nothing polls it any more.
    rSound.m_uiFlags &= ~TUINT32(ASound::FLAGS_OPENING);
    ResetCue(*pCue);
    return TTRUE;
  }
  if (iState == FSOUND_OPEN_READY)
  {
    FSOUND_Stream_GetNumSubStreams(pStream);
    // A bank holds many waves as sub-streams, so the cue's own wave must be selected before the
    // channel starts.
    FSOUND_Stream_SetSubStream(pStream, rBank.GetWaveSubIndex(iWave));
  }
  if (iState != FSOUND_OPEN_READY) return TTRUE;
  rSound.m_uiFlags &= ~TUINT32(ASound::FLAGS_OPENING);
  TINT32 iChannel = -1;
  StartStreamChannel(pStream, *pRef, rSound.m_uiPriority, TTRUE, iChannel);
  if (!TVERIFY_TEXT(iChannel != -1, "iChannelHandle != -1", "TASSERT")) return TTRUE;
  // SoundStreamOfCue and IsStreamCueActive rely on this flag, so it is set only once a channel
  // exists.
  rSound.m_uiFlags |= ASound::FLAGS_STARTED;
  if (pRef->uiFlags & CHANNEL_3D)
  {
    FSOUND_3D_SetMinMaxDistance(iChannel, rSound.m_fMinDistance, 10000.0f);
    // FMOD is given the z axis reversed: (1, 2, 3) is passed as (1, 2, -3).
    const float afPosition[3] = {pCue->vPosition.x, pCue->vPosition.y, -pCue->vPosition.z};
    FSOUND_3D_SetAttributes(iChannel, afPosition, TNULL);
  }
  else
    FSOUND_SetPan(iChannel, 128);
  // A cue that was paused while its stream was opening must not become audible now, so its channel
  // is left paused.
  if (!(pRef->uiFlags & CHANNEL_PAUSED))
    FSOUND_SetPaused(iChannel, TFALSE);
  else
    QueueRemove(*pCue);
  // Comes last, so the callbacks meet a cue whose channel is already set up.
  CallCallbacks(*pCue, 0);
  return TTRUE;
}

// The voice-over counterpart of UpdateStreamCue with the same return rule, but its flags live on
// the bank's entry and a failure frees the slot instead of resetting a cue.
TBOOL ASoundManager::UpdateStreamActivity(StreamRef* a_pStream)
{
  StreamedVOSlot* pSlot = a_pStream->pVOSlot;
  if (!pSlot || !pSlot->pEntry || !pSlot->pChannelRef) return TTRUE;
  ASoundBank::StreamedVO& rEntry = *pSlot->pEntry;
  ChannelRef& rRef = *pSlot->pChannelRef;
  if (!rEntry.pWaveBank) return TTRUE;
  FSOUND_STREAM* pStream = rEntry.pWaveBank->AcquireWaveStream(rEntry.iWaveIndex);
  const TINT32 iState = pStream ? FSOUND_Stream_GetOpenState(pStream) : FSOUND_OPEN_FAILED;
  // Here the opening flag records that the sub-stream has been chosen. iState was read beforehand,
  // so the same poll can go on to start the channel and clear the flag again.
  if (pStream && !(rEntry.uiFlags & ASound::FLAGS_OPENING) && iState == FSOUND_OPEN_READY)
  {
    FSOUND_Stream_GetNumSubStreams(pStream);
    FSOUND_Stream_SetSubStream(pStream, rEntry.pWaveBank->GetWaveSubIndex(rEntry.iWaveIndex));
    rEntry.uiFlags |= ASound::FLAGS_OPENING;
  }
  if (iState == -1 || iState == -3)
  {
    rEntry.uiFlags &= ~TUINT32(ASound::FLAGS_OPENING);
    // Also detaches this StreamRef from the slot; returning TTRUE then lets UpdateStreams free it.
    FreeVOSlot(*pSlot);
    return TTRUE;
  }
  if (iState == FSOUND_OPEN_PENDING) return TFALSE;
  if (iState != FSOUND_OPEN_READY) return TTRUE;
  rEntry.uiFlags &= ~TUINT32(ASound::FLAGS_OPENING);
  TINT32 iChannel = -1;
  // 255 is FMOD's highest priority, so a line is the last to lose its channel. The channel is not
  // reserved, even for a looping line.
  StartStreamChannel(pStream, rRef, 255, TFALSE, iChannel);
  if (iChannel == -1)
  {
    // No channel: the line cannot start, so its slot is freed.
    FreeVOSlot(*pSlot);
    return TTRUE;
  }
  rEntry.uiFlags |= ASound::FLAGS_STARTED;
  if (!(rRef.uiFlags & CHANNEL_3D)) FSOUND_SetPan(iChannel, 128);
  FSOUND_SetPaused(iChannel, TFALSE);
  return TTRUE;
}

// Queues a voice-over line and returns its slot index, or -1 when the id is unknown, no slot is
// free or a pool is full. Nothing is heard until UpdateStreams finds the stream open.
TINT32 ASoundManager::PlayStreamedVO(TINT32 a_iVOId)
{
  if (a_iVOId == -1) return -1;
  auto it = m_StreamedVOs.Find(a_iVOId);
  if (!m_StreamedVOs.IsValid(it) || !it->second) return -1;
  ASoundBank::StreamedVO* pEntry = it->second;
  StreamedVOSlot* pSlot = TNULL;
  for (StreamedVOSlot& rSlot : m_aStreamedVOSlots)
    if (!rSlot.bUsed)
    {
      pSlot = &rSlot;
      break;
    }
  // A play that cannot queue its stream keeps no slot.
  if (!pSlot || !m_ChannelRefPool.CanAllocate() || !m_StreamRefPool.CanAllocate()) return -1;
  pSlot->bUsed = TTRUE;
  // ReleaseVOSlots skips a slot whose start time is 0 or less, so a line played at time 0 gets a
  // tiny positive time; otherwise its slot would not be given back.
  pSlot->fStartTime = std::max(m_fTime, 1e-6f);
  pSlot->pEntry = pEntry;
  pSlot->fVolume = 1.0f;
  ChannelRef* pRef = m_ChannelRefPool.Allocate();
  pRef->pVOWave = pEntry;
  pRef->fVolume = std::min(std::max(GetCategoryVolume("VO") * pSlot->fVolume, 0.0f), 1.0f);
  // A wave index outside the bank falls back to 44100 Hz rather than being looked up.
  pRef->iFrequency = pEntry->pWaveBank && pEntry->iWaveIndex >= 0 && pEntry->iWaveIndex < pEntry->pWaveBank->GetNumWaves()
                         ? pEntry->pWaveBank->GetWaveFrequency(pEntry->iWaveIndex)
                         : 44100;
  // The line inherits the entry's flags except the started one. ReleaseVOSlots would otherwise
  // take a line that is still waiting for one that has finished.
  pRef->uiFlags = pEntry->uiFlags & ~TUINT32(CHANNEL_STARTED);
  pRef->iChannel = -1;
  pSlot->pChannelRef = pRef;
  StreamRef* pStream = m_StreamRefPool.Allocate();
  pStream->pChannelRef = pRef;
  pStream->pVOSlot = pSlot;
  AppendStreamRef(pStream);
  pSlot->bQueued = TTRUE;
  // The distance from the array's start is the index: the third slot gives 2.
  return TINT32(pSlot - m_aStreamedVOSlots);
}

TBOOL ASoundManager::IsStreamedVOQueued(TINT32 a_iSlot) const
{
  if (a_iSlot < 0 || a_iSlot >= MAX_NUM_STREAMED_VO) return TFALSE;
  // Starting the channel does not clear bQueued, ResetVOSlot does, so a line that is already
  // playing still answers TTRUE.
  return m_aStreamedVOSlots[a_iSlot].bQueued;
}

void ASoundManager::SetStreamedVOPosition(TINT32 a_iSlot, const TVector4& a_rPosition)
{
  if (a_iSlot < 0 || a_iSlot >= MAX_NUM_STREAMED_VO || !m_aStreamedVOSlots[a_iSlot].pChannelRef) return;
  const float afPosition[3] = {a_rPosition.x, a_rPosition.y, -a_rPosition.z};
  FSOUND_3D_SetAttributes(m_aStreamedVOSlots[a_iSlot].pChannelRef->iChannel, afPosition, TNULL);
}

TINT32 ASoundManager::GetNumUsedVOSlots() const
{
  TINT32 iCount = 0;
  for (const StreamedVOSlot& rSlot : m_aStreamedVOSlots)
    if (rSlot.bUsed) iCount++;
  return iCount;
}

// Stops the line and releases what the slot holds but leaves bUsed alone; FreeVOSlot clears that
// to make the slot available again.
void ASoundManager::ResetVOSlot(StreamedVOSlot& a_rSlot)
{
  a_rSlot.fStartTime = a_rSlot.fPauseTime = -1.0f;
  a_rSlot.pEntry = TNULL;
  a_rSlot.bQueued = TFALSE;
  if (ChannelRef* pRef = a_rSlot.pChannelRef)
  {
    FSOUND_StopSound(pRef->iChannel);
    // Goes through the channel ref's own wave pointer, because the slot's pEntry has already been
    // cleared above.
    if (pRef->pVOWave && pRef->pVOWave->pWaveBank) pRef->pVOWave->pWaveBank->UnloadWave(pRef->pVOWave->iWaveIndex);
    // Waiting stream entries are detached, not freed, since UpdateStreams may be in the middle of
    // its walk. This has to happen before the channel ref returns to the pool.
    for (StreamRef* p = m_pStreamRefs; p; p = p->pNext)
      if (p->pVOSlot == &a_rSlot) p->pVOSlot = TNULL, p->pChannelRef = TNULL;
    m_ChannelRefPool.Free(pRef);
    a_rSlot.pChannelRef = TNULL;
  }
}

void ASoundManager::FreeVOSlot(StreamedVOSlot& a_rSlot)
{
  ResetVOSlot(a_rSlot);
  a_rSlot.bUsed = TFALSE;
}

void ASoundManager::ReleaseVOSlots()
{
  for (StreamedVOSlot& rSlot : m_aStreamedVOSlots)
  {
    if (!rSlot.bUsed || rSlot.fPauseTime > 0.0f || rSlot.fStartTime <= 0.0f || !rSlot.pEntry || !rSlot.pChannelRef) continue;
    // A line still waiting for its stream is not playing either, so the started flag is what
    // separates it from one that has ended.
    if ((rSlot.pChannelRef->uiFlags & CHANNEL_STARTED) && !FSOUND_IsPlaying(rSlot.pChannelRef->iChannel)) FreeVOSlot(rSlot);
  }
}

// Stream cue queries

namespace {

// The cue's stream when its sound has started, streams, and is not opening.
FSOUND_STREAM* SoundStreamOfCue(const ASoundManager::Cue* a_pCue)
{
  if (!a_pCue || !a_pCue->bUsed || !a_pCue->pSound) return TNULL;
  const TUINT32 uiFlags = a_pCue->pSound->m_uiFlags;
  // All three conditions matter: an opening stream has no usable time yet, and a sound that is not
  // streamed has none at all.
  if (!(uiFlags & ASound::FLAGS_STARTED) || !(uiFlags & ASound::FLAGS_STREAMED) || (uiFlags & ASound::FLAGS_OPENING)) return TNULL;
  const ASoundManager::ChannelRef* pRef = a_pCue->pChannels;
  if (!pRef || !pRef->pSample || !pRef->pSample->pWaveBank) return TNULL;
  return pRef->pSample->pWaveBank->GetWaveStream(pRef->pSample->iWaveIndex);
}

}  // namespace

TBOOL ASoundManager::IsCueStreamReady(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  // Tests only the opening flag, so a sound that does not stream counts as ready too.
  return pCue && pCue->bUsed && pCue->pSound && !(pCue->pSound->m_uiFlags & ASound::FLAGS_OPENING);
}

TBOOL ASoundManager::IsStreamCueActive(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  return pCue && pCue->bUsed && pCue->pSound && (pCue->pSound->m_uiFlags & ASound::FLAGS_STARTED);
}

TINT32 ASoundManager::GetStreamCueTime(TINT32 a_iCueIndex) const
{
  FSOUND_STREAM* pStream = SoundStreamOfCue(ValidCue(a_iCueIndex));
  // Milliseconds into the stream, with -1 for no stream, since 0 is a valid time.
  return pStream ? FSOUND_Stream_GetTime(pStream) : -1;
}

void ASoundManager::SetStreamCueTime(TINT32 a_iCueIndex, TINT32 a_iMilliseconds)
{
  if (FSOUND_STREAM* pStream = SoundStreamOfCue(ValidCue(a_iCueIndex))) FSOUND_Stream_SetTime(pStream, a_iMilliseconds);
}
