// The emitters of a particle effect, made from the library's emitter
// records in blocks of the particle system: AParticleEmitter lets all its
// particles go at once (a burst), AParticleGenericEmitter emits at its rate
// for its duration (0: for ever). Every frame an emitter ages and moves its
// particles by its record's particle-update function (a dead one goes back
// to the system), then emits along the effect's direction: the negative Y
// axis of the effect's world matrix, within the record's spread.
//
// Its flag word: bit 31 emitting, bit 28 starting over when its duration has
// passed (the record's repeat); an emitter with neither and no particle left
// has finished.
#pragma once

#include "FX/AParticle.h"
#include "FX/AParticleLibrary.h"
#include "Math/TMatrix44.h"
#include "Math/TRandom.h"
#include "Vorlen/TArray.h"

class AParticleEmitter
{
public:
  enum Flag : Vorlen::TUINT32
  {
    FLAG_REPEAT = 1u << 28,
    FLAG_EMITTING = 1u << 31,
  };
  // The particle-update functions.
  enum Motion : Vorlen::TINT32
  {
    // Gravity only.
    MOTION_BALLISTIC,
    // Gravity, and the speed falls off.
    MOTION_DRAG,
    // Smoke: gravity (a negative one lifts) and a slow sideways drift.
    MOTION_RISE,
    // Leaves and feathers: gravity and a jitter.
    MOTION_FLUTTER,
    // About the vertical through the start.
    MOTION_SWIRL,
    // Where it started.
    MOTION_STILL,
    NUM_MOTIONS,
  };
  typedef void (*t_Motion)(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, Vorlen::TFLOAT a_fDeltaTime);

  // An emitter of the record's kind in a free block; null when none is.
  static AParticleEmitter* Create(const AParticleLibrary::EmitterRecord& a_rRecord);
  // Hands its particles, their lists and its own block back.
  static void Destroy(AParticleEmitter* a_pEmitter);
  static t_Motion GetMotion(Vorlen::TINT32 a_iMotion);

  virtual ~AParticleEmitter();
  AParticleEmitter(const AParticleEmitter&) = delete;
  AParticleEmitter& operator=(const AParticleEmitter&) = delete;

  // One frame: particles age and move, then new ones start from the
  // world matrix; a_riRoom is how many more the effect may hold, lowered by
  // each one made.
  void Update(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TMatrix44& a_rWorld, Vorlen::TINT32& a_riRoom);
  Vorlen::TBOOL IsFinished() const { return (m_uiFlags & (FLAG_EMITTING | FLAG_REPEAT)) == 0 && m_iNumParticles == 0; }
  // Every particle goes at once; emitting starts over.
  void ClearParticles();

  Vorlen::TUINT32& GetFlags() { return m_uiFlags; }
  const AParticleLibrary::EmitterRecord& GetRecord() const { return *m_pRecord; }
  Vorlen::TINT32 GetNumParticles() const { return m_iNumParticles; }
  Vorlen::TINT32 GetNumEmitted() const { return m_iNumEmitted; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  // The particles, list by list.
  const AParticleList* GetLists() const { return m_pLists; }

  // The size and colour of a particle now (0xAARRGGBB).
  Vorlen::TFLOAT GetSize(const AParticle& a_rParticle) const;

protected:
  AParticleEmitter(const AParticleLibrary::EmitterRecord& a_rRecord, Vorlen::TUINT32 a_uiFlags);
  // How many particles this frame asks for.
  virtual Vorlen::TINT32 CountToEmit(Vorlen::TFLOAT a_fDeltaTime);
  void RewindTime(Vorlen::TFLOAT a_fSeconds) { m_fTime -= a_fSeconds; }

private:
  friend class AParticleSystem;

  void AgeParticles(Vorlen::TFLOAT a_fDeltaTime);
  void Emit(const Vorlen::TMatrix44& a_rWorld);
  Vorlen::TBOOL AddParticle(AParticle* a_pParticle);

  const AParticleLibrary::EmitterRecord* m_pRecord;
  AParticleList* m_pLists;
  Vorlen::TINT32 m_iNumParticles;
  Vorlen::TINT32 m_iNumEmitted;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TFLOAT m_fTime;

  // The free blocks of burst emitters (128 bytes) and of continuous ones
  // (512 bytes).
  static Vorlen::TArray<void*> ms_aFreeBlocks;
  static Vorlen::TArray<void*> ms_aFreeGenericBlocks;
};

class AParticleGenericEmitter : public AParticleEmitter
{
public:
  explicit AParticleGenericEmitter(const AParticleLibrary::EmitterRecord& a_rRecord);
  ~AParticleGenericEmitter() override = default;

  // The spread, start and jitter draws of every emitter.
  static Vorlen::TRandom& Random();
  // Seeds the emitters' generator and the particle-update functions' ones
  // (AParticleUpdate.cpp), so that a run with a fixed seed repeats.
  static void SeedRandom(Vorlen::TUINT32 a_uiSeed);

protected:
  Vorlen::TINT32 CountToEmit(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  static Vorlen::TRandom ms_oRandom;

  Vorlen::TFLOAT m_fAccumulator;
};
