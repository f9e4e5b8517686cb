// The music streams: one streamed sound file at a time whose interleaved
// channels (sub-channels) are separate layers, each with its own category,
// pan and maximum volume, faded independently. The streams are described
// in "data/sound/multiplexstreams.kvz" (the "MultiplexStream" blocks of
// "Main"). A plain singleton; the game-system manager updates it.
#pragma once

#include "File/TKVZ.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TSystemManager.h"

class PBProperties;
struct FSOUND_STREAM;

class AMultiplexStreamPlayer : public Vorlen::TSingleton<AMultiplexStreamPlayer>
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_STREAMS = 17;
  static const char* const STREAMS_FILE;

  enum State : Vorlen::TINT32
  {
    STATE_OPENING = 1,
    STATE_PLAYING = 3,
    STATE_STOPPING = 4,
    STATE_CLOSING = 5,
    STATE_READY = 6,
    STATE_CLOSED = 7,
  };

  // One stream's description.
  struct MultiplexStream
  {
    MultiplexStream() = default;
    ~MultiplexStream();
    MultiplexStream(const MultiplexStream&) = delete;
    MultiplexStream& operator=(const MultiplexStream&) = delete;

    Vorlen::TPString8 m_strName;
    Vorlen::TPString8 m_strSoundFile;
    Vorlen::TPString8* m_pCategories = TNULL;
    Vorlen::TFLOAT* m_pMaxVolumes = TNULL;
    Vorlen::TFLOAT* m_pVolumes = TNULL;
    Vorlen::TINT32* m_pPans = TNULL;
    Vorlen::TINT32 m_iNumSubChannels = 0;
    Vorlen::TBOOL m_bLoop = TFALSE;
    Vorlen::TFLOAT m_fStreamVolume = 1.0f;
    Vorlen::TINT32 m_iBufferSize = 0;
  };

  AMultiplexStreamPlayer();
  ~AMultiplexStreamPlayer();
  AMultiplexStreamPlayer(const AMultiplexStreamPlayer&) = delete;
  AMultiplexStreamPlayer& operator=(const AMultiplexStreamPlayer&) = delete;

  // Opens the stream of that name (any case); another open stream closes
  // first, the same one stays.
  void SelectStream(const char* a_szName);
  // Starts the open stream (state 6) at the volume; paused while the pause
  // count is above 0.
  Vorlen::TBOOL Play(Vorlen::TFLOAT a_fVolume);
  // Stops playing; the stream stays open and can be played again.
  void StopPlayback();
  // Stops and closes the stream; without waiting Update closes it later.
  void Stop(Vorlen::TBOOL a_bWait);
  // Moves the states that wait for the sound layer on.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // One layer's volume (0 to 1), or the whole stream's with -1; with
  // a_bStore the volume is kept for GetChannelVolume.
  Vorlen::TINT32 SetChannelVolume(Vorlen::TFLOAT a_fVolume, Vorlen::TINT32 a_iSubChannel, Vorlen::TBOOL a_bStore);
  Vorlen::TFLOAT GetChannelVolume(Vorlen::TINT32 a_iSubChannel) const;
  // A pause shared by every caller: each pause adds one, each resume takes
  // one; the stream plays while it is 0.
  void SetPaused(Vorlen::TBOOL a_bPaused);
  static Vorlen::TBOOL IsPaused() { return ms_iPauseCount > 0; }
  static void ResetPauseCount() { ms_iPauseCount = 0; }

  Vorlen::TINT32 GetState() const { return m_iState; }
  Vorlen::TINT32 GetNumSubChannels() const { return m_iNumSubChannels; }
  Vorlen::TINT32 GetChannel() const { return m_iChannel; }
  Vorlen::TINT32 GetNumEntries() const { return m_iNumEntries; }
  Vorlen::TINT32 GetCurrentEntry() const { return m_iCurrentEntry; }
  const MultiplexStream* GetEntry(Vorlen::TINT32 a_iIndex) const;

  static Vorlen::TBOOL OnPauseChanged(AMultiplexStreamPlayer* a_pPlayer, Vorlen::TSystemManager* a_pSystem, Vorlen::TBOOL* a_pPaused);

private:
  void LoadStreams();
  void LoadStreamEntry(MultiplexStream& a_rEntry, const PBProperties& a_rBlock);
  void UnreserveChannels();
  const MultiplexStream* GetCurrent() const;
  MultiplexStream* GetCurrent();

  FSOUND_STREAM* m_pStream;
  Vorlen::TINT32 m_iState;
  Vorlen::TINT32 m_iChannel;
  Vorlen::TINT32 m_iNumSubChannels;
  Vorlen::TKVZ m_oFile;
  Vorlen::TINT32 m_iNumEntries;
  Vorlen::TINT32 m_iCurrentEntry;
  MultiplexStream m_aEntries[MAX_NUM_STREAMS];
  Vorlen::TListener<AMultiplexStreamPlayer, Vorlen::TSystemManager, Vorlen::TBOOL> m_oPauseListener;

  static Vorlen::TINT32 ms_iPauseCount;
};
