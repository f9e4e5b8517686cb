// A block of one device index buffer of 16-bit indices. A managed block packs
// the system-memory copies of several managed pools and rebuilds the buffer
// whenever a pool joins; a dynamic block belongs to one dynamic pool and is
// filled anew with a discarding lock. Dynamic blocks are remade after a lost
// device. The steps it shares with the vertex block are in
// TBufferResources.h.
#pragma once

#include "D3D8/D3D8.h"
#include "Platform/DX8/TBufferResources.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Vorlen/TFreeList.h"

namespace Vorlen {

class TIndexPoolResource;
class TIndexBlockResource;

typedef TBufferBlockResource<TIndexBlockResource, TIndexPoolResource, TIndexFactoryResourceInterface,
                             TIndexPoolResourceInterface::LockBuffer>
    TIndexBlockResourceBase;

class TIndexBlockResource : public TIndexBlockResourceBase
{
  TDECLARE_CLASS(TIndexBlockResource, TResource)
  TDECLARE_FREELIST_ALLOCATOR(TIndexBlockResource)

public:
  struct HALBuffer
  {
    HALBuffer() : uiIndexOffset(0), pIndexBuffer(TNULL) {}

    // First index of the asking pool; 0 in the block's own copy.
    TUINT16 uiIndexOffset;
    IDirect3DIndexBuffer8* pIndexBuffer;
  };

  TIndexBlockResource();
  // Member by member: a copy holds its own reference on the device buffer; a
  // moved-from block lets go of it.
  TIndexBlockResource(const TIndexBlockResource& a_rOther);
  TIndexBlockResource(TIndexBlockResource&& a_rOther);
  TIndexBlockResource& operator=(const TIndexBlockResource& a_rOther);
  TIndexBlockResource& operator=(TIndexBlockResource&& a_rOther);
  ~TIndexBlockResource() override;

  // A new block from the class's free list; null without memory.
  static TIndexBlockResource* CreateNew();

  void ChildIndexUsedChanged(TINT32 a_iChange) { ChildUsedChanged(a_iChange); }

  TBOOL GetHALBuffer(HALBuffer* a_pHALBuffer) const;

  TUINT16 GetMaxIndices() const { return m_uiMaxIndices; }
  TUINT32 GetIndicesUsed() const { return m_uiIndicesUsed; }

private:
  friend TIndexBlockResourceBase;

  static constexpr const char* ms_szDettachAssert = "TTRUE == Parent()->IsExactly( &TGetClass( TIndexFactoryResource ) )";
  static constexpr const char* ms_szUsedAssert = "m_uiIndicesUsed >= TUINT( -a_iChange )";

  TUINT16& Capacity() { return m_uiMaxIndices; }
  TUINT32& Used() { return m_uiIndicesUsed; }
  TUINT32 Used() const { return m_uiIndicesUsed; }
  // Strict: a pool that would fill the block exactly does not fit.
  TBOOL FitsIn(TUINT32 a_uiNeeded) const { return TUINT32(m_uiMaxIndices) > a_uiNeeded; }
  static TUINT32 PoolCount(const TIndexPoolResource* a_pPool);
  static void SetPoolOffset(TIndexPoolResource* a_pPool, TUINT16 a_uiOffset);
  static TClass* FactoryClass();
  static TClass* PoolClass();
  // Copies a_uiCount indices of the pool's managed copy to a_uiFirst in the
  // locked buffer.
  void CopyPool(const TIndexPoolResourceInterface::LockBuffer& a_rLockBuffer, TIndexPoolResource* a_pPool, TUINT32 a_uiFirst,
                TUINT32 a_uiCount);
  void PrepareLock(TIndexPoolResourceInterface::LockBuffer*) {}
  TBOOL CreateBuffers(IDirect3DDevice8* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool);
  void ReleaseBuffers();
  void LockBuffers(TIndexPoolResourceInterface::LockBuffer* a_pLockBuffer, DWORD a_uiFlags);
  void UnlockBuffers();
  void CopyFields(const TIndexBlockResource& a_rOther);

  TIndexFactoryResourceInterface* m_pFactory;
  TUINT32 m_uiFlags;
  TUINT16 m_uiMaxIndices;
  TUINT32 m_uiIndicesUsed;
  TUINT32 m_uiLockCount;
  HALBuffer m_HALBuffer;
};

}  // namespace Vorlen
