// A mesh of the Sys family: a vertex pool of 24-byte vertices (position,
// A8R8G8B8 colour, one texture coordinate) and a pool of 16-bit indices,
// locked, filled and unlocked by its owner, typically every frame.
#pragma once

#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TMesh.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "Vorlen/TString8.h"

class ASysMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(ASysMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 FLAG_LOCKED = 0x8000;
  static constexpr Vorlen::TUINT32 VERTEX_SIZE = 24;

  // Pool options of CreatePools: for each pool the first set bit of its
  // group gives its kind; none gives kind 0.
  enum POOLFLAGS : Vorlen::TUINT32
  {
    POOLFLAGS_VERTEX1 = 0x01,
    POOLFLAGS_VERTEX2 = 0x02,
    POOLFLAGS_VERTEX4 = 0x04,
    POOLFLAGS_INDEX1 = 0x08,
    POOLFLAGS_INDEX2 = 0x10,
    POOLFLAGS_INDEX4 = 0x20,
    // The indices form a triangle strip; clear, a triangle list.
    POOLFLAGS_STRIP = 0x40,
  };

  // Index pool flags of the two primitive kinds.
  static constexpr Vorlen::TUINT16 INDEXPOOL_STRIP = 8;
  static constexpr Vorlen::TUINT16 INDEXPOOL_LIST = 16;

  struct LockBuffer
  {
    Vorlen::TVertexPoolResourceInterface::LockBuffer oVertices;
    Vorlen::TIndexPoolResourceInterface::LockBuffer oIndices;
  };

  ASysMesh();
  // Frees pools still held.
  ~ASysMesh() override;

  // True at once when validated; false while a pool is missing.
  Vorlen::TBOOL Validate() override;
  // Destroys the pools.
  void Invalidate() override;
  using Vorlen::TMesh::Create;

  // Keeps the name and marks the mesh created, without pools.
  virtual Vorlen::TBOOL Create(void* a_pUnused, const char* a_szName);
  // The pools, and the mesh created; false (nothing kept) when a pool
  // cannot be made.
  virtual Vorlen::TBOOL CreatePools(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices, Vorlen::TUINT16 a_uiMaxIndices);
  // Both pools; false, nothing left locked, when either cannot be locked.
  virtual Vorlen::TBOOL Lock(LockBuffer& a_rLockBuffer);
  // A count whose low 16 bits are 0xFFFF keeps the pool's count.
  virtual void Unlock(Vorlen::TUINT32 a_uiNumVertices, Vorlen::TUINT32 a_uiNumIndices);
  virtual Vorlen::TVertexPoolResourceInterface* GetVertexPool();
  virtual Vorlen::TIndexPoolResourceInterface* GetIndexPool();

  Vorlen::TBOOL IsLocked() const { return (m_uiFlags & FLAG_LOCKED) != 0; }
  Vorlen::TUINT32 GetMeshFlags() const { return m_uiFlags; }
  Vorlen::TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  Vorlen::TUINT16 GetMaxIndices() const { return m_uiMaxIndices; }
  const Vorlen::TString8& GetName() const { return m_oName; }

private:
  Vorlen::TBOOL CreateResource();
  void DestroyResources();

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT16 m_uiMaxVertices;
  Vorlen::TUINT16 m_uiMaxIndices;
  Vorlen::TString8 m_oName;
  Vorlen::TVertexPoolResourceInterface* m_pVertexPool;
  Vorlen::TIndexPoolResourceInterface* m_pIndexPool;
};
