// A mesh of the world: one vertex pool of 44-byte vertices and one sub-mesh
// with its index pool.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TMesh.h"
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {
class TIndexPoolResourceInterface;
}

class AWorldMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AWorldMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 VERTEX_SIZE = 44;
  static constexpr Vorlen::TUINT32 NUM_SUBMESHES = 1;

  struct SubMesh
  {
    Vorlen::TMesh* pMesh = TNULL;
    Vorlen::TIndexPoolResourceInterface* pIndexPool = TNULL;
    Vorlen::TUINT16 uiValue = 0;
  };

  AWorldMesh() : m_pVertexPool(TNULL) {}
  ~AWorldMesh() override;

  using Vorlen::TMesh::Create;
  // A vertex pool from the world vertex factory of the render interface.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiNumVertices);
  void OnDestroy() override;

  // Null (reported) for an index of NUM_SUBMESHES or more.
  SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TVertexPoolResourceInterface* GetVertexPool() const { return m_pVertexPool; }
  // Pair each Lock with one Unlock, whatever Lock returned.
  Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer);
  void Unlock(Vorlen::TUINT16 a_uiNumVertices);

  // Shared by the grass mesh: a pool of the world vertex factory, and what
  // the destruction of such a mesh frees.
  static Vorlen::TVertexPoolResourceInterface* CreateVertexPool(Vorlen::TUINT16 a_uiNumVertices);
  static void ReleaseMesh(Vorlen::TMesh* a_pMesh, SubMesh& a_rSubMesh, Vorlen::TVertexPoolResourceInterface*& a_rpVertexPool);

private:
  SubMesh m_oSubMesh;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
};
