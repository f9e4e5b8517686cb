// The sound manager's events: their queue per cue and across cues, their
// handlers, the play events of a sound's tracks, fades and StopAllCues.
#include <algorithm>

#include "ARandom.h"
#include "FMOD/FMOD.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

namespace {

TFLOAT SoundEventsClamp01(TFLOAT a_fValue)
{
  return std::min(std::max(a_fValue, 0.0f), 1.0f);
}

// Uses the ARandom singleton's generator once it exists, and a function-local one until then, so a
// draw works in both cases. The generator is bound by reference, so each draw moves it on rather
// than repeating the first value.
TFLOAT SoundEventsRandom(TFLOAT a_fMin, TFLOAT a_fMax)
{
  static TRandom s_oFallback;
  TRandom& rRandom = ARandom::GetSingleton() ? ARandom::GetSingleton()->m_oRandom : s_oFallback;
  return rRandom.GetFloatMinMax(a_fMin, a_fMax);
}

}  // namespace

// The queue: cues with pending events, by their first event's due time.

void ASoundManager::QueueRemove(Cue& a_rCue)
{
  // The flag decides membership, not the links: a cue alone in the queue has null on both sides,
  // just like one that isn't queued.
  if (!a_rCue.bQueued) return;
  if (a_rCue.pQueuePrev)
    a_rCue.pQueuePrev->pQueueNext = a_rCue.pQueueNext;
  else
    m_pQueuedCues = a_rCue.pQueueNext;
  if (a_rCue.pQueueNext) a_rCue.pQueueNext->pQueuePrev = a_rCue.pQueuePrev;
  a_rCue.pQueuePrev = a_rCue.pQueueNext = TNULL;
  a_rCue.bQueued = TFALSE;
}

// Removes the cue first, so the same call also moves a queued cue whose first event has changed. A
// cue without events ends up out of the queue.
void ASoundManager::QueueInsert(Cue& a_rCue)
{
  QueueRemove(a_rCue);
  if (!a_rCue.pEvents) return;
  const TFLOAT fDue = a_rCue.pEvents->fDueTime;
  Cue* pPrev = TNULL;
  Cue* pAt = m_pQueuedCues;
  // Using <= puts the cue behind others due at the same moment, so ties run in order of insertion.
  // A queued cue can be without events while DispatchEvents runs its last one; the scan stops in
  // front of it.
  while (pAt && pAt->pEvents && pAt->pEvents->fDueTime <= fDue)
  {
    pPrev = pAt;
    pAt = pAt->pQueueNext;
  }
  a_rCue.pQueuePrev = pPrev;
  a_rCue.pQueueNext = pAt;
  if (pPrev)
    pPrev->pQueueNext = &a_rCue;
  else
    m_pQueuedCues = &a_rCue;
  if (pAt) pAt->pQueuePrev = &a_rCue;
  a_rCue.bQueued = TTRUE;
}

// Takes an event from the pool and hands it to the cue's list, which holds it until it is
// dispatched, cancelled or freed with the cue. The delay counts from m_fTime: at 10.0 a delay of
// 0.5 gives a due time of 10.5. Returns null without a cue or when the pool is exhausted.
ASoundManager::SoundEvent* ASoundManager::CreateSoundEvent(SOUNDEVENT a_eKind, TFLOAT a_fDelay, Cue* a_pCue, ASound::Sample* a_pSample,
                                                           const EventParameters& a_rParameters, ChannelRef* a_pChannelRef, TUINT32 a_uiFlags,
                                                           TINT32 a_iTrack)
{
  TASSERT_TEXT(a_pCue != TNULL, "TDebug_IsValidAddress( a_pCue )", "TASSERT");
  if (!TVERIFY_TEXT(m_SoundEventPool.CanAllocate(), "m_SoundEventPool.CanAllocate()", "TASSERT") || !a_pCue) return TNULL;
  SoundEvent* pEvent = m_SoundEventPool.Allocate();
  pEvent->eKind = a_eKind;
  pEvent->pSample = a_pSample;
  pEvent->pChannelRef = a_pChannelRef;
  pEvent->uiFlags = a_uiFlags;
  pEvent->pCue = a_pCue;
  pEvent->iTrack = a_iTrack;
  pEvent->oParameters = a_rParameters;
  pEvent->fDueTime = m_fTime + a_fDelay;
  AddEventToCue(a_pCue, pEvent);
  return pEvent;
}

