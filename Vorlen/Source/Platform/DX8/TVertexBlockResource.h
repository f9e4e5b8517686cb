// A block of device vertex buffers, one per stream of its factory's format.
// A managed block packs the system-memory copies of several managed pools
// into buffers of the managed pool and rebuilds them whenever a pool joins;
// a dynamic block belongs to one dynamic pool and is filled anew with a
// discarding lock. Dynamic blocks are remade after a lost device.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/TResource.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "Vorlen/TFreeList.h"

namespace Vorlen {

class TVertexPoolResource;

class TVertexBlockResource : public TResource
{
  TDECLARE_CLASS(TVertexBlockResource, TResource)
  TDECLARE_FREELIST_ALLOCATOR(TVertexBlockResource)

public:
  // Block flags.
  enum FLAGS : TUINT32
  {
    FLAGS_MANAGED = 0x1,
    FLAGS_DYNAMIC = 0x2,
  };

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

  TBOOL Validate() override;
  void Invalidate() override;
  // Only a dynamic block lets its buffers go with the device, and makes new
  // ones after the reset.
  TBOOL TryInvalidate() override;
  TBOOL TryValidate() override;

  using TResource::Create;
  TBOOL Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT32 a_uiFlags);

  // True when both the block and the pool are managed and the pool's
  // vertices fit in what is left.
  TBOOL CanFit(TVertexPoolResource* a_pPool) const;
  TBOOL AttachPool(TVertexPoolResource* a_pPool);
  // True when the block was left empty and destroyed.
  TBOOL DettachPool(TVertexPoolResource* a_pPool);
  void ChildVertexUsedChanged(TINT32 a_iChange);

  // Device locks of the whole buffers; pools pass 0 as the count.
  TBOOL Lock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer, TUINT16 a_uiNumVertices);
  void Unlock();
  TBOOL CreateHAL();
  void DestroyHAL();

  TBOOL GetHALBuffer(HALBuffer* a_pHALBuffer) const;

  TVertexFactoryResourceInterface* GetFactory() const { return m_pFactory; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  TUINT32 GetVerticesUsed() const { return m_uiVerticesUsed; }
  TUINT32 GetLockCount() const { return m_uiLockCount; }
  TBOOL IsLocked() const { return m_uiLockCount != 0; }

private:
  // Packs the managed pools below the block into its buffers.
  void Rebuild();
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
