/*
 * Maps a sound's tracks onto its samples, draws one sample of a range at random, and builds and
 * frees a bank's arrays. The samples of all tracks lie one after another in m_aSamples while
 * m_aTracks holds only their counts, so a track's range is found by adding up the counts before
 * it. The draws take that range as [first, last).
 */
#include "Sound/ASound.h"

#include "AMemory.h"
#include "ARandom.h"
#include "Sound/AWaveBank.h"

using namespace Vorlen;

namespace {

// The game's random source, or a fallback while it does not exist.
TRandom& SoundRandom()
{
  static TRandom s_oFallback;
  return ARandom::GetSingleton() ? ARandom::GetSingleton()->m_oRandom : s_oFallback;
}

}  // namespace

TINT32 ASound::GetTrackSize(TINT32 a_iTrack) const
{
  return (a_iTrack >= 0 && a_iTrack < GetNumTracks()) ? m_aTracks[size_t(a_iTrack)] : 0;
}

TINT32 ASound::GetFirstSampleOfTrack(TINT32 a_iTrack) const
{
  TINT32 iFirst = 0;
  for (TINT32 i = 0; i < a_iTrack && i < GetNumTracks(); i++) iFirst += m_aTracks[size_t(i)];
  return iFirst;
}

TBOOL ASound::IsTrackLooping(TINT32 a_iTrack) const
{
  return a_iTrack >= 0 && size_t(a_iTrack) < m_aTrackLoop.size() && m_aTrackLoop[size_t(a_iTrack)];
}

TINT32 ASound::GetLoopStart(TINT32 a_iTrack) const
{
  return (a_iTrack >= 0 && size_t(a_iTrack) < m_aLoopStarts.size()) ? m_aLoopStarts[size_t(a_iTrack)] : 0;
}

TINT32 ASound::GetRandomSample(TINT32 a_iFirst, TINT32 a_iLast) const
{
  if (a_iLast <= a_iFirst) return a_iFirst;
  return a_iFirst + SoundRandom().GetInt(TUINT32(a_iLast - a_iFirst));
}

TINT32 ASound::GetRandomSampleWeighted(TINT32 a_iTrack, TINT32 a_iFirst, TINT32 a_iLast) const
{
  TASSERT_TEXT(a_iTrack != -1, "a_iTrackIndex != -1", "TASSERT");
  if (!TVERIFY_TEXT(a_iLast - a_iFirst > 0, "a_iWaveIndexMax - a_iWaveIndexMin > 0", "TASSERT")) return a_iFirst;
  TINT32 iTotalWeight = 0;
  for (TINT32 i = a_iFirst; i < a_iLast; i++) iTotalWeight += std::max(m_aSamples[size_t(i)].iWeight, 0);
  // All weights 0: the first sample.
  if (iTotalWeight <= 0) return a_iFirst;
  // Each sample owns a stretch of the total as wide as its weight. With weights 50, 0 and 30 the
  // total is 80; a draw of 60 falls to 10, stays at 10, then drops to -20, so the third sample is
  // taken. A weight of 0 can never turn the draw negative.
  TINT32 iDraw = SoundRandom().GetInt(TUINT32(iTotalWeight));
  for (TINT32 i = a_iFirst; i < a_iLast; i++)
  {
    iDraw -= std::max(m_aSamples[size_t(i)].iWeight, 0);
    if (iDraw < 0) return i;
  }
  return a_iLast - 1;
}

ASoundBank::ASoundBank(TINT32 a_iNumSounds, TBOOL a_bStreamedVO) : m_iNumSounds(a_iNumSounds), m_pSounds(TNULL), m_pStreamedVOs(TNULL)
{
  if (a_iNumSounds <= 0) return;
  if (a_bStreamedVO)
    m_pStreamedVOs = new StreamedVO[size_t(a_iNumSounds)];
  else
    m_pSounds = new ASound[size_t(a_iNumSounds)];
}

ASoundBank::~ASoundBank()
{
  delete[] m_pSounds;
  delete[] m_pStreamedVOs;
}

void ASoundBank::UpdateSampleFrequencies()
{
  // A streamed VO bank has no m_pSounds, so the loop ends before its first step.
  for (TINT32 i = 0; m_pSounds && i < m_iNumSounds; i++)
    for (ASound::Sample& rSample : m_pSounds[i].m_aSamples)
      if (rSample.pWaveBank && rSample.iWaveIndex >= 0 && rSample.iWaveIndex < rSample.pWaveBank->GetNumWaves())
        rSample.iFrequency = ASound::ToFrequency(TFLOAT(rSample.pWaveBank->GetWaveFrequency(rSample.iWaveIndex)) * rSample.fPitch);
}

TINT32 ASound::ToFrequency(TFLOAT a_fHz)
{
  // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
  if (!(a_fHz > 0.0f)) return 0;
  if (a_fHz >= 2147483520.0f) return 2147483647;  // the largest float below 2^31
  return TINT32(a_fHz);
}
