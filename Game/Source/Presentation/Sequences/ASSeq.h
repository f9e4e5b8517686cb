// One scripted sequence (cut-scene): its file image, read whole into the
// engine heap and relocated in place, and its player. Every track of the
// file is a run of command records played by the actor bound to the
// track's kind; the player walks all tracks each frame, keeps a voice-over
// in step with the game's clock and ends when every track has reached its
// end record.
#pragma once

#include "Core/TPtr32.h"
#include "FSM/ASSeqCommand.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Presentation/Sequences/ASSeqFlag.h"
#include "Presentation/Sequences/ASSeqUI.h"
#include "Vorlen/TObject.h"

class ASSeqController;
class ASubtitle;
class AParticleEffect;

// The file's header: two fix-up lists (offset, size in bytes, base offset),
// every offset relative to the data area that follows it.
struct ASSeqFileHeader
{
  Vorlen::TUINT32 m_uiFixUpOffsetA;
  Vorlen::TUINT32 m_uiFixUpSizeA;
  Vorlen::TUINT32 m_uiBaseOffsetA;
  Vorlen::TUINT32 m_uiFixUpOffsetB;
  Vorlen::TUINT32 m_uiFixUpSizeB;
  Vorlen::TUINT32 m_uiBaseOffsetB;
};
static_assert(sizeof(ASSeqFileHeader) == 24);

// The info record at data offset 0.
struct ASSeqInfo
{
  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TUINT32 m_uiReserved;
  Vorlen::TINT32 m_iNumTracks;
  Vorlen::TPtr32<Vorlen::TINT32> m_piActorKinds;
  Vorlen::TPtr32<Vorlen::TINT32> m_piTrackOffsets;
};
static_assert(sizeof(ASSeqInfo) == 20);

class ASSeq : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeq, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_FLAGS = 256;
  static constexpr Vorlen::TINT32 MAX_EFFECTS = 15;
  static constexpr Vorlen::TINT32 KIND_MASTER = 0;
  static constexpr Vorlen::TINT32 KIND_VOICE = 15;
  static constexpr Vorlen::TINT32 KIND_SFX = 19;
  // Real seconds a voice-over may take to start before the scene goes on.
  static constexpr Vorlen::TFLOAT VOICE_START_TIMEOUT = 5.0f;
  static constexpr Vorlen::TFLOAT DEFAULT_SYNC_RATE = 0.2f;

  explicit ASSeq(ASSeqController* a_pController = TNULL);
  ~ASSeq() override;

  ASSeq(const ASSeq&) = delete;
  ASSeq& operator=(const ASSeq&) = delete;

  // Reads "Data/ScriptedSequence/<name>", checks and relocates it. False
  // when already loaded, missing, short or not a valid image (logged).
  Vorlen::TBOOL Load(const char* a_szName, const Vorlen::TVector4& a_rOrigin);
  // The same checks on an image in memory (the data area after the header),
  // relocated for the given address: false when invalid.
  static Vorlen::TBOOL CheckAndRelocate(Vorlen::TUINT8* a_pImage, Vorlen::TUINT32 a_uiSize);

  const char* GetName() const { return m_pInfo ? m_pInfo->m_szName.Get() : TNULL; }
  const char* GetFileName() const { return m_pszFileName; }
  Vorlen::TINT32 GetNumTracks() const { return m_pInfo ? m_pInfo->m_iNumTracks : 0; }
  Vorlen::TINT32 GetTrackActorKind(Vorlen::TINT32 a_iTrack) const;
  const Vorlen::TVector4& GetOrigin() const { return m_vOrigin; }
  Vorlen::TBOOL IsLoaded() const { return m_pFileData != TNULL; }

  // Playback.
  Vorlen::TBOOL Start(Vorlen::TFLOAT a_fFadeTime, Vorlen::TFLOAT a_fSyncRate);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void Stop();
  void JumpToFlag(Vorlen::TINT32 a_iFlag);
  Vorlen::TBOOL IsPlaying() const { return m_bPlaying; }
  Vorlen::TBOOL HasBegun() const { return m_bBegun; }
  ASSeqUI& GetUI() { return m_oUI; }
  ASSeqFlag& GetFlags() { return m_oFlags; }
  const ASSeqCommand* GetCommand(Vorlen::TINT32 a_iTrack) const { return m_apTrackCommands[a_iTrack]; }
  // The first record of a track of the loaded image (its records run to an
  // end record); null for a track it does not have.
  const ASSeqCommand* GetFirstCommand(Vorlen::TINT32 a_iTrack) const;
  Vorlen::TFLOAT GetTrackTime(Vorlen::TINT32 a_iTrack) const { return m_afTrackTime[a_iTrack]; }
  Vorlen::TFLOAT GetMasterWaitTarget() const { return m_fMasterWaitTarget; }
  Vorlen::TBOOL IsWaitingForVoice() const { return m_bWaitingForVoice; }

  void SetTransform(const Vorlen::TMatrix44& a_rMatrix);
  const Vorlen::TMatrix44& GetTransform() const { return m_mTransform; }
  Vorlen::TBOOL HasTransform() const { return m_bHasTransform; }

  // The scheduler's delta-time calculator while a sequence plays.
  static Vorlen::TFLOAT VoiceSyncDeltaTime(Vorlen::TFLOAT a_fDeltaTime);

  // The real-time clock (seconds) that bounds the wait for a voice to start;
  // the system timer unless replaced (null: the system timer again).
  typedef Vorlen::TFLOAT (*t_RealClock)();
  static void SetRealClock(t_RealClock a_pfnClock) { ms_pfnRealClock = a_pfnClock ? a_pfnClock : &SystemSeconds; }

  // Process-wide voice synchronisation.
  static Vorlen::TINT32 ms_iVoiceSubStream;
  static Vorlen::TFLOAT ms_fSyncRate;
  static Vorlen::TINT32 ms_iLastVoiceMs;
  static Vorlen::TFLOAT ms_fVoiceClock;
  static Vorlen::TFLOAT ms_fVoiceExtrapolation;
  static Vorlen::TFLOAT ms_fSyncClock;
  static Vorlen::TFLOAT ms_fMasterClock;

