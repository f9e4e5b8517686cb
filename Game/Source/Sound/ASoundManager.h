// The sound manager: a child of the root task and the game's one owner of
// the sound layer (FMOD). A sound, defined by a loaded sound bank, plays as
// a cue in one of 128 cue slots; the cue index (0 to 127, -1 for none) is
// the handle with which callers move, pause, fade, re-pitch and stop it.
// Inside, a cue is a list of timed sound events on the manager's own clock.
// Wave banks (AWaveBank.h) and sound banks (ASound.h) are loaded through it.
#pragma once

#include "Vorlen/TSingleton.h"

#include <cstring>

#include "AMemory.h"
#include "FSM/AFunctionTable.h"
#include "Math/TVector4.h"
#include "Sound/ASound.h"
#include "Sound/ASoundManagerService.h"
#include "Sound/AWaveBank.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;
class AUnit;
struct FSOUND_STREAM;

#define ASOUNDMANAGER_MAX_NUM_CUE 128

// The parts refer to one another by raw pointer. Cues, voice slots and categories sit in fixed
// arrays, while events, channel references, stream references and callback records come from fixed
// pools. Cues and voice slots also point into the records of the loaded sound banks, so a bank may
// be destroyed once no cue or slot refers to it; UnloadSoundBank and DiscardSoundBank see to that
// order.
class ASoundManager : public Vorlen::TTask, public Vorlen::TSingleton<ASoundManager>
{
  TDECLARE_CLASS(ASoundManager, Vorlen::TTask)

public:
  // LoadWaveBanksInfo refuses a new name once this many are known, which keeps the indices 0 to 15
  // inside m_aCategories.
  static constexpr Vorlen::TINT32 MAX_NUM_CATEGORIES = 16;
  static constexpr Vorlen::TINT32 MAX_NUM_FADES = 32;
  static constexpr Vorlen::TINT32 MAX_NUM_STREAMED_VO = 8;
  // The pools do not grow. When one is used up, Pool::Allocate returns null, so code that takes an
  // object from a pool has to cope with getting none.
  static constexpr Vorlen::TINT32 EVENT_POOL_SIZE = 256;
  static constexpr Vorlen::TINT32 CHANNELREF_POOL_SIZE = 256;
  static constexpr Vorlen::TINT32 STREAMREF_POOL_SIZE = 64;
  static constexpr Vorlen::TINT32 CALLBACK_POOL_SIZE = 256;
  // LoadSoundBankImpl puts this straight in front of "soundbank_" without adding a separator, so
  // the string has to end with one.
  static const char* const SOUNDS_BASE_DIRECTORY;

  // The values have gaps: 5, 7 and 8 have no name. SOUNDEVENT_NUMOF is therefore an upper bound
  // for the values, fit for sizing a table, and not the number of named kinds, which is six.
  enum SOUNDEVENT : Vorlen::TINT32
  {
    SOUNDEVENT_PLAYSOUND = 0,
    SOUNDEVENT_PLAYSTREAM = 1,
    SOUNDEVENT_STOPAUDIO = 2,
    SOUNDEVENT_UPDATECHANNELVOLUME = 3,
    SOUNDEVENT_UPDATECHANNELFREQUENCY = 4,
    SOUNDEVENT_UPDATEPOSITION = 6,
    SOUNDEVENT_NUMOF = 9,
  };

  // Event and channel flags.
  enum : Vorlen::TUINT32
  {
    // Each flag is a separate bit, so they can be combined in one uiFlags field; 0x08 has no name
    // here.
    CHANNEL_PAUSED = 0x01,
    CHANNEL_LOOP = 0x02,
    CHANNEL_3D = 0x04,
    CHANNEL_STREAMED = 0x10,
    CHANNEL_STARTED = 0x20,
  };

