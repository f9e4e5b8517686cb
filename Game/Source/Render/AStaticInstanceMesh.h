// A statically instanced mesh: one pool of 44-byte world vertices shared by
// several sub-meshes, each with its own pool of 16-bit indices.
#pragma once

#include "Render/TMesh.h"
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {
class TIndexPoolResourceInterface;
}

class AStaticInstanceMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AStaticInstanceMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = 0x8000;

  // Of a sub-mesh only its index pool is used; it goes with the record.
  struct SubMesh
  {
    SubMesh() : pIndexPool(TNULL) {}
    ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    Vorlen::TIndexPoolResourceInterface* pIndexPool;
  };

  AStaticInstanceMesh();
  // Frees what is still held.
  ~AStaticInstanceMesh() override;

  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  using Vorlen::TMesh::Create;
  // Hands the material back to the model loader and frees the pools.
  void OnDestroy() override;

  // The vertex pool and a_uiNumSubMeshes sub-meshes; false, the mesh left
  // uncreated, when the pool cannot be made or the mesh was created already.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices, Vorlen::TUINT16 a_uiNumSubMeshes);
  // False (nothing to unlock) when the pool cannot be locked.
  virtual Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer);
  // 0xFFFF keeps the pool's vertex count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();

  // Null (reported) for an index of the sub-mesh count or more.
  SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TUINT16 GetNumSubMeshes() const { return m_uiNumSubMeshes; }
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }

private:
  void DestroyResources();

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TUINT16 m_uiNumSubMeshes;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  SubMesh* m_pSubMeshes;
};