void ASoundManager::AddEventToCue(Cue* a_pCue, SoundEvent* a_pEvent)
{
  SoundEvent* pFirst = a_pCue->pEvents;
  // Walks the links rather than the events, so inserting at the head needs no special case. Events
  // due at the same time keep the order they were added in.
  SoundEvent** ppAt = &a_pCue->pEvents;
  while (*ppAt && (*ppAt)->fDueTime <= a_pEvent->fDueTime) ppAt = &(*ppAt)->pNext;
  a_pEvent->pNext = *ppAt;
  *ppAt = a_pEvent;
  // The queue sorts cues by their first event only, so it needs updating just when the new event
  // became the first.
  if (a_pCue->pEvents != pFirst) QueueInsert(*a_pCue);
}

// An event that is being run no longer counts, since DispatchEvents unlinks it before calling its
// handler.
TBOOL ASoundManager::HasPendingEvent(const Cue* a_pCue, SOUNDEVENT a_eKind) const
{
  for (const SoundEvent* p = a_pCue->pEvents; p; p = p->pNext)
    if (p->eKind == a_eKind) return TTRUE;
  return TFALSE;
}

void ASoundManager::CancelCueEvents(Cue* a_pCue, SOUNDEVENT a_eKind)
{
  TASSERT_TEXT(a_pCue != TNULL, "TDebug_IsValidAddress( a_pCue )", "TASSERT");
  if (!a_pCue) return;
  for (SoundEvent** pp = &a_pCue->pEvents; *pp;)
  {
    SoundEvent* pEvent = *pp;
    if (pEvent->eKind != a_eKind)
    {
      pp = &pEvent->pNext;
      continue;
    }
    *pp = pEvent->pNext;
    m_SoundEventPool.Free(pEvent);
  }
  // Cancelling may have removed the first event, so a queued cue is sorted in again or dropped. A
  // cue that is out of the queue, such as one started paused, stays out.
  if (a_pCue->bQueued)
  {
    if (a_pCue->pEvents)
      QueueInsert(*a_pCue);
    else
      QueueRemove(*a_pCue);
  }
}

void ASoundManager::FreeCueEvents(Cue& a_rCue)
{
  while (SoundEvent* pEvent = a_rCue.pEvents)
  {
    a_rCue.pEvents = pEvent->pNext;
    m_SoundEventPool.Free(pEvent);
  }
  QueueRemove(a_rCue);
}