  struct Cue;
  // Has no default values because it comes from a pool, which hands it out zeroed. Zero is not a
  // neutral state for fields such as fVolume or iChannel, so whoever allocates one must fill them
  // in.
  struct ChannelRef
  {
    ChannelRef* pNext;
    Vorlen::TINT32 iChannel;
    ASound::Sample* pSample;
    ASoundBank::StreamedVO* pVOWave;
    Vorlen::TUINT32 uiFlags;
    Vorlen::TFLOAT fVolume;
    Vorlen::TINT32 iFrequency;
  };
  // A cue callback record.
  typedef void (*t_CueCallback)(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iCueIndex, void* a_pUserData);
  // Holds a callback and its user data, and has nothing to do with a channel. The records are
  // chained through pNext from a head in Cue::apCallbacks, so one list can hold several callbacks.
  struct ChannelRefLegacy
  {
    ChannelRefLegacy* pNext;
    t_CueCallback pfnCallback;
    void* pUserData;
  };
  struct EventParameters
  {
    Vorlen::TFLOAT afValues[3];
  };
  // Comes zeroed from its pool, and a zero eKind equals SOUNDEVENT_PLAYSOUND. An event whose kind
  // was not set would thus pass for a request to play a sound.
  struct SoundEvent
  {
    SoundEvent* pNext;
    SOUNDEVENT eKind;
    Vorlen::TFLOAT fDueTime;
    Vorlen::TUINT32 uiFlags;
    Cue* pCue;
    ASound::Sample* pSample;
    ChannelRef* pChannelRef;
    EventParameters oParameters;
    Vorlen::TINT32 iTrack;
  };
  // The default values describe an idle slot: no sound, no channels, no events, and -1 for the
  // category and both times. A cue can stand in a category list and in the queue at the same time,
  // which is why it carries two separate pairs of links.
  struct Cue
  {
    Cue* pCategoryPrev = TNULL;
    Cue* pCategoryNext = TNULL;
    Vorlen::TINT32 iCategory = -1;
    Vorlen::TBOOL bUsed = TFALSE;
    // Negative while the cue has not started. IsActive asks for a value above zero, so a start
    // time of exactly 0.0 would also read as not started.
    Vorlen::TFLOAT fStartTime = -1.0f;
    // Points into the m_pSounds array of a loaded bank, which the cue does not own.
    // UnloadSoundBank finds the cues to stop by comparing this pointer with the bank's sounds.
    ASound* pSound = TNULL;
    // The time at which the pause began, or -1 when not paused. As with the start time, 0.0 does
    // not count as a pause.
    Vorlen::TFLOAT fPauseTime = -1.0f;
    Vorlen::TVector4 vPosition = Vorlen::TVector4::VEC_ZERO;
    Vorlen::TFLOAT fVolume = 1.0f;
    Vorlen::TFLOAT fFrequency = 1.0f;
    ChannelRef* pChannels = TNULL;
    Cue* pQueuePrev = TNULL;
    Cue* pQueueNext = TNULL;
    Vorlen::TBOOL bQueued = TFALSE;
    SoundEvent* pEvents = TNULL;
    // Heads of two separate callback lists, so an index into this array must be 0 or 1.
    ChannelRefLegacy* apCallbacks[2] = {TNULL, TNULL};
    // Has one counter for each possible loop start. SoundBankReadSound cuts m_aLoopStarts at the
    // same ASound::MAX_LOOPSTARTS, so the two limits must stay equal.
    Vorlen::TINT32 aiLoopsLeft[ASound::MAX_LOOPSTARTS] = {};
    Vorlen::TINT32 iNumLoops = 0;

