// A block of device vertex buffers, one per stream of its factory's format.
// A managed block packs the system-memory copies of several managed pools
// into buffers of the managed pool and rebuilds them whenever a pool joins;
// a dynamic block belongs to one dynamic pool and is filled anew with a
// discarding lock. Dynamic blocks are remade after a lost device. The steps
// it shares with the index block are in TBufferResources.h.
#pragma once

#include "D3D8/D3D8.h"
#include "Platform/DX8/TBufferResources.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "Vorlen/TFreeList.h"

namespace Vorlen {

class TVertexPoolResource;
class TVertexBlockResource;

typedef TBufferBlockResource<TVertexBlockResource, TVertexPoolResource, TVertexFactoryResourceInterface,
                             TVertexPoolResourceInterface::LockBuffer>
    TVertexBlockResourceBase;

class TVertexBlockResource : public TVertexBlockResourceBase
{
  TDECLARE_CLASS(TVertexBlockResource, TResource)
  TDECLARE_FREELIST_ALLOCATOR(TVertexBlockResource)

public:
  struct HALBuffer
  {
    HALBuffer() : uiNumStreams(0), uiVertexOffset(0)
    {
      for (IDirect3DVertexBuffer8*& rpBuffer : apVertexBuffers) rpBuffer = TNULL;
    }

    TUINT32 uiNumStreams;
    // First vertex of the asking pool; 0 in the block's own copy.
    TUINT16 uiVertexOffset;
    IDirect3DVertexBuffer8* apVertexBuffers[TVertexFactoryFormat::MAX_NUM_STREAMS];
  };

  TVertexBlockResource();
  // Member by member: a copy holds its own references on the device buffers.
  TVertexBlockResource(const TVertexBlockResource& a_rOther);
  TVertexBlockResource& operator=(const TVertexBlockResource& a_rOther);
  ~TVertexBlockResource() override;

  // A new block from the class's free list; null without memory.
  static TVertexBlockResource* CreateNew();

  void ChildVertexUsedChanged(TINT32 a_iChange) { ChildUsedChanged(a_iChange); }

  TBOOL GetHALBuffer(HALBuffer* a_pHALBuffer) const;

  TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  TUINT32 GetVerticesUsed() const { return m_uiVerticesUsed; }

private:
  friend TVertexBlockResourceBase;

  static constexpr const char* ms_szDettachAssert = "TTRUE == Parent()->IsExactly( &TGetClass( TVertexFactoryResource ) )";
  static constexpr const char* ms_szUsedAssert = "m_uiVerticesUsed >= TUINT( -a_iChange )";

  TUINT16& Capacity() { return m_uiMaxVertices; }
  TUINT32& Used() { return m_uiVerticesUsed; }
  TUINT32 Used() const { return m_uiVerticesUsed; }
  // Equality fits: a pool may fill the block exactly.
  TBOOL FitsIn(TUINT32 a_uiNeeded) const { return TUINT32(m_uiMaxVertices) >= a_uiNeeded; }
  static TUINT32 PoolCount(const TVertexPoolResource* a_pPool);
  static void SetPoolOffset(TVertexPoolResource* a_pPool, TUINT16 a_uiOffset);
  static TClass* FactoryClass();
  static TClass* PoolClass();
  // Copies a_uiCount vertices of each stream of the pool's managed copy to
  // a_uiFirst in the locked buffers.
  void CopyPool(const TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer, TVertexPoolResource* a_pPool, TUINT32 a_uiFirst,
                TUINT32 a_uiCount);
  void PrepareLock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer);
  TBOOL CreateBuffers(IDirect3DDevice8* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool);
  void ReleaseBuffers();
  void LockBuffers(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer, DWORD a_uiFlags);
  void UnlockBuffers();
  // Every field of this class, with a reference on each device buffer.
  void CopyFields(const TVertexBlockResource& a_rOther);

  TVertexFactoryResourceInterface* m_pFactory;
  TUINT32 m_uiFlags;
  TUINT16 m_uiMaxVertices;
  TUINT32 m_uiVerticesUsed;
  TUINT32 m_uiLockCount;
  HALBuffer m_HALBuffer;
};

}  // namespace Vorlen