// Picks a sample from the range a_iFirst up to but not including a_iLast and queues one play event
// for it. For a_fDelay and a_fOffset, -1.0 means not given.
void ASoundManager::CreatePlaySoundEvent(Cue* a_pCue, TINT32 a_iTrack, TINT32 a_iFirst, TINT32 a_iLast, TUINT32 a_uiFlags, TFLOAT a_fDelay,
                                         TFLOAT a_fOffset)
{
  TASSERT_TEXT(a_pCue != TNULL, "TDebug_IsValidAddress( a_pCue )", "TASSERT");
  ASound* pSound = a_pCue ? a_pCue->pSound : TNULL;
  TASSERT_TEXT(pSound != TNULL, "TDebug_IsValidAddress( pSound )", "TASSERT");
  if (!pSound) return;
  // Sample indices beyond the sound's samples are not played.
  a_iLast = std::min(a_iLast, TINT32(pSound->m_aSamples.size()));
  if (a_iFirst < 0 || a_iFirst >= a_iLast) return;
  const TINT32 iLoops = a_iTrack >= 0 && a_iTrack < a_pCue->iNumLoops ? a_pCue->aiLoopsLeft[a_iTrack] : 0;
  // A track with repeats left (a positive count, or -1 for endless) is repeated by
  // EventHandler_PlaySound queueing a new event each time. The channel itself must not loop as
  // well.
  if (iLoops > 0 || iLoops == -1) a_uiFlags &= ~TUINT32(CHANNEL_LOOP);
  TINT32 iSample = a_iFirst;
  TINT32 iCount = 1;
  if (pSound->m_uiFlags & ASound::FLAGS_ONE_SAMPLE)
  {
    if ((a_uiFlags & ASound::FLAGS_WEIGHTED) && a_iLast - a_iFirst > 1)
      iSample = pSound->GetRandomSampleWeighted(a_iTrack, a_iFirst, a_iLast);
    else
      iSample = pSound->GetRandomSample(a_iFirst, a_iLast);
  }
  else
  {
    TASSERT_TEXT(a_iFirst <= a_iLast, "a_iFirstWaveIndex <= a_iLastWaveIndex", "TASSERT");
    // A track of several samples plays only with one sample chosen.
    if (a_iLast - a_iFirst > 1) return;
    iCount = a_iLast - a_iFirst;
  }
  ASound::Sample& rSample = pSound->m_aSamples[size_t(iSample)];
  for (TINT32 i = 0; i < iCount; i++)
  {
    EventParameters oParameters;
    // Volume and pitch are drawn anew for each event, so the repeats of a track can differ from
    // one another.
    oParameters.afValues[0] = SoundEventsClamp01(SoundEventsRandom(rSample.fVolumeRandMin, rSample.fVolumeRandMax) * rSample.fVolume);
    oParameters.afValues[1] = SoundEventsRandom(rSample.fPitchRandMin, rSample.fPitchRandMax);
    oParameters.afValues[2] = 0.0f;
    // The due time is relative here; CreateSoundEvent adds m_fTime. With fStart 0.5,
    // fVariableDelay 2.0, a draw of 0.25 and an offset of 3.0, the event is due 0.5 + 0.5 + 3.0 =
    // 4.0 from now.
    TFLOAT fDue = rSample.fStart + SoundEventsRandom(0.0f, 1.0f) * rSample.fVariableDelay;
    if (a_fDelay != -1.0f) fDue += a_fDelay;
    if (a_fOffset != -1.0f) fDue += a_fOffset;
    const SOUNDEVENT eKind = (a_uiFlags & CHANNEL_STREAMED) ? SOUNDEVENT_PLAYSTREAM : SOUNDEVENT_PLAYSOUND;
    SoundEvent* pEvent = CreateSoundEvent(eKind, fDue, a_pCue, &rSample, oParameters, TNULL, a_uiFlags, a_iTrack);
    TASSERT_TEXT(pEvent != TNULL, "TDebug_IsValidAddress( pEvent )", "TASSERT");
  }
}

// Runs the events that are due, always working on the cue at the head of the queue. Handlers may
// add events, reset the cue or take it out of the queue, so the state is read again after each
// one.
void ASoundManager::DispatchEvents()
{
  while (m_pQueuedCues)
  {
    Cue* pCue = m_pQueuedCues;
    SoundEvent* pEvent = pCue->pEvents;
    if (!pEvent)
    {
      QueueRemove(*pCue);
      continue;
    }
    // The queue is sorted, so if the head isn't due yet, no cue behind it is either.
    if (pEvent->fDueTime > m_fTime) return;
    while (pEvent)
    {
      // Unlinked before it runs, so that a handler which frees or cancels the cue's events can't
      // free this one too. It goes back to the pool here, and handlers must not free it.
      pCue->pEvents = pEvent->pNext;
      RunEvent(pEvent);
      m_SoundEventPool.Free(pEvent);
      // The handler took the cue out of the queue or moved it from the head; the outer loop goes
      // on with whichever cue is first now.
      if (!pCue->bQueued || m_pQueuedCues != pCue) break;
      if (!pCue->pEvents)
      {
        QueueRemove(*pCue);
        break;
      }
      pEvent = pCue->pEvents;
      if (pEvent->fDueTime > m_fTime)
      {
        // The cue's next event lies in the future, so other cues may now come before it.
        QueueInsert(*pCue);
        break;
      }
    }
  }
}

