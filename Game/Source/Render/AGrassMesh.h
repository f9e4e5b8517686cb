// A grass mesh: as a world mesh, its one sub-mesh kept inside it.
// Least version: only what its callers need so far.
#pragma once

#include "Render/AWorldMesh.h"

class AGrassMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AGrassMesh, Vorlen::TMesh)

public:
  AGrassMesh() : m_pVertexPool(TNULL) {}
  ~AGrassMesh() override;

  void OnDestroy() override;

  // Null (reported) for an index of AWorldMesh::NUM_SUBMESHES or more.
  AWorldMesh::SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TVertexPoolResourceInterface* GetVertexPool() const { return m_pVertexPool; }
  Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer);
  void Unlock(Vorlen::TUINT16 a_uiNumVertices);

protected:
  AWorldMesh::SubMesh m_oSubMesh;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
};