    Vorlen::TBOOL IsActive() const { return fStartTime > 0.0f; }
    // Looks at the pause time alone, so a cue can be active and paused at once; test both to learn
    // whether it is really running.
    Vorlen::TBOOL IsPaused() const { return fPauseTime > 0.0f; }
  };
  // Heads the list of its cues, which are chained through their pCategoryPrev and pCategoryNext
  // links.
  struct Category
  {
    Vorlen::TBOOL bPause = TTRUE;
    Vorlen::TFLOAT fVolume = 1.0f;
    Cue* pCues = TNULL;
  };
  struct CameraData
  {
    Vorlen::TVector4 vPosition = Vorlen::TVector4::VEC_ZERO;
    Vorlen::TVector4 vVelocity = Vorlen::TVector4::VEC_ZERO;
    Vorlen::TVector4 vForward = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    // The default up vector points along negative y. Code that hands these vectors to an interface
    // with y upwards has to allow for that.
    Vorlen::TVector4 vUp = Vorlen::TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  };
  struct MemoryStats
  {
    Vorlen::TUINT32 uiCurrentAlloced;
    Vorlen::TUINT32 uiMaxAlloced;
    Vorlen::TUINT32 uiReserved;
  };
  // Names its cue by index and not by pointer, so it acts on whatever sound holds that slot at the
  // moment. A fade left behind when the slot is given to a new sound would therefore change the
  // new one.
  struct Fade
  {
    Fade* pNext;
    Vorlen::TINT32 iCueIndex;
    Vorlen::TFLOAT fElapsed;
    Vorlen::TFLOAT fSinceStep;
    Vorlen::TFLOAT fDuration;
    Vorlen::TFLOAT fStartVolume;
    Vorlen::TFLOAT fTargetVolume;
    Vorlen::TBOOL bStopAtEnd;
  };
  struct StreamedVOSlot;
  struct StreamRef
  {
    StreamRef* pNext;
    ChannelRef* pChannelRef;
    Cue* pCue;
    StreamedVOSlot* pVOSlot;
  };
  // Follows the conventions of Cue: -1 for a time that is not set and 1.0 for full volume.
  struct StreamedVOSlot
  {
    StreamedVOSlot* pNext = TNULL;
    Vorlen::TFLOAT fStartTime = -1.0f;
    // Points into the m_pStreamedVOs array of a loaded bank. DiscardSoundBank compares this
    // address with the bank's range of records and frees the slot before the records go.
    ASoundBank::StreamedVO* pEntry = TNULL;
    Vorlen::TFLOAT fPauseTime = -1.0f;
    Vorlen::TFLOAT fVolume = 1.0f;
    ChannelRef* pChannelRef = TNULL;
    Vorlen::TBOOL bQueued = TFALSE;
    Vorlen::TBOOL bUsed = TFALSE;
  };

  // The script functions: "Play", "Play3DFromUnit", "Stop", "SetVolume",
  // "SetPaused", called on the sound manager.
  static AFunctionTable ms_oFunctionTable;

  ASoundManager();
  ~ASoundManager() override;
  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnCreate() override;
  // Besides the regular task update, UnloadSoundBank calls this directly to carry out stops it has
  // just requested. It must therefore stand an extra call within a frame and a delta time of 0,
  // which is passed when there is no scheduler.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  // Starts the layer (silent with "-mute" or "-background"); true when the
  // last FSOUND_Init succeeded.
  Vorlen::TBOOL Initialise();