void ASoundManager::RunEvent(SoundEvent* a_pEvent)
{
  switch (a_pEvent->eKind)
  {
    case SOUNDEVENT_PLAYSOUND: EventHandler_PlaySound(a_pEvent); break;
    case SOUNDEVENT_PLAYSTREAM: EventHandler_PlayStream(a_pEvent); break;
    case SOUNDEVENT_STOPAUDIO: EventHandler_StopAudio(a_pEvent); break;
    case SOUNDEVENT_UPDATECHANNELVOLUME: EventHandler_UpdateChannelVolume(a_pEvent); break;
    case SOUNDEVENT_UPDATECHANNELFREQUENCY: EventHandler_UpdateChannelFrequency(a_pEvent); break;
    case SOUNDEVENT_UPDATEPOSITION: EventHandler_UpdatePosition(a_pEvent); break;
    default: TASSERT_TEXT(TFALSE, "fnEventCallback != TNULL", "TASSERT"); break;
  }
}

// Appends a channel record to the cue, with no FMOD channel yet (-1). Returns null if the cue has
// no sound or the pool is exhausted.
ASoundManager::ChannelRef* ASoundManager::NewChannelRef(Cue& a_rCue, SoundEvent* a_pEvent)
{
  if (!a_rCue.pSound || !TVERIFY_TEXT(m_ChannelRefPool.CanAllocate(), "TTRUE == m_ChannelRefPool.CanAllocate()", "TASSERT")) return TNULL;
  ChannelRef* pRef = m_ChannelRefPool.Allocate();
  pRef->iChannel = -1;
  pRef->pSample = a_pEvent->pSample;
  const TFLOAT fCategory = a_rCue.iCategory >= 0 ? m_aCategories[a_rCue.iCategory].fVolume : 1.0f;
  // Category, cue and event volumes multiply: 0.8 * 0.5 * 0.9 gives 0.36. A cue without a category
  // counts as 1.0 there.
  pRef->fVolume = SoundEventsClamp01(fCategory * a_rCue.fVolume * a_pEvent->oParameters.afValues[0]);
  pRef->uiFlags = a_pEvent->uiFlags;
  pRef->iFrequency = pRef->pSample ? ASound::ToFrequency(TFLOAT(pRef->pSample->iFrequency) * a_pEvent->oParameters.afValues[1]) : 44100;
  ChannelRef** ppEnd = &a_rCue.pChannels;
  while (*ppEnd) ppEnd = &(*ppEnd)->pNext;
  *ppEnd = pRef;
  return pRef;
}

