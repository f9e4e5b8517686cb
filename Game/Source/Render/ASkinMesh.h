// A skinned mesh: one vertex pool of 40-byte skin vertices (position,
// normal, four weight bytes, four bone-reference bytes, texture
// coordinates) shared by its sub-meshes, each a triangle strip blended from
// its own list of at most 28 bones. This layer is platform-neutral; the
// Direct3D 8 mesh (ASkinMeshHAL) queues the packets.
#pragma once

#include "Render/ASkinSubMesh.h"
#include "Render/TMesh.h"
#include "Render/TVertexPoolResourceInterface.h"

class ASkinMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(ASkinMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 VERTEX_SIZE = 40;
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = 0x8000;
  // Pool flags of the vertex pool.
  static constexpr Vorlen::TUINT16 VERTEX_POOL_FLAGS = 1;

  typedef ASkinSubMesh SubMesh;

  ASkinMesh();
  ~ASkinMesh() override;

  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  using Vorlen::TMesh::Create;
  // Hands the material back to the model loader and frees the pools.
  void OnDestroy() override;

  // A vertex pool of a_uiMaxVertices skin vertices and a_uiNumSubMeshes
  // sub-meshes; false, the mesh left uncreated, when the pool cannot be made
  // or the mesh was created already.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices, Vorlen::TUINT16 a_uiNumSubMeshes);
  // False (nothing to unlock) when the pool cannot be locked.
  virtual Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer);
  // 0xFFFF keeps the pool's vertex count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();

  Vorlen::TUINT16 GetNumSubMeshes() const { return m_uiNumSubMeshes; }
  // Null (reported) for an index of GetNumSubMeshes() or more.
  ASkinSubMesh* GetSubMesh(Vorlen::TUINT16 a_uiIndex);
  // The sub-meshes as one array (null without any).
  ASkinSubMesh* GetSubMeshes() const { return m_pSubMeshes; }
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  Vorlen::TBOOL IsLocked() const { return (m_uiFlags & FLAG_LOCKED) != 0; }

  // Shared with the effects family: a pool from the render interface's
  // skin vertex factory, null (reported) without one.
  static Vorlen::TVertexPoolResourceInterface* CreateSkinVertexPool(Vorlen::TUINT16 a_uiMaxVertices);

private:
  Vorlen::TBOOL CreateResource();
  void DestroyResource();

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TUINT16 m_uiNumSubMeshes;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  ASkinSubMesh* m_pSubMeshes;
};
