// A block of one device index buffer of 16-bit indices. A managed block packs
// the system-memory copies of several managed pools and rebuilds the buffer
// whenever a pool joins; a dynamic block belongs to one dynamic pool and is
// filled anew with a discarding lock. Dynamic blocks are remade after a lost
// device.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TResource.h"
#include "Vorlen/TFreeList.h"

namespace Vorlen {

class TIndexPoolResource;

class TIndexBlockResource : public TResource
{
  TDECLARE_CLASS(TIndexBlockResource, TResource)
  TDECLARE_FREELIST_ALLOCATOR(TIndexBlockResource)

public:
  // Block flags.
  enum FLAGS : TUINT32
  {
    FLAGS_MANAGED = 0x1,
    FLAGS_DYNAMIC = 0x2,
  };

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

  TBOOL Validate() override;
  void Invalidate() override;
  // Only a dynamic block lets its buffer go with the device, and makes a new
  // one after the reset.
  TBOOL TryInvalidate() override;
  TBOOL TryValidate() override;

  using TResource::Create;
  TBOOL Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT32 a_uiFlags);

  // True when both the block and the pool are managed and the pool's
  // indices fit in what is left, with one to spare.
  TBOOL CanFit(TIndexPoolResource* a_pPool) const;
  TBOOL AttachPool(TIndexPoolResource* a_pPool);
  // True when the block was left empty and destroyed.
  TBOOL DettachPool(TIndexPoolResource* a_pPool);
  void ChildIndexUsedChanged(TINT32 a_iChange);

  // A device lock of the whole buffer; pools pass 0 as the count.
  TBOOL Lock(TIndexPoolResourceInterface::LockBuffer* a_pLockBuffer, TUINT16 a_uiNumIndices);
  void Unlock();
  TBOOL CreateHAL();
  void DestroyHAL();

  TBOOL GetHALBuffer(HALBuffer* a_pHALBuffer) const;

  TIndexFactoryResourceInterface* GetFactory() const { return m_pFactory; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  TUINT16 GetMaxIndices() const { return m_uiMaxIndices; }
  TUINT32 GetIndicesUsed() const { return m_uiIndicesUsed; }
  TUINT32 GetLockCount() const { return m_uiLockCount; }
  TBOOL IsLocked() const { return m_uiLockCount != 0; }

private:
  // Packs the managed pools below the block into its buffer.
  void Rebuild();
  void CopyFields(const TIndexBlockResource& a_rOther);

  TIndexFactoryResourceInterface* m_pFactory;
  TUINT32 m_uiFlags;
  TUINT16 m_uiMaxIndices;
  TUINT32 m_uiIndicesUsed;
  TUINT32 m_uiLockCount;
  HALBuffer m_HALBuffer;
};

}  // namespace Vorlen
