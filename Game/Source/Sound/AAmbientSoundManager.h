// The ambient sounds: fixed points of the world, each a sound id played at
// a volume in the day phases of its mask, heard only within 100 units of
// the listener. One ambient file at a time ("numsounds", "sounds"); its
// records are used in place and hold the cue of the sound while it plays.
// The game-system manager updates it every frame.
#pragma once

#include "File/TKVZ.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;

class AAmbientSoundManager : public Vorlen::TKVZ, public Vorlen::TSingleton<AAmbientSoundManager>
{
public:
  // One record of the file.
  struct AmbientSound
  {
    Vorlen::TVector4 m_vPosition;
    Vorlen::TINT32 m_iSoundId;
    Vorlen::TFLOAT m_fVolume;
    // Bit p for each day phase p it plays in; FLAG_FULL_VOLUME.
    Vorlen::TINT32 m_iFlags;
    Vorlen::TINT32 m_iCue;
  };
  static constexpr Vorlen::TINT32 FLAG_FULL_VOLUME = 0x20;
  static constexpr Vorlen::TFLOAT NEAR_DISTANCE_SQUARED = 10000.0f;
  // No phase yet: the next update makes a full pass.
  static constexpr Vorlen::TINT32 NO_PHASE = 5;

  AAmbientSoundManager();
  ~AAmbientSoundManager();
  AAmbientSoundManager(const AAmbientSoundManager&) = delete;
  AAmbientSoundManager& operator=(const AAmbientSoundManager&) = delete;

  static void CreateSingleton();
  static void DestroySingleton();

  // Each path of the array in order, up to the first that loads.
  void LoadFromProperty(const PBPropertyValue* a_pList);
  void UnloadFromProperty(const PBPropertyValue* a_pList);
  // Unloads the file it had, then loads this one; false (and unloaded) when
  // it does not load or lacks "numsounds" or "sounds".
  Vorlen::TBOOL Load(const char* a_szPath);
  // Stops every record's cue and closes the file.
  void Unload();
  // Stops every record's cue; the file stays.
  void Reset();
  void SetPaused(Vorlen::TBOOL a_bPaused);
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }
  Vorlen::TBOOL IsPaused() const { return m_bPaused; }
  Vorlen::TINT32 GetNumSounds() const { return m_iNumSounds; }
  const AmbientSound* GetSounds() const { return m_pSounds; }

private:
  void StopAllCues();
  void UpdateSteady(AmbientSound& a_rSound, Vorlen::TBOOL a_bNear);
  void UpdatePhaseChange(AmbientSound& a_rSound, Vorlen::TBOOL a_bInPhase, Vorlen::TBOOL a_bNear);

  Vorlen::TINT32 m_iNumSounds;
  AmbientSound* m_pSounds;
  Vorlen::TINT32 m_iLastPhase;
  Vorlen::TBOOL m_bLoaded;
  Vorlen::TBOOL m_bPaused;
};

static_assert(sizeof(AAmbientSoundManager::AmbientSound) == 32, "ambient sound record");
static_assert(offsetof(AAmbientSoundManager::AmbientSound, m_iSoundId) == 16, "ambient sound id");
static_assert(offsetof(AAmbientSoundManager::AmbientSound, m_iCue) == 28, "ambient sound cue");
