// What the vertex and index resources of the Direct3D 8 back end share,
// written once: the steps of blocks, pools and factories. Each template is
// the base of the vertex class and of the index class (the class itself is
// its first argument). Those classes keep their fields under their own
// names and hand over what differs through a few private members that the
// templates call:
//
//   block: Capacity(), Used(), FitsIn(needed), PoolCount(pool),
//          SetPoolOffset(pool, offset), CopyPool(lock, pool, first, count),
//          PrepareLock(lock), CreateBuffers(device, usage, pool),
//          ReleaseBuffers(), LockBuffers(lock, flags), UnlockBuffers(),
//          FactoryClass(), PoolClass() and the assertion texts
//          ms_szDettachAssert and ms_szUsedAssert;
//   pool:  Capacity(), Count(), Offset(), MaxStaticCount(factory),
//          AllocateManaged(), FreeManaged(), LockManaged(lock),
//          TellBlock(block, change), SetHALOffset(buffer, offset);
//   factory: the assertion texts ms_szPoolAssert and ms_szBlockAssert.
//
// The definitions are in TBufferResourcesImpl.h; each class's source
// instantiates its template.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/TResource.h"

namespace Vorlen {

// A block of device buffers that packs the managed pools of its factory, or
// holds the one dynamic pool that owns it.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
class TBufferBlockResource : public TResource
{
public:
  // Block flags.
  enum FLAGS : TUINT32
  {
    FLAGS_MANAGED = 0x1,
    FLAGS_DYNAMIC = 0x2,
  };

  TBOOL Validate() override;
  void Invalidate() override;
  // Only a dynamic block lets its buffers go with the device, and makes new
  // ones after the reset.
  TBOOL TryInvalidate() override;
  TBOOL TryValidate() override;

  using TResource::Create;
  TBOOL Create(TFactoryInterface* a_pFactory, TUINT16 a_uiCapacity, TUINT32 a_uiFlags);

  // True when both the block and the pool are managed and the pool's
  // vertices or indices fit in what is left (the block decides whether
  // exactly filling it fits).
  TBOOL CanFit(TPool* a_pPool) const;
  TBOOL AttachPool(TPool* a_pPool);
  // True when the block was left empty and destroyed.
  TBOOL DettachPool(TPool* a_pPool);

  // Device locks of the whole buffers; pools pass 0 as the count.
  TBOOL Lock(TLockBuffer* a_pLockBuffer, TUINT16 a_uiCount);
  void Unlock();
  TBOOL CreateHAL();
  void DestroyHAL();

  TFactoryInterface* GetFactory() const { return Self().m_pFactory; }
  TUINT32 GetFlags() const { return Self().m_uiFlags; }
  TUINT32 GetLockCount() const { return Self().m_uiLockCount; }
  TBOOL IsLocked() const { return Self().m_uiLockCount != 0; }

protected:
  TBufferBlockResource() = default;
  TBufferBlockResource(const TBufferBlockResource&) = default;
  TBufferBlockResource& operator=(const TBufferBlockResource&) = default;

  // Adds a change of a member's count to the used count, never below 0.
  void ChildUsedChanged(TINT32 a_iChange);

private:
  // Packs the managed pools below the block into its buffers.
  void Rebuild();

  TBlock& Self() { return static_cast<TBlock&>(*this); }
  const TBlock& Self() const { return static_cast<const TBlock&>(*this); }
};

// A pool: a managed pool keeps a system-memory copy and shares a managed
// block; a dynamic pool writes straight into a dynamic block of its own.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
class TBufferPoolResource : public TPoolInterface
{
public:
  typedef typename TPoolInterface::LockBuffer LockBuffer;
  typedef typename TBlock::HALBuffer HALBuffer;

  TBOOL Validate() override;
  void Invalidate() override;
  void OnDestroy() override;
  TBOOL Lock(LockBuffer* a_pLockBuffer) override;
  // The final unlock publishes the count.
  void Unlock(TUINT16 a_uiCount) override;
  // A dynamic request becomes the dynamic flag; a managed pool gets its
  // system-memory copy.
  using TPoolInterface::Create;
  TBOOL Create(TFactoryInterface* a_pFactory, TUINT16 a_uiCapacity, TUINT16 a_uiFlags) override;

  TResource* GetParent() const { return this->Parent(); }
  // Validates the pool and its block and hands out the block's buffers with
  // the pool's first element in them.
  TBOOL GetHALBuffer(HALBuffer* a_pHALBuffer);

protected:
  TBufferPoolResource() = default;
  TBufferPoolResource(const TBufferPoolResource&) = default;
  TBufferPoolResource& operator=(const TBufferPoolResource&) = default;

  // The block the pool is attached to, or null.
  TBlock* GetBlock() const;

private:
  TPool& Self() { return static_cast<TPool&>(*this); }
};

// A factory: makes pools and the blocks they are packed into.
template <class TFactory, class TFactoryInterface, class TPoolInterface, class TPool, class TBlock>
class TBufferFactoryResource : public TFactoryInterface
{
public:
  TPoolInterface* CreatePoolResource(TUINT16 a_uiCapacity, TUINT16 a_uiFlags) override;

  // The first block below the factory, oldest first, that the pool fits in;
  // null for a dynamic pool, which never shares.
  TBlock* FindBlockResource(TPool* a_pPool);
  TBlock* CreateBlockResource(TUINT16 a_uiCapacity, TUINT32 a_uiFlags);
};

}  // namespace Vorlen
