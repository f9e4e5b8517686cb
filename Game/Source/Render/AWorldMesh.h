// A mesh of the world: one vertex pool of 44-byte world vertices (position,
// normal, baked light colour, texture coordinates) and one sub-mesh whose
// index pool holds a triangle strip.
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
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = 0x8000;
  // Pool flags of the vertex pool.
  static constexpr Vorlen::TUINT16 VERTEX_POOL_FLAGS = 1;

  // A sub-mesh: its index pool, made by the model loader, goes with it.
  struct SubMesh
  {
    SubMesh() : pMesh(TNULL), uiUnknown(0), uiValue(0), pIndexPool(TNULL) {}
    ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    // The mesh it belongs to (a world or grass mesh).
    Vorlen::TMesh* pMesh;
    Vorlen::TUINT16 uiUnknown;
    // Copied from the model data; nothing draws with it.
    Vorlen::TUINT16 uiValue;
    Vorlen::TIndexPoolResourceInterface* pIndexPool;
  };

  AWorldMesh();
  ~AWorldMesh() override;

  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  using Vorlen::TMesh::Create;
  // Hands the material back to the model loader and frees the pools.
  void OnDestroy() override;

  // A vertex pool of a_uiMaxVertices world vertices and the sub-mesh; false,
  // the mesh left uncreated, when the pool cannot be made or the mesh was
  // created already.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices);
  // False (nothing to unlock) when the pool cannot be locked.
  virtual Vorlen::TBOOL Lock(Vorlen::TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer);
  // 0xFFFF keeps the pool's vertex count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();

  // Null (reported) for an index of NUM_SUBMESHES or more.
  SubMesh* GetSubMesh(Vorlen::TUINT32 a_uiIndex);
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  Vorlen::TBOOL IsLocked() const { return (m_uiFlags & FLAG_LOCKED) != 0; }

  // Shared with the other families of world vertices: a pool from the
  // render interface's world vertex factory, null (reported) without one.
  static Vorlen::TVertexPoolResourceInterface* CreateWorldVertexPool(Vorlen::TUINT16 a_uiMaxVertices);
  static void DestroyPool(Vorlen::TResource* a_pPool);

private:
  Vorlen::TBOOL CreateResource();
  void DestroyResource();

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  SubMesh* m_pSubMeshes;
};