void ASoundManager::EventHandler_PlaySound(SoundEvent* a_pEvent)
{
  Cue& rCue = *a_pEvent->pCue;
  ChannelRef* pRef = NewChannelRef(rCue, a_pEvent);
  if (!pRef) return;
  ASound& rSound = *rCue.pSound;
  // NewChannelRef accepts an event without a sample, but this handler doesn't: a play event must
  // carry one.
  ASound::Sample& rSample = *pRef->pSample;
  FSOUND_SAMPLE* pHandle = rSample.pWaveBank ? rSample.pWaveBank->GetWaveSample(rSample.iWaveIndex) : TNULL;
  if (pHandle)
  {
    // The loop mode is set on the FMOD sample before it plays. The old loop bits are cleared
    // first, so a mode left by an earlier play doesn't carry over.
    const TUINT32 uiMode = FSOUND_Sample_GetMode(pHandle) & ~TUINT32(FSOUND_LOOP_BITS);
    FSOUND_Sample_SetMode(pHandle, uiMode | ((pRef->uiFlags & CHANNEL_LOOP) ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF));
  }
  // Starts paused, so that volume, frequency, priority and position are in place before anything
  // is heard.
  pRef->iChannel = FSOUND_PlaySoundEx(FSOUND_FREE, pHandle, TNULL, TTRUE);
  if (pRef->iChannel == -1)
  {
    TASSERT_TEXT(TFALSE, "iChannelHandle != -1", "TASSERT");
    TASSERT_TEXT(TFALSE, "!\"Couldn't play sound sample\"", "TASSERT");
    ResetCue(rCue);
    return;
  }
  // FMOD takes volumes from 0 to 255, so 0.36 becomes 91 after truncation.
  FSOUND_SetVolume(pRef->iChannel, TINT32(pRef->fVolume * 255.0f));
  FSOUND_SetFrequency(pRef->iChannel, pRef->iFrequency);
  FSOUND_SetPriority(pRef->iChannel, rSound.m_uiPriority);
  if (pRef->uiFlags & CHANNEL_3D)
  {
    FSOUND_3D_SetMinMaxDistance(pRef->iChannel, rSound.m_fMinDistance, 10000.0f);
    const float afPosition[3] = {rCue.vPosition.x, rCue.vPosition.y, -rCue.vPosition.z};
    FSOUND_3D_SetAttributes(pRef->iChannel, afPosition, TNULL);
  }
  else
    FSOUND_SetPan(pRef->iChannel, 128);
  if (!(pRef->uiFlags & CHANNEL_PAUSED))
    FSOUND_SetPaused(pRef->iChannel, TFALSE);
  else
    QueueRemove(rCue);
  rSound.m_uiFlags |= ASound::FLAGS_STARTED;
  pRef->uiFlags |= CHANNEL_STARTED;
  CallCallbacks(rCue, 0);

  const TINT32 iTrack = a_pEvent->iTrack;
  // The callbacks have just run and may have ended the cue, hence the second look at pSound.
  if (iTrack < 0 || iTrack >= rCue.iNumLoops || !rCue.pSound) return;
  // Repeats still to come: 0 is none, -1 is endless. A count of 2 gives three plays in all, as it
  // drops to 1 and then 0 before the last one.
  TINT32& rLoops = rCue.aiLoopsLeft[iTrack];
  if (rLoops == 0) return;
  const TFLOAT fLength = rSample.pWaveBank ? rSample.pWaveBank->GetWaveLength(rSample.iWaveIndex) : 0.0f;
  // A wave of no length would be due again at once, every update, for ever:
  // an endless track of one plays once.
  if (rLoops == -1 && !(fLength > 0.0f))
  {
    rLoops = 0;
    return;
  }
  if (rLoops == -1)
  {
    // An endless track adds a channel record with every repeat. Those that have finished are
    // returned to the pool here, or they would pile up until it ran out.
    for (ChannelRef** pp = &rCue.pChannels; *pp;)
    {
      ChannelRef* pOld = *pp;
      if (!FSOUND_IsPlaying(pOld->iChannel))
      {
        *pp = pOld->pNext;
        m_ChannelRefPool.Free(pOld);
      }
      else
        pp = &pOld->pNext;
    }
  }
  else
    rLoops--;
  const TINT32 iFirst = rSound.GetFirstSampleOfTrack(iTrack);
  // The repeat is due one wave length from now, plus the start and variable delay of the sample
  // chosen for it. The length is that of the wave just started, even if a different sample is
  // picked next.
  CreatePlaySoundEvent(&rCue, iTrack, iFirst, iFirst + rSound.GetTrackSize(iTrack), a_pEvent->uiFlags, 0.0f, fLength);
}

// Plays nothing itself: it queues a stream record that ties the channel record to the cue. The
// channel stays at -1 and isn't marked as started.
void ASoundManager::EventHandler_PlayStream(SoundEvent* a_pEvent)
{
  Cue& rCue = *a_pEvent->pCue;
  ChannelRef* pRef = NewChannelRef(rCue, a_pEvent);
  if (!pRef) return;
  pRef->uiFlags &= ~TUINT32(CHANNEL_STARTED);
  if (!TVERIFY_TEXT(m_StreamRefPool.CanAllocate(), "TTRUE == m_StreamRefPool.CanAllocate()", "TASSERT")) return;
  StreamRef* pStream = m_StreamRefPool.Allocate();
  pStream->pChannelRef = pRef;
  pStream->pCue = &rCue;
  pRef->iChannel = -1;
  AppendStreamRef(pStream);
}

