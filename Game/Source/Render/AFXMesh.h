// An effect mesh: the skin family's vertex format and sub-mesh records, one
// vertex pool from the skin vertex factory shared by its sub-meshes. This
// layer is platform-neutral; the Direct3D 8 mesh (AFXMeshHAL) queues the
// packets.
#pragma once

#include "Render/ASkinSubMesh.h"
#include "Render/TMesh.h"
#include "Render/TVertexPoolResourceInterface.h"

class AFXMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AFXMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = 0x8000;

  AFXMesh();
  ~AFXMesh() override;

  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  using Vorlen::TMesh::Create;
  // Hands the material back to the model loader and frees the pools.
  void OnDestroy() override;

  // A vertex pool of a_uiMaxVertices skin vertices and a_uiNumSubMeshes
  // sub-meshes; false when the pool cannot be made.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices, Vorlen::TUINT16 a_uiNumSubMeshes);
  // False (nothing to unlock) when the pool cannot be locked.
  virtual Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer);
  // 0xFFFF keeps the pool's vertex count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();

  Vorlen::TUINT16 GetNumSubMeshes() const { return m_uiNumSubMeshes; }
  // Null (reported) for an index of GetNumSubMeshes() or more.
  ASkinSubMesh* GetSubMesh(Vorlen::TUINT16 a_uiIndex);
  ASkinSubMesh* GetSubMeshes() const { return m_pSubMeshes; }
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  Vorlen::TBOOL IsLocked() const { return (m_uiFlags & FLAG_LOCKED) != 0; }

private:
  Vorlen::TBOOL CreateResource();
  void DestroyResource();

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TUINT16 m_uiNumSubMeshes;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  ASkinSubMesh* m_pSubMeshes;
};
