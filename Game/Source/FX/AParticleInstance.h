// What a running particle effect is made of: its matrix (position,
// orientation and scale) and up to eight entries, each holding an emitter.
// It lies in a 512-byte block of the particle system. StopEmitting lets the
// particles die out (emitters stop; those already done go back at once);
// Release hands everything back at once, runs the release callback (the
// effect's end) and gives the instance back to its manager, which frees it
// at its next update; ResetSlots clears every emitter's particles.
// The effects service names them ResetMaterialSlots and
// ReleaseMaterialOverrides.
#pragma once

#include "FX/AParticleLibrary.h"
#include "Math/TMatrix44.h"

class AParticleEmitter;

class AParticleInstance
{
public:
  static constexpr Vorlen::TINT32 MAX_ENTRIES = AParticleLibrary::MAX_EMITTERS_PER_TYPE;

  enum EntryFlag : Vorlen::TUINT32
  {
    ENTRY_USED = 0x1,
    // Stopped: its emitter emits no more.
    ENTRY_MARKED = 0x2,
  };
  struct Entry
  {
    AParticleEmitter* pObject;
    Vorlen::TUINT32 uiFlags;
  };
  typedef void (*t_ReleaseCallback)(AParticleInstance* a_pInstance, void* a_pUserData);

  // An instance with an emitter for each of the type's emitter records, in
  // a free block; null when no block or emitter is free.
  static AParticleInstance* Create(const AParticleLibrary::EffectType& a_rType);
  // Hands the emitters and the block back.
  static void Destroy(AParticleInstance* a_pInstance);

  // One frame of the emitters along the world matrix; at most a_iMaxParticles
  // live across them. Emitters that have finished go back.
  void Update(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TMatrix44& a_rWorld, Vorlen::TINT32 a_iMaxParticles);
  // No entry holds an emitter any more.
  Vorlen::TBOOL IsEmpty() const;
  Vorlen::TINT32 GetNumParticles() const;

  void StopEmitting();
  void Release();
  void ResetSlots();
  void ResetMaterialSlots() { StopEmitting(); }
  void ReleaseMaterialOverrides() { Release(); }
  Vorlen::TBOOL IsReleased() const { return m_bReleased; }

  Vorlen::TMatrix44& GetMatrix() { return m_oMatrix; }
  const Vorlen::TMatrix44& GetMatrix() const { return m_oMatrix; }
  void SetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oMatrix = a_rMatrix; }
  void SetReleaseCallback(t_ReleaseCallback a_fnCallback, void* a_pUserData)
  {
    m_fnRelease = a_fnCallback;
    m_pReleaseUserData = a_pUserData;
  }
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[a_iIndex]; }

private:
  AParticleInstance();
  ~AParticleInstance();
  void FreeEntry(Entry& a_rEntry);

  Entry m_aEntries[MAX_ENTRIES];
  Vorlen::TMatrix44 m_oMatrix;
  t_ReleaseCallback m_fnRelease;
  void* m_pReleaseUserData;
  Vorlen::TBOOL m_bReleased;
};
