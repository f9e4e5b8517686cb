// A sound of a sound bank: its id, category, flags, priority, minimum 3D
// distance and samples (each a wave of a wave bank with its volume, pitch,
// timing and weight), grouped into tracks in order; and the bank itself.
#pragma once

#include <vector>

#include "Vorlen/TString8.h"

class AWaveBank;

class ASound
{
public:
  enum FLAGS : Vorlen::TUINT32
  {
    FLAGS_LOOP = 0x02,
    FLAGS_3D = 0x04,
    FLAGS_ONE_SAMPLE = 0x08,
    FLAGS_STREAMED = 0x10,
    FLAGS_STARTED = 0x20,
    FLAGS_OPENING = 0x40,
    FLAGS_WEIGHTED = 0x80000000u,
  };
  static constexpr Vorlen::TINT32 MAX_LOOPSTARTS = 15;

  struct Sample
  {
    AWaveBank* pWaveBank = TNULL;
    Vorlen::TINT32 iWaveIndex = -1;
    Vorlen::TFLOAT fVolume = 1.0f;
    Vorlen::TFLOAT fVolumeRandMin = 0.0f;
    Vorlen::TFLOAT fVolumeRandMax = 0.0f;
    Vorlen::TFLOAT fPitch = 1.0f;
    Vorlen::TFLOAT fPitchRandMin = 0.0f;
    Vorlen::TFLOAT fPitchRandMax = 0.0f;
    Vorlen::TINT32 iFrequency = 44100;
    Vorlen::TFLOAT fStart = 0.0f;
    Vorlen::TFLOAT fVariableDelay = 0.0f;
    Vorlen::TINT32 iWeight = 50;
  };

  // Pitch factors a bank may give; a value outside is clamped when the bank
  // loads, so that a frequency stays a frequency.
  static constexpr Vorlen::TFLOAT MAX_PITCH = 100.0f;
  // A frequency in Hz, truncated, saturated to [0, INT32_MAX] (0 for NaN).
  static Vorlen::TINT32 ToFrequency(Vorlen::TFLOAT a_fHz);

  Vorlen::TINT32 GetNumTracks() const { return Vorlen::TINT32(m_aTracks.size()); }
  Vorlen::TINT32 GetTrackSize(Vorlen::TINT32 a_iTrack) const;
  // The sum of the sample counts of the tracks before it.
  Vorlen::TINT32 GetFirstSampleOfTrack(Vorlen::TINT32 a_iTrack) const;
  Vorlen::TBOOL IsTrackLooping(Vorlen::TINT32 a_iTrack) const;
  // The track's loop count; 0 for a track without one.
  Vorlen::TINT32 GetLoopStart(Vorlen::TINT32 a_iTrack) const;
  // An index of [first, last), uniform or by the samples' weights.
  Vorlen::TINT32 GetRandomSample(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) const;
  Vorlen::TINT32 GetRandomSampleWeighted(Vorlen::TINT32 a_iTrack, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) const;

  Vorlen::TUINT32 m_uiFlags = 0;
  Vorlen::TINT32 m_iId = 0;
  Vorlen::TINT32 m_iCategory = 0;
  Vorlen::TUINT8 m_uiPriority = 255;
  Vorlen::TFLOAT m_fMinDistance = 1.0f;
  std::vector<Sample> m_aSamples;
  std::vector<Vorlen::TINT32> m_aTracks;
  std::vector<bool> m_aTrackLoop;
  std::vector<Vorlen::TINT32> m_aLoopStarts;
};

class ASoundBank
{
public:
  struct StreamedVO
  {
    Vorlen::TINT32 iId = 0;
    Vorlen::TUINT32 uiFlags = 0;
    AWaveBank* pWaveBank = TNULL;
    Vorlen::TINT32 iWaveIndex = -1;
  };

  ASoundBank(Vorlen::TINT32 a_iNumSounds, Vorlen::TBOOL a_bStreamedVO);
  ~ASoundBank();
  ASoundBank(const ASoundBank&) = delete;
  ASoundBank& operator=(const ASoundBank&) = delete;

  // Every sample's frequency: its wave's frequency times its pitch.
  void UpdateSampleFrequencies();

  Vorlen::TINT32 m_iNumSounds;
  Vorlen::TString8 m_strName;
  ASound* m_pSounds;
  StreamedVO* m_pStreamedVOs;
};
