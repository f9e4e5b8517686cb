// A skinned mesh: one vertex pool of 40-byte vertices shared by its
// sub-meshes, each with its bone table, index pool and drawing values.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TMesh.h"

namespace Vorlen {
class TIndexPoolResourceInterface;
class TVertexPoolResourceInterface;
}

class ASkinMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(ASkinMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 VERTEX_SIZE = 40;

  struct SubMesh
  {
    static constexpr Vorlen::TUINT32 MAX_BONES = 32;
    static constexpr Vorlen::TUINT32 NUM_VALUES = 6;

    Vorlen::TUINT32 m_auiBones[MAX_BONES] = {};
    Vorlen::TUINT32 m_uiNumBones = 0;
    Vorlen::TIndexPoolResourceInterface* m_pIndexPool = TNULL;
    Vorlen::TUINT16 m_uiValue = 0;
    Vorlen::TUINT32 m_auiValues[NUM_VALUES] = {};
  };

  ASkinMesh();
  ~ASkinMesh() override;

  using Vorlen::TMesh::Create;
  // The sub-meshes and, with vertices, a vertex pool from the skin vertex
  // factory of the render interface.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiNumVertices, Vorlen::TUINT16 a_uiNumSubMeshes);
  // Gives the material back to the model loader and frees the pools.
  void OnDestroy() override;

  Vorlen::TUINT32 GetNumSubMeshes() const { return m_uiNumSubMeshes; }
  // Null (reported) for an index out of range.
  SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TVertexPoolResourceInterface* GetVertexPool() const { return m_pVertexPool; }

private:
  void Release();

  SubMesh* m_pSubMeshes;
  Vorlen::TUINT32 m_uiNumSubMeshes;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
};