  // Cues.
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iSoundId) { return PlayCueEx(a_iSoundId, 1.0f, TFALSE, 0.0f, -1); }
  // PlayCue passes -1 as the track, so -1 has to remain a legal value that names no particular
  // track.
  Vorlen::TINT32 PlayCueEx(Vorlen::TINT32 a_iSoundId, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bStartPaused, Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iTrack);
  Vorlen::TINT32 PlayCueAtPosition(Vorlen::TINT32 a_iSoundId, const Vorlen::TVector4& a_rPosition);
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iSoundId, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bStartPaused,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iTrack);
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iSoundId, AUnit* a_pUnit);
  void SetCuePositionToUnit(Vorlen::TINT32 a_iCueIndex, AUnit* a_pUnit);
  void SetCuePosition(Vorlen::TINT32 a_iCueIndex, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fDelay = 0.0f);
  // Takes the caller's handle by reference and passes it on, so the variable itself may be
  // changed. Code that still needs the index afterwards should pass a copy, as UnloadSoundBank
  // does.
  void StopCue(Vorlen::TINT32& a_riCueIndex) { StopCueAsync(a_riCueIndex, 0.0f); }
  // The channels need not have ended when this returns, even with a delay of 0. UnloadSoundBank
  // runs an update after it and then stops by hand whatever is left.
  void StopCueAsync(Vorlen::TINT32& a_riCueIndex, Vorlen::TFLOAT a_fDelay);
  void PauseCue(Vorlen::TINT32 a_iCueIndex, Vorlen::TBOOL a_bPause);
  void PauseAllCues(Vorlen::TBOOL a_bPause);
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TBOOL IsCuePlaying(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TBOOL IsCueFading(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TINT32 FindPlayingCue(Vorlen::TINT32 a_iSoundId) const;
  Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iCueIndex) const;
  const Vorlen::TVector4* GetCuePosition(Vorlen::TINT32 a_iCueIndex) const;
  void SetCueVolume(Vorlen::TINT32 a_iCueIndex, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT a_fDelay);
  void SetCueVolume(Vorlen::TINT32 a_iCueIndex, Vorlen::TFLOAT a_fVolume) { SetCueVolume(a_iCueIndex, a_fVolume, 0.0f); }
  void SetAllCuesVolume(Vorlen::TFLOAT a_fVolume);
  void RestoreAllCuesVolume();
  void SetCueFrequency(Vorlen::TINT32 a_iCueIndex, Vorlen::TFLOAT a_fMultiplier, Vorlen::TFLOAT a_fDelay = 0.0f);
  void FadeCue(Vorlen::TINT32 a_iCueIndex, Vorlen::TFLOAT a_fDuration, Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fUnused = 0.0f);
  void FadeOutCue(Vorlen::TINT32 a_iCueIndex, Vorlen::TFLOAT a_fDuration, Vorlen::TBOOL a_bStopAtEnd, Vorlen::TFLOAT a_fUnused = 0.0f);
  void SetGlobalVolume(Vorlen::TFLOAT a_fFactor);
  void SetCategoryVolume(const char* a_szName, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT a_fDelay);
  void SetCategoryVolume(Vorlen::TINT32 a_iCategory, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT a_fDelay);
  Vorlen::TFLOAT GetCategoryVolume(const char* a_szName) const;
  // Gives -1 for an unknown name; LoadWaveBanksInfo relies on this to tell new categories from
  // known ones.
  Vorlen::TINT32 GetCategoryIndex(const char* a_szName) const;
  void AddCueCallback(Vorlen::TINT32 a_iCueIndex, Vorlen::TINT32 a_iKind, t_CueCallback a_pfnCallback, void* a_pUserData);
  void RemoveCueCallback(Vorlen::TINT32 a_iCueIndex, Vorlen::TINT32 a_iKind, t_CueCallback a_pfnCallback);
  Vorlen::TINT32 GetAvailableCueIndex();
  // The cue index given out last (-1 before the first).
  Vorlen::TINT32 GetLastCueIndex() const { return m_iLastCueIndex; }
  static Vorlen::TUINT32 GetCueIndex(const Cue* a_pCue);
  const CameraData& GetCameraData() const { return m_CameraData; }
  void GetMemoryStats(MemoryStats* a_pStats) const;
  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  Vorlen::TINT32 GetDefaultFrequency() const { return m_iDefaultFrequency; }
  // The cue slot (null outside 0 to 127).
  const Cue* GetCue(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TINT32 GetNumUsedCues() const;

  // Streams and streamed voice-over.
  Vorlen::TBOOL IsCueStreamReady(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TBOOL IsStreamCueActive(Vorlen::TINT32 a_iCueIndex) const;
  Vorlen::TINT32 GetStreamCueTime(Vorlen::TINT32 a_iCueIndex) const;
  void SetStreamCueTime(Vorlen::TINT32 a_iCueIndex, Vorlen::TINT32 a_iMilliseconds);
  Vorlen::TINT32 PlayStreamedVO(Vorlen::TINT32 a_iVOId);
  Vorlen::TBOOL IsStreamedVOQueued(Vorlen::TINT32 a_iSlot) const;
  void SetStreamedVOPosition(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition);
  Vorlen::TINT32 GetNumUsedVOSlots() const;

  // Wave banks.
  Vorlen::TBOOL LoadWaveBanksInfo(const char* a_szName);
  static AWaveBank* FindWaveBank(const char* a_szName);
  // True when the bank is known and its Load reports 0. An unknown name gives false, just like a
  // failed load.
  Vorlen::TBOOL LoadWaveBankSamples(const char* a_szName, Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iBufferSize);
  void UnloadWaveBankSamples(const char* a_szName);
  static void DestroyWaveBanks();

  // Sound banks.
  Vorlen::TBOOL LoadSoundBank(const char* a_szName, Vorlen::TBOOL a_bStreamedVO, Vorlen::TBOOL a_bLoadSamples);
  ASoundBank* FindSoundBank(const char* a_szName) const;
  void LoadSoundBankSamples(const char* a_szName);
  // The flag matters little in practice: a bank that holds voice records is unloaded as a
  // voice-over bank even when false is passed.
  void UnloadSoundBank(const char* a_szName, Vorlen::TBOOL a_bStreamedVO);
  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pList);
  void UnloadSoundBanksFromProperty(const PBPropertyValue* a_pList);
  ASound* FindSound(Vorlen::TINT32 a_iSoundId) const;
  Vorlen::TINT32 GetNumSoundBanks() const { return m_SoundBanks.Size(); }
  // The manager as the world's sound service.
  ASoundService* GetService() { return &m_oService; }

  typedef Vorlen::T2Map<Vorlen::TString8, AWaveBank*> t_WaveBanks;
  // Static, so the wave banks do not belong to one manager object and are not destroyed with its
  // members; DestroyWaveBanks deletes them.
  static t_WaveBanks ms_WaveBanks;
  // While set, loading a stream bank keeps the load screen animating.
  static Vorlen::TBOOL ms_bShouldUpdateLoadingScreen;
  static Vorlen::TINT32 ms_iNumPauses;

private:
  friend class ASoundManagerEvents;

  // A fixed block of N objects with a stack of pointers to the free ones, so taking and returning
  // an object costs the same however full the pool is. Neither constructors nor destructors of T
  // are run, so T must be a plain type for which all-zero bytes are a valid state.
  template <typename T, Vorlen::TINT32 N>
  class Pool
  {
  public:
    Pool();
    ~Pool();
    // A copy would share m_pObjects with the original, and both destructors would free the same
    // block.
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Vorlen::TBOOL CanAllocate() const { return m_iNumFree > 0; }
    // A zeroed object, or null when the pool is used up.
    T* Allocate();
    void Free(T* a_pObject);

  private:
    T* m_pObjects;
    // Entries 0 to m_iNumFree - 1 are the free objects; those above are left over from earlier use
    // and mean nothing.
    T* m_apFree[N];
    Vorlen::TINT32 m_iNumFree;
  };

  Cue* ValidCue(Vorlen::TINT32 a_iCueIndex);
  const Cue* ValidCue(Vorlen::TINT32 a_iCueIndex) const;
  void ResetCue(Cue& a_rCue);
  void LinkCategory(Cue& a_rCue, Vorlen::TINT32 a_iCategory);
  void UnlinkCategory(Cue& a_rCue);
  void QueueInsert(Cue& a_rCue);
  void QueueRemove(Cue& a_rCue);
  void CallCallbacks(Cue& a_rCue, Vorlen::TINT32 a_iKind);
  void ApplyChannelVolume(Cue& a_rCue, ChannelRef& a_rRef, Vorlen::TFLOAT a_fCueVolume);
  void UpdateListener();

  // Events (ASoundManagerEvents.cpp).
  SoundEvent* CreateSoundEvent(SOUNDEVENT a_eKind, Vorlen::TFLOAT a_fDelay, Cue* a_pCue, ASound::Sample* a_pSample, const EventParameters& a_rParameters,
                               ChannelRef* a_pChannelRef, Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iTrack);
  void AddEventToCue(Cue* a_pCue, SoundEvent* a_pEvent);
  void CancelCueEvents(Cue* a_pCue, SOUNDEVENT a_eKind);
  Vorlen::TBOOL HasPendingEvent(const Cue* a_pCue, SOUNDEVENT a_eKind) const;
  void FreeCueEvents(Cue& a_rCue);
  void CreatePlaySoundEvent(Cue* a_pCue, Vorlen::TINT32 a_iTrack, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast, Vorlen::TUINT32 a_uiFlags,
                            Vorlen::TFLOAT a_fDelay, Vorlen::TFLOAT a_fOffset);
  void DispatchEvents();
  void RunEvent(SoundEvent* a_pEvent);
  void EventHandler_PlaySound(SoundEvent* a_pEvent);
  void EventHandler_PlayStream(SoundEvent* a_pEvent);
  void EventHandler_StopAudio(SoundEvent* a_pEvent);
  void EventHandler_UpdateChannelVolume(SoundEvent* a_pEvent);
  void EventHandler_UpdateChannelFrequency(SoundEvent* a_pEvent);
  void EventHandler_UpdatePosition(SoundEvent* a_pEvent);
  ChannelRef* NewChannelRef(Cue& a_rCue, SoundEvent* a_pEvent);
  void RemoveCueFades(Vorlen::TINT32 a_iCueIndex);
  void UpdateFades(Vorlen::TFLOAT a_fDeltaTime);
  void StopAllCues();

  // Streams (ASoundManagerStreams.cpp).
  void UpdateStreams();
  Vorlen::TBOOL UpdateStreamCue(StreamRef* a_pStream);
  Vorlen::TBOOL UpdateStreamActivity(StreamRef* a_pStream);
  void ReleaseVOSlots();
  void ResetVOSlot(StreamedVOSlot& a_rSlot);
  void FreeVOSlot(StreamedVOSlot& a_rSlot);
  void AppendStreamRef(StreamRef* a_pStream);
  // The cue's streams still opening are dropped with their channel
  // references: opened later, they would play owned by nobody.
  void CancelOpeningStreams(Cue& a_rCue);
  void StartStreamChannel(FSOUND_STREAM* a_pStream, ChannelRef& a_rRef, Vorlen::TINT32 a_iPriority, Vorlen::TBOOL a_bReserveLoop, Vorlen::TINT32& a_riChannel);

  // Banks (ASoundManagerBanks.cpp).
  AWaveBank* LoadWaveBankFromAsset(const Vorlen::TString8& a_rName, Vorlen::TUINT32 a_uiFlags);
  AWaveBank* AllocateWaveBank(const Vorlen::TString8& a_rName, const Vorlen::TString8& a_rLibrary, const Vorlen::TString8& a_rType,
                              const Vorlen::TString8& a_rPath);
  Vorlen::TBOOL LoadSoundBankImpl(const char* a_szName, Vorlen::TBOOL a_bStreamedVO, Vorlen::TBOOL a_bLoadSamples);
  void DiscardSoundBank(ASoundBank* a_pBank, Vorlen::TBOOL a_bStreamedVO);
  void RemoveSoundBank(ASoundBank* a_pBank);

  static Vorlen::TBOOL OnSystemPause(ASoundManager* a_pThis, Vorlen::TSystemManager* a_pSystemManager, Vorlen::TBOOL* a_pPaused);

  Pool<SoundEvent, EVENT_POOL_SIZE> m_SoundEventPool;
  Pool<StreamRef, STREAMREF_POOL_SIZE> m_StreamRefPool;
  Pool<ChannelRef, CHANNELREF_POOL_SIZE> m_ChannelRefPool;
  Pool<ChannelRefLegacy, CALLBACK_POOL_SIZE> m_ChannelRefLegacyPool;
  // A new category takes the current number of elements as its index. Names must not be removed
  // for that reason: with indices 0, 1 and 2, taking out 1 would leave two elements and hand out 2
  // a second time.
  Vorlen::T2Map<Vorlen::TString8, Vorlen::TINT32> m_CategoryIndices;
  // Looks up sounds by id but does not own them: the values point into the arrays of the loaded
  // banks. When two banks use the same id, the first one loaded keeps the entry.
  Vorlen::T2Map<Vorlen::TINT32, ASound*> m_Sounds;
  Vorlen::T2Map<Vorlen::TINT32, ASoundBank::StreamedVO*> m_StreamedVOs;
  CameraData m_CameraData;
  // A cue index is a position in this array. The array does not move during the manager's life, so
  // events and lists can keep plain Cue pointers.
  Cue m_aCues[ASOUNDMANAGER_MAX_NUM_CUE];
  StreamedVOSlot m_aStreamedVOSlots[MAX_NUM_STREAMED_VO];
  StreamRef* m_pStreamRefs;
  Category m_aCategories[MAX_NUM_CATEGORIES];
  Vorlen::TINT32 m_iLastCueIndex;
  Cue* m_pQueuedCues;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TBOOL m_bUseHardwareChannels;
  Vorlen::TINT32 m_iNumHardwareChannels;
  Vorlen::TINT32 m_iNumSoftwareChannels;
  Vorlen::TINT32 m_iDefaultFrequency;
  Vorlen::TListener<ASoundManager, Vorlen::TSystemManager, Vorlen::TBOOL> m_PauseListener;
  Fade* m_pFades;
  Fade* m_pFreeFades;
  Fade* m_pActiveFades;
  // Loaded sound banks, in load order.
  Vorlen::T2DList<ASoundBank> m_SoundBanks;
  ASoundManagerService m_oService{*this};
};

// Takes the memory for all N objects at once from the sound pool. If that fails, the free stack
// stays empty, so CanAllocate is false and Allocate returns null from the start.
template <typename T, Vorlen::TINT32 N>
ASoundManager::Pool<T, N>::Pool() : m_iNumFree(0)
{
  m_pObjects = static_cast<T*>(AMemory::GetAllocator(AMemory::POOL_Sound)->Malloc(Vorlen::TUINT32(sizeof(T) * N), alignof(T)));
  // Fills the stack from the last object down, so that the first one lies on top. With N = 4 the
  // pushes are 3, 2, 1, 0 and the first Allocate returns object 0.
  for (Vorlen::TINT32 i = N - 1; m_pObjects && i >= 0; i--) m_apFree[m_iNumFree++] = &m_pObjects[i];
}

// Gives back the whole block, including objects still in use, so no pointer from the pool may be
// used after this.
template <typename T, Vorlen::TINT32 N>
ASoundManager::Pool<T, N>::~Pool()
{
  if (m_pObjects) AMemory::GetAllocator(AMemory::POOL_Sound)->Free(m_pObjects);
}

// Takes the object returned last. A pointer kept after Free can thus soon refer to something else
// that is in use.
template <typename T, Vorlen::TINT32 N>
T* ASoundManager::Pool<T, N>::Allocate()
{
  if (m_iNumFree <= 0) return TNULL;
  T* pObject = m_apFree[--m_iNumFree];
  // A reused object still holds its old contents, and no constructor runs here to reset them.
  memset(static_cast<void*>(pObject), 0, sizeof(T));
  return pObject;
}

// Null is ignored, and the test against N keeps the write inside m_apFree. Nothing else is
// checked, so the caller must return an object once and to the pool it came from.
template <typename T, Vorlen::TINT32 N>
void ASoundManager::Pool<T, N>::Free(T* a_pObject)
{
  if (a_pObject && m_iNumFree < N) m_apFree[m_iNumFree++] = a_pObject;
}
