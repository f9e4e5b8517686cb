// The records of a model's data in a resource file (the ZMV layout) that the
// game's model loader reads through TModel::GetSymbol: the header of the
// levels of detail ("Header"), the materials ("Materials"), the skin meshes
// ("LOD%d_Mesh_%d") and the world meshes of "Database". All addresses are
// 32-bit fields made absolute by the file's relocation; the mesh slot of a
// world mesh is where the loader keeps the mesh it made.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TSphere.h"

namespace Vorlen {

class TMesh;

struct TZMVBase
{
  // The third word counts the materials, the fourth gives the bytes of
  // their records, which follow.
  struct MaterialsHeader
  {
    TUINT32 m_uiUnknown1;
    TUINT32 m_uiUnknown2;
    TUINT32 m_uiNumMaterials;
    TUINT32 m_uiSizeOfMaterials;
  };

  struct Material
  {
    static constexpr TUINT32 NAME_SIZE = 104;
    static constexpr TUINT32 TEXTURE_NAME_SIZE = 192;

    char m_szName[NAME_SIZE];
    char m_szTextureName[TEXTURE_NAME_SIZE];
  };
};

// One level of detail in "Header".
struct KVZLODHeader
{
  enum ShaderKind : TUINT32
  {
    ShaderKind_Skin = 0,
    ShaderKind_World = 2,
    ShaderKind_Grass = 4,
  };

  // The level has the sum of both counts of meshes.
  TUINT32 m_uiNumMeshes1;
  TUINT32 m_uiNumMeshes2;
  TUINT32 m_eShader;
  TSphere m_BoundingSphere;
};

// "Header": m_iNumLODs KVZLODHeader records follow.
struct TZMVWin
{
  TINT32 m_iNumLODs;
  TFLOAT m_fRenderDistance;

  const KVZLODHeader* GetLODHeaders() const { return reinterpret_cast<const KVZLODHeader*>(this + 1); }
};

struct TZMVSkinSubMesh
{
  TUINT32 m_uiNumVertices;
  TUINT16 m_uiValue;
  TUINT16 m_uiUnused;
  TUINT32 m_uiNumIndices;
  TUINT32 m_uiNumBones;
  TPtr32<TUINT32> m_pBones;
  TPtr32<TUINT8> m_pVertices;  // 40 bytes each
  TPtr32<TUINT16> m_pIndices;
  TUINT32 m_auiValues[6];
};

// "LOD%d_Mesh_%d".
struct TZMVSkinMesh
{
  TUINT32 m_uiNumSubMeshes;
  TUINT16 m_uiMaxIndices;
  TUINT16 m_uiUnused1;
  TUINT16 m_uiMaxVertices;
  TUINT16 m_uiUnused2;
  TPtr32<const char> m_szMaterialName;
  TPtr32<TZMVSkinSubMesh> m_pSubMeshes;
};

// A world mesh of "Database"; the loader stores the mesh it made in the
// first field.
struct TZMVWorldMesh
{
  TPtr32<TMesh> m_pMesh;
  TUINT32 m_uiNumIndices;
  TUINT32 m_uiNumVertices;
  TUINT16 m_uiValue;
  TUINT16 m_uiUnused;
  TPtr32<const char> m_szMaterialName;
  TPtr32<TUINT8> m_pVertices;  // 44 bytes each
  TPtr32<TUINT16> m_pIndices;
};

static_assert(sizeof(TZMVBase::MaterialsHeader) == 16 && sizeof(TZMVBase::Material) == 296 &&
              offsetof(TZMVBase::Material, m_szTextureName) == 104);
static_assert(sizeof(KVZLODHeader) == 28 && offsetof(KVZLODHeader, m_eShader) == 8 && offsetof(KVZLODHeader, m_BoundingSphere) == 12);
static_assert(sizeof(TZMVWin) == 8);
static_assert(sizeof(TZMVSkinSubMesh) == 52 && offsetof(TZMVSkinSubMesh, m_uiNumIndices) == 8 && offsetof(TZMVSkinSubMesh, m_pBones) == 16 &&
              offsetof(TZMVSkinSubMesh, m_pIndices) == 24 && offsetof(TZMVSkinSubMesh, m_auiValues) == 28);
static_assert(sizeof(TZMVSkinMesh) == 20 && offsetof(TZMVSkinMesh, m_uiMaxVertices) == 8 && offsetof(TZMVSkinMesh, m_szMaterialName) == 12 &&
              offsetof(TZMVSkinMesh, m_pSubMeshes) == 16);
static_assert(sizeof(TZMVWorldMesh) == 28 && offsetof(TZMVWorldMesh, m_uiValue) == 12 && offsetof(TZMVWorldMesh, m_szMaterialName) == 16 &&
              offsetof(TZMVWorldMesh, m_pIndices) == 24);

}  // namespace Vorlen