private:
  static Vorlen::TFLOAT SystemSeconds();
  static t_RealClock ms_pfnRealClock;

  typedef void (ASSeq::*t_StartHandler)(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  typedef Vorlen::TBOOL (ASSeq::*t_UpdateHandler)(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  static const t_StartHandler ms_apStartHandlers[SSEQCMD_NUMOF];
  static const t_UpdateHandler ms_apUpdateHandlers[SSEQCMD_NUMOF];

  void Rewind();
  void AttachActors();
  void DetachActors();
  void Finish();
  void RemoveEffects();
  void UpdateSubtitle();
  void RemoveSubtitle();
  void StopVoice();
  void AdvanceTrack(Vorlen::TINT32 a_iTrack);
  void StartCommand(Vorlen::TINT32 a_iTrack);
  void RunTrack(Vorlen::TINT32 a_iTrack, Vorlen::TFLOAT a_fDeltaTime);
  // The current command becomes the track's new one: time 0, started.
  void MoveTrackTo(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  void SetFlagOnFirstUpdate(const ASSeqCommand* a_pCommand);
  void SetFlagOnComplete(const ASSeqCommand* a_pCommand);
  class ASSeqActorInterface* GetActor(Vorlen::TINT32 a_iTrack) const;
  Vorlen::TBOOL IsMasterTrack(Vorlen::TINT32 a_iTrack) const { return GetTrackActorKind(a_iTrack) == KIND_MASTER; }
  Vorlen::TBOOL WaitForVoice();
  void FreeImage();

  // Skip and jump walks.
  void JumpActorTrack(Vorlen::TINT32 a_iTrack, Vorlen::TINT32 a_iFlag);
  void JumpMasterTrack(Vorlen::TINT32 a_iTrack, Vorlen::TINT32 a_iFlag);
  void JumpToLabel(Vorlen::TINT32 a_iTrack);

  // Opcode handlers.
  void StartActorCommand(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateActorCommand(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartNothing(Vorlen::TINT32, const ASSeqCommand*) {}
  Vorlen::TBOOL UpdateDone(Vorlen::TINT32, const ASSeqCommand*, Vorlen::TFLOAT) { return TTRUE; }
  void StartWait(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateWait(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartSound(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateSound(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartFade(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateFade(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartActorBit(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  void StartSetFlag(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateSetFlag(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL UpdateLabel(Vorlen::TINT32, const ASSeqCommand*, Vorlen::TFLOAT) { return TFALSE; }
  Vorlen::TBOOL UpdateJump(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartNamed(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateNamed(Vorlen::TINT32 a_iTrack, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StartEnd(Vorlen::TINT32, const ASSeqCommand*) { m_iNumEndedTracks++; }
  Vorlen::TBOOL UpdateEnd(Vorlen::TINT32, const ASSeqCommand*, Vorlen::TFLOAT) { return TFALSE; }
  // The named commands the player acts on itself.
  void StartDayTransition(const ASSeqCommand* a_pCommand);
  Vorlen::TBOOL UpdateParticle(const ASSeqCommand* a_pCommand);
  static void OnEffectEnded(void* a_pSlot);

  char* m_pszFileName;
  Vorlen::TUINT8* m_pFileData;
  ASSeqInfo* m_pInfo;
  const ASSeqCommand** m_apTrackCommands;
  Vorlen::TBOOL m_bPlaying;
  ASSeqFlag m_oFlags;
  Vorlen::TINT32 m_iNumEndedTracks;
  Vorlen::TFLOAT* m_afTrackTime;
  ASSeqController* m_pController;
  Vorlen::TBOOL m_bBegun;
  Vorlen::TVector4 m_vOrigin;
  Vorlen::TFLOAT m_fFadeTime;
  ASSeqUI m_oUI;
  ASubtitle* m_pSubtitle;
  Vorlen::TBOOL m_bWaitingForVoice;
  Vorlen::TFLOAT m_fMasterWaitTarget;
  Vorlen::TBOOL m_bSetFlagLatch;
  Vorlen::TBOOL m_bHasTransform;
  Vorlen::TMatrix44 m_mTransform;
  AParticleEffect* m_apEffects[MAX_EFFECTS];
  // Real time at which the awaited voice was asked for.
  Vorlen::TFLOAT m_fVoiceRequestTime;
  // A voice that did not start in time: its sound command completes.
  Vorlen::TINT32 m_iAbandonedSubStream;
};