// Stops the channel, unloads its wave and frees its record. The record goes back to the pool last,
// after the stream records and the cue's list have let go of it.
void ASoundManager::EventHandler_StopAudio(SoundEvent* a_pEvent)
{
  Cue& rCue = *a_pEvent->pCue;
  ChannelRef* pRef = a_pEvent->pChannelRef;
  if (!rCue.pSound || !pRef) return;
  // FMOD doesn't pick a reserved channel for FSOUND_FREE, so the reservation is lifted for the
  // channel to be used again.
  if (FSOUND_GetReserved(pRef->iChannel)) FSOUND_SetReserved(pRef->iChannel, TFALSE);
  FSOUND_StopSound(pRef->iChannel);
  ASound::Sample* pSample = pRef->pSample;
  if (pSample && pSample->pWaveBank)
  {
    if (rCue.pSound->m_uiFlags & ASound::FLAGS_STREAMED)
      FSOUND_Stream_Stop(pSample->pWaveBank->GetWaveStream(pSample->iWaveIndex));
    pSample->pWaveBank->UnloadWave(pSample->iWaveIndex);
  }
  // A stream still waiting to open forgets the channel.
  for (StreamRef* p = m_pStreamRefs; p; p = p->pNext)
    if (p->pChannelRef == pRef) p->pCue = TNULL, p->pChannelRef = TNULL;
  for (ChannelRef** pp = &rCue.pChannels; *pp; pp = &(*pp)->pNext)
    if (*pp == pRef)
    {
      *pp = pRef->pNext;
      // Leaving at once matters: if the removed record was the last, the loop's step would follow
      // a null pointer.
      break;
    }
  m_ChannelRefPool.Free(pRef);
}

void ASoundManager::EventHandler_UpdateChannelVolume(SoundEvent* a_pEvent)
{
  Cue& rCue = *a_pEvent->pCue;
  if (!rCue.pSound || !a_pEvent->pChannelRef) return;
  ApplyChannelVolume(rCue, *a_pEvent->pChannelRef, a_pEvent->oParameters.afValues[0]);
}

void ASoundManager::EventHandler_UpdateChannelFrequency(SoundEvent* a_pEvent)
{
  Cue& rCue = *a_pEvent->pCue;
  ChannelRef* pRef = a_pEvent->pChannelRef;
  if (!rCue.pSound || !pRef || !pRef->pSample) return;
  // Computed from the sample's own frequency, not the channel's current one, so repeated updates
  // don't compound.
  pRef->iFrequency = ASound::ToFrequency(TFLOAT(pRef->pSample->iFrequency) * rCue.fFrequency * a_pEvent->oParameters.afValues[0]);
  FSOUND_SetFrequency(pRef->iChannel, pRef->iFrequency);
}

void ASoundManager::EventHandler_UpdatePosition(SoundEvent* a_pEvent)
{
  if (!a_pEvent->pCue->pSound || !a_pEvent->pChannelRef) return;
  // The values go to FMOD as they are, while EventHandler_PlaySound negates z itself when it
  // passes the cue's position.
  FSOUND_3D_SetAttributes(a_pEvent->pChannelRef->iChannel, a_pEvent->oParameters.afValues, TNULL);
}

// Fades

void ASoundManager::FadeCue(TINT32 a_iCueIndex, TFLOAT a_fDuration, TFLOAT a_fTarget, TFLOAT)
{
  if (a_iCueIndex == -1) return;
  // Keeps a cue to a single active fade; the new one starts from the volume reached so far. The
  // removed fade returns to the free list and can be taken again just below.
  RemoveCueFades(a_iCueIndex);
  if (!m_pFreeFades)
  {
    // With no fade free, the volume jumps to the target at once.
    SetCueVolume(a_iCueIndex, a_fTarget, 0.0f);
    return;
  }
  Fade* pFade = m_pFreeFades;
  m_pFreeFades = pFade->pNext;
  *pFade = Fade{TNULL, a_iCueIndex, 0.0f, 0.0f, a_fDuration, GetCueVolume(a_iCueIndex), a_fTarget, TFALSE};
  Fade** ppEnd = &m_pActiveFades;
  while (*ppEnd) ppEnd = &(*ppEnd)->pNext;
  *ppEnd = pFade;
}

void ASoundManager::FadeOutCue(TINT32 a_iCueIndex, TFLOAT a_fDuration, TBOOL a_bStopAtEnd, TFLOAT)
{
  if (a_iCueIndex == -1) return;
  if (!m_pFreeFades)
  {
    RemoveCueFades(a_iCueIndex);
    TINT32 iCue = a_iCueIndex;
    if (a_bStopAtEnd)
      StopCueAsync(iCue, 0.0f);
    else
      SetCueVolume(a_iCueIndex, 0.0f, 0.0f);
    return;
  }
  FadeCue(a_iCueIndex, a_fDuration, 0.0f, 0.0f);
  // FadeCue clears bStopAtEnd, so it can only be set afterwards.
  for (Fade* p = m_pActiveFades; p; p = p->pNext)
    if (p->iCueIndex == a_iCueIndex) p->bStopAtEnd = a_bStopAtEnd;
}

