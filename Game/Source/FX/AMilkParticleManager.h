// The milk particles of a squirt: a pool of particles that the milk
// launchers start, move on and hand back, each falling under gravity and
// going after its life. Made by the play state (and the mini-games) from a
// particle data file, updated and drawn by it every frame and deleted on its
// removal. One at most (GetSingleton; null while none exists).
//
// The file's symbol "Main" is one FileRecord: the pool's size (1 to 4,096),
// the launchers' emission rate per second, speed variance, side and
// vertical spread, the gravity (along +Y), a particle's life and size, its
// colour (0xAARRGGBB) and its texture's name. A file that is missing or out
// of range makes no manager, with a log line.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class TKVZ;
class TTexture;
}
class ASysMaterial;
class ASysMesh;

class AMilkParticleManager : public Vorlen::TSingleton<AMilkParticleManager>
{
public:
  static constexpr Vorlen::TINT32 MAX_PARTICLES = 4096;
  // A particle's handle: its slot in the low bits, the slot's use count
  // above, so that a handle kept past its particle's death finds nothing.
  static constexpr Vorlen::TINT32 SLOT_BITS = 12;
  static constexpr Vorlen::TINT32 GENERATION_MASK = 0x7FFFF;
  static_assert(MAX_PARTICLES <= (1 << SLOT_BITS));
  static constexpr Vorlen::TINT32 SlotOf(Vorlen::TINT32 a_iHandle) { return a_iHandle & ((1 << SLOT_BITS) - 1); }
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;

  struct FileRecord
  {
    Vorlen::TINT32 iMaxParticles;
    Vorlen::TFLOAT fEmissionRate;
    Vorlen::TFLOAT fSpeedVariance;
    Vorlen::TFLOAT fSideSpread;
    Vorlen::TFLOAT fVerticalSpread;
    Vorlen::TFLOAT fGravity;
    Vorlen::TFLOAT fLife;
    Vorlen::TFLOAT fSize;
    Vorlen::TUINT32 uiColour;
    char szTexture[NAME_SIZE];
  };
  static_assert(sizeof(FileRecord) == 68);

  // The manager of the data file; null when one exists already or the file
  // cannot be read.
  static AMilkParticleManager* Create(const char* a_szDataPath);
  // The settings of a loaded file; false (a log line) when they are out of
  // range.
  static Vorlen::TBOOL ReadFile(const Vorlen::TKVZ& a_rFile, FileRecord& a_rOut);

  ~AMilkParticleManager();
  AMilkParticleManager(const AMilkParticleManager&) = delete;
  AMilkParticleManager& operator=(const AMilkParticleManager&) = delete;

  // Every live particle moves on and ages.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The live particles as quads facing the camera.
  void Render();

  void GetParticleData(Vorlen::TFLOAT& a_rfEmissionRate, Vorlen::TFLOAT& a_rfSpeedVariance, Vorlen::TFLOAT& a_rfSideSpread,
                       Vorlen::TFLOAT& a_rfVerticalSpread) const;
  // A new particle; its handle, or -1 when the pool is full.
  Vorlen::TINT32 SpawnParticle(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rVelocity);
  // Moves one live particle on by the seconds; nothing for another handle.
  void AdvanceParticle(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fSeconds);
  Vorlen::TBOOL GetParticlePosition(Vorlen::TINT32 a_iIndex, Vorlen::TVector4& a_rOut) const;
  // Hands the particles back; handles out of range, not live or of an
  // earlier use of their slot are skipped.
  void ReleaseParticles(Vorlen::TINT32 a_iCount, const Vorlen::TINT32* a_piIndices);

  const Vorlen::TString8& GetDataPath() const { return m_strDataPath; }
  const FileRecord& GetSettings() const { return m_oSettings; }
  Vorlen::TINT32 GetNumLive() const { return m_iNumLive; }
  Vorlen::TBOOL IsLive(Vorlen::TINT32 a_iHandle) const;

private:
  struct Particle
  {
    Vorlen::TVector4 vPosition;
    Vorlen::TVector4 vVelocity;
    Vorlen::TFLOAT fAge;
    Vorlen::TINT32 iNextFree;
    Vorlen::TBOOL bLive;
    Vorlen::TINT32 iGeneration;
  };

  AMilkParticleManager(const char* a_szDataPath, const FileRecord& a_rSettings);
  void Move(Particle& a_rParticle, Vorlen::TFLOAT a_fSeconds) const;
  void Free(Vorlen::TINT32 a_iIndex);
  // The sprite material and mesh, made outside the drawing.
  void CreateSprites();

  Vorlen::TString8 m_strDataPath;
  FileRecord m_oSettings;
  Particle* m_pParticles;
  Vorlen::TINT32 m_iFirstFree;
  Vorlen::TINT32 m_iNumLive;
  Vorlen::TTexture* m_pTexture;
  ASysMaterial* m_pMaterial;
  ASysMesh* m_pMesh;
};
