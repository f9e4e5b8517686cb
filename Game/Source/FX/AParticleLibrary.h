// The particle library the particle-effect manager has loaded: its
// materials (a texture and a blend mode 0, 1 or 3) and its effect types by
// name, and the view-culling planes of the current frame (a point is inside
// a plane when normal . point - d >= 0). g_pParticleLibrary is the library
// while one exists, null otherwise.
//
// The file "<name>.kvz" (beside the texture library "<name>.mlq") holds:
//   "Header"           four bytes 1, 0, 0, 3;
//   "MaterialManager"  a count, then that many MaterialRecords;
//   "ModelManager"     the counts of types and emitters, then the
//                      TypeRecords and the EmitterRecords.
// An effect type is a set of emitters (a type record names its range of
// emitter records), or a flat quad lying in its matrix's x-z plane (a blob
// shadow). Every count, index and name is checked on loading: a damaged
// file loads nothing and says why in the log.
#pragma once

#include "Math/TPlane.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class TKVZ;
class TTexture;
}

class AParticleLibrary
{
public:
  static constexpr Vorlen::TINT32 MAX_EFFECT_TYPES = 128;
  static constexpr Vorlen::TINT32 MAX_MATERIALS = 64;
  static constexpr Vorlen::TINT32 MAX_EMITTERS = 512;
  static constexpr Vorlen::TINT32 MAX_EMITTERS_PER_TYPE = 8;
  static constexpr Vorlen::TINT32 MAX_CULL_PLANES = 8;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;

  enum Blend : Vorlen::TINT32
  {
    BLEND_OPAQUE = 0,
    BLEND_ALPHA = 1,
    BLEND_ADDITIVE = 3,
  };
  enum TypeKind : Vorlen::TINT32
  {
    TYPE_EMITTERS = 0,
    TYPE_QUAD = 1,
  };
  enum EmitterKind : Vorlen::TINT32
  {
    // Particles at a rate per second, for the duration (0: for ever).
    EMITTER_CONTINUOUS = 0,
    // All its particles at once (the rate is their count), once, or every
    // duration when it repeats.
    EMITTER_BURST = 1,
  };

  struct MaterialRecord
  {
    char szTexture[NAME_SIZE];
    Vorlen::TINT32 iBlend;
  };
  static_assert(sizeof(MaterialRecord) == 36);

  struct EmitterRecord
  {
    Vorlen::TINT32 iKind;
    // The particle-update function (AParticleEmitter::Motion).
    Vorlen::TINT32 iMotion;
    Vorlen::TFLOAT fRate;
    Vorlen::TFLOAT fLife;
    Vorlen::TFLOAT fSpeed;
    // Radians off the effect's direction.
    Vorlen::TFLOAT fSpread;
    // Along +Y (down) per second per second.
    Vorlen::TFLOAT fGravity;
    Vorlen::TFLOAT fSizeStart;
    Vorlen::TFLOAT fSizeEnd;
    // 0xAARRGGBB.
    Vorlen::TUINT32 uiColour;
    Vorlen::TFLOAT fDuration;
    // Where the particles start, in the effect's space.
    Vorlen::TFLOAT afOffset[3];
    // Spread of the start about the offset (a cube's half side).
    Vorlen::TFLOAT fJitter;
    // 1: the emitter starts over each time its duration has passed.
    Vorlen::TINT32 iRepeat;
  };
  static_assert(sizeof(EmitterRecord) == 64);

  struct TypeRecord
  {
    char szName[NAME_SIZE];
    Vorlen::TINT32 iKind;
    Vorlen::TINT32 iMaterial;
    Vorlen::TINT32 iFirstEmitter;
    Vorlen::TINT32 iNumEmitters;
    // A quad's side.
    Vorlen::TFLOAT fSize;
    Vorlen::TINT32 iUnused;
  };
  static_assert(sizeof(TypeRecord) == 56);

  // A material as the effects use it.
  struct Material
  {
    Vorlen::TString8 oTexture;
    Vorlen::TTexture* pTexture = TNULL;
    Vorlen::TINT32 iBlend = BLEND_ALPHA;
  };

  // A type of the library, its emitters copied from the file.
  struct EffectType
  {
    Vorlen::TString8 oName;
    Vorlen::TINT32 iKind = TYPE_QUAD;
    Vorlen::TINT32 iMaterial = -1;
    Vorlen::TFLOAT fSize = 1.0f;
    Vorlen::TINT32 iNumEmitters = 0;
    EmitterRecord aEmitters[MAX_EMITTERS_PER_TYPE] = {};
  };

  // Becomes the library of g_pParticleLibrary.
  explicit AParticleLibrary(const char* a_szName);
  ~AParticleLibrary();
  AParticleLibrary(const AParticleLibrary&) = delete;
  AParticleLibrary& operator=(const AParticleLibrary&) = delete;

  const Vorlen::TString8& GetName() const { return m_oName; }

  // Reads the materials and types of a loaded library file, their textures
  // found by name among the game's texture slots; false (nothing kept, a
  // log line) when a symbol is missing, the header is not 1, 0, 0, 3 or a
  // record is out of range.
  Vorlen::TBOOL Read(const Vorlen::TKVZ& a_rFile);
  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }

  // A type made in code: a flat quad of the texture (alpha blended).
  // Its id, or -1 when the library is full.
  Vorlen::TINT32 AddEffectType(const char* a_szName, Vorlen::TTexture* a_pTexture);
  // A type made in code, as a file would give it; its id or -1.
  Vorlen::TINT32 AddEffectType(const EffectType& a_rType, const Material& a_rMaterial);
  // The id of the type of that name (case ignored), or -1: a name the
  // library lacks is reported missing.
  Vorlen::TINT32 FindEffectType(const char* a_szName) const;
  Vorlen::TINT32 GetNumEffectTypes() const { return m_iNumEffectTypes; }
  // Null for an id outside the library.
  const EffectType* GetEffectType(Vorlen::TINT32 a_iType) const;
  const Material* GetMaterial(Vorlen::TINT32 a_iMaterial) const;
  Vorlen::TINT32 GetNumMaterials() const { return m_iNumMaterials; }
  Vorlen::TTexture* GetEffectTexture(Vorlen::TINT32 a_iType) const;

  // At most MAX_CULL_PLANES are kept.
  void SetCullPlanes(const Vorlen::TPlane* a_pPlanes, Vorlen::TINT32 a_iNumPlanes);
  const Vorlen::TPlane* GetCullPlanes() const { return m_aCullPlanes; }
  Vorlen::TINT32 GetNumCullPlanes() const { return m_iNumCullPlanes; }

private:
  Vorlen::TBOOL ReadMaterials(const Vorlen::TKVZ& a_rFile);
  Vorlen::TBOOL ReadTypes(const Vorlen::TKVZ& a_rFile);
  Vorlen::TBOOL ReadType(const TypeRecord& a_rRecord, const EmitterRecord* a_pEmitters, Vorlen::TINT32 a_iNumEmitters);
  void Clear();

  Vorlen::TString8 m_oName;
  Vorlen::TBOOL m_bLoaded;
  Material m_aMaterials[MAX_MATERIALS];
  Vorlen::TINT32 m_iNumMaterials;
  EffectType* m_pEffectTypes;
  Vorlen::TINT32 m_iNumEffectTypes;
  Vorlen::TPlane m_aCullPlanes[MAX_CULL_PLANES];
  Vorlen::TINT32 m_iNumCullPlanes;
};

extern AParticleLibrary* g_pParticleLibrary;
