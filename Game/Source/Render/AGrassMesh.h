// A grass mesh: world vertices (position, shell direction, light weights,
// texture coordinates) in one vertex pool and one sub-mesh whose index pool
// holds a triangle strip.
#pragma once

#include "Render/AWorldMesh.h"

class AGrassMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AGrassMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = AWorldMesh::FLAG_LOCKED;

  AGrassMesh();
  // Frees the pools still held.
  ~AGrassMesh() override;

  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  using Vorlen::TMesh::Create;
  // Hands the material back to the model loader and frees the vertex pool.
  void OnDestroy() override;

  // A vertex pool of a_uiMaxVertices world vertices; false, the mesh left
  // uncreated, when it cannot be made or the mesh was created already.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices);
  // False (nothing to unlock) when the pool cannot be locked.
  virtual Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer);
  // 0xFFFF keeps the pool's vertex count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();

  // Null (reported) for an index other than 0.
  AWorldMesh::SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }

private:
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  AWorldMesh::SubMesh m_oSubMesh;
};