void ASoundManager::RemoveCueFades(TINT32 a_iCueIndex)
{
  for (Fade** pp = &m_pActiveFades; *pp;)
  {
    Fade* pFade = *pp;
    if (pFade->iCueIndex != a_iCueIndex)
    {
      pp = &pFade->pNext;
      continue;
    }
    *pp = pFade->pNext;
    pFade->pNext = m_pFreeFades;
    m_pFreeFades = pFade;
  }
}

// Advances each active fade and moves finished ones to the free list. A fade whose cue is no
// longer valid or used is dropped without touching the cue.
void ASoundManager::UpdateFades(TFLOAT a_fDeltaTime)
{
  for (Fade** pp = &m_pActiveFades; *pp;)
  {
    Fade* pFade = *pp;
    const Cue* pCue = ValidCue(pFade->iCueIndex);
    // Time stands still for the fade of a paused cue, so it resumes where it left off.
    if (pCue && pCue->pSound && pCue->IsPaused())
    {
      pp = &pFade->pNext;
      continue;
    }
    pFade->fElapsed += a_fDeltaTime;
    pFade->fSinceStep += a_fDeltaTime;
    TBOOL bFinished = !pCue || !pCue->bUsed;
    // A duration of zero fails this test and finishes at once, which also keeps it away from the
    // division below.
    if (!bFinished && pFade->fElapsed < pFade->fDuration)
    {
      // The volume is set at most every 0.1 of elapsed time, not on every update.
      if (pFade->fSinceStep >= 0.1f)
      {
        pFade->fSinceStep = 0.0f;
        // Linear from start to target: from 1.0 to 0.0 over 2.0, an elapsed time of 0.5 gives 1.0
        // - 0.5 * 0.5 = 0.75.
        const TFLOAT fVolume = pFade->fStartVolume + (pFade->fTargetVolume - pFade->fStartVolume) / pFade->fDuration * pFade->fElapsed;
        SetCueVolume(pFade->iCueIndex, fVolume, 0.0f);
      }
    }
    else if (!bFinished)
    {
      if (pFade->bStopAtEnd)
      {
        Cue* pStopped = ValidCue(pFade->iCueIndex);
        // Pending play events go first, so that no repeat of a track starts after the stop;
        // pending volume changes are dropped as well.
        CancelCueEvents(pStopped, SOUNDEVENT_PLAYSOUND);
        CancelCueEvents(pStopped, SOUNDEVENT_UPDATECHANNELVOLUME);
        TINT32 iCue = pFade->iCueIndex;
        StopCueAsync(iCue, 0.0f);
      }
      bFinished = TTRUE;
    }
    if (!bFinished)
    {
      pp = &pFade->pNext;
      continue;
    }
    *pp = pFade->pNext;
    *pFade = Fade{m_pFreeFades, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, TFALSE};
    m_pFreeFades = pFade;
  }
}

// Stops everything directly, without queueing stop events. Each active cue's channels are stopped
// before ResetCue, while its list can still be walked.
void ASoundManager::StopAllCues()
{
  for (Cue& rCue : m_aCues)
  {
    if (!rCue.IsActive()) continue;
    for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
    {
      // -1 marks a record that never got an FMOD channel, such as a stream still waiting.
      if (pRef->iChannel == -1) continue;
      if (FSOUND_GetReserved(pRef->iChannel)) FSOUND_SetReserved(pRef->iChannel, TFALSE);
      FSOUND_StopSound(pRef->iChannel);
    }
    ResetCue(rCue);
  }
  for (StreamRef* p = m_pStreamRefs; p; p = p->pNext)
    if (p->pChannelRef && p->pChannelRef->pSample && p->pChannelRef->pSample->pWaveBank)
      FSOUND_Stream_Stop(p->pChannelRef->pSample->pWaveBank->GetWaveStream(p->pChannelRef->pSample->iWaveIndex));
  // Catches channels that no active cue's list refers to.
  FSOUND_StopSound(FSOUND_ALL);
}
