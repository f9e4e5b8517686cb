// The definitions of the shared vertex and index resource steps
// (TBufferResources.h). Included by the sources of the six resource
// classes, each of which instantiates its template.
#pragma once

#include "Platform/DX8/TBufferResources.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

// Blocks

template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Create(TFactoryInterface* a_pFactory, TUINT16 a_uiCapacity,
                                                                                 TUINT32 a_uiFlags)
{
  // The flags stored here steer the block's later life. FLAGS_MANAGED marks a block that several
  // pools can share and that Rebuild refills; FLAGS_DYNAMIC marks one that is locked and rewritten
  // directly. With neither flag, Lock refuses the block.
  Self().m_pFactory = a_pFactory;
  Self().Capacity() = a_uiCapacity;
  Self().m_uiFlags = a_uiFlags;
  return TResource::Create();
}

// Sharing needs both sides to be managed. The test adds the pool's count to what is already
// claimed, so with 900 in use and a pool of 100, FitsIn is asked about 1000.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::CanFit(TPool* a_pPool) const
{
  return (Self().m_uiFlags & FLAGS_MANAGED) && (a_pPool->GetFlags() & TPool::FLAGS_MANAGED) &&
         Self().FitsIn(Self().Used() + TBlock::PoolCount(a_pPool));
}

// Makes the block the pool's parent and charges the pool's count to the used sum. A managed block
// then drops its buffers, so it must not be locked at this point: Invalidate asserts a lock count
// of zero. A dynamic block keeps its buffers.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::AttachPool(TPool* a_pPool)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pPool ))) return TFALSE;

  Self().Used() += TBlock::PoolCount(a_pPool);
  a_pPool->SetParent(this);
  // The buffers are made again with the new member at the next validation.
  if (Self().m_uiFlags & FLAGS_MANAGED) Invalidate();
  return TTRUE;
}

// Hands the pool back to the block's own parent, the factory, and takes its count off the used
// sum, stopping at zero. Returns TTRUE when that left the block empty and up for destruction,
// TFALSE while it stays in use. The remaining pools keep their offsets until the next Rebuild.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::DettachPool(TPool* a_pPool)
{
  TResource* pParent = Parent();
  TASSERT_TEXT(pParent != TNULL && pParent->IsExactly(TBlock::FactoryClass()), TBlock::ms_szDettachAssert, "TASSERT");

  a_pPool->SetParent(pParent);
  const TUINT32 uiCount = TBlock::PoolCount(a_pPool);
  TUINT32& ruiUsed = Self().Used();
  ruiUsed = uiCount <= ruiUsed ? ruiUsed - uiCount : 0;

  // The pool was moved to the factory above, so it no longer counts as a child here. Both tests
  // are needed: a pool with a count of zero adds nothing to the sum but is still a member.
  if (ruiUsed == 0 && FirstChild() == TNULL)
  {
    if (GetRenderer()) GetRenderer()->DestroyResource(this);
    return TTRUE;
  }
  return TFALSE;
}

// Keeps the used sum in step when a member's count changes while it is attached. The change is
// signed, the sum is not.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
void TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::ChildUsedChanged(TINT32 a_iChange)
{
  TUINT32& ruiUsed = Self().Used();
  if (a_iChange < 0)
  {
    TASSERT_TEXT(ruiUsed >= TUINT32(-a_iChange), TBlock::ms_szUsedAssert, "TASSERT");
    // The sum never goes below nothing.
    if (ruiUsed < TUINT32(-a_iChange))
    {
      ruiUsed = 0;
      return;
    }
  }
  // A negative change works through unsigned wrap-around: 100 in use and a change of -30 gives 70.
  // The early return above keeps a change larger than the sum from wrapping to a huge value.
  ruiUsed += TUINT32(a_iChange);
}

// Creates the device buffers and, for a managed block, refills them from the member pools before
// the base class completes the validation. A dynamic block starts with no contents, as its user
// writes them after Lock.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Validate()
{
  if (IsValid() && IsCreated()) return TTRUE;
  if (!CreateHAL()) return TFALSE;
  if (Self().m_uiFlags & FLAGS_MANAGED) Rebuild();
  return TResource::Validate();
}

// Packs the managed member pools one behind the other in the order the walk meets them, giving
// each its new offset and copying its data into the locked buffers. Offsets can therefore change
// with every rebuild, and callers must fetch them afterwards.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
void TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Rebuild()
{
  TLockBuffer oLockBuffer;
  if (!Lock(&oLockBuffer, 0)) return;

  struct RebuildData
  {
    TBlock* pBlock;
    TLockBuffer* pLockBuffer;
    TUINT32 uiOffset;
  } oData = {&Self(), &oLockBuffer, 0};

  RecurseSimple(
      [](TResource* a_pResource, void* a_pUserData) -> TBOOL {
        RebuildData* pData = static_cast<RebuildData*>(a_pUserData);
        if (!a_pResource->IsExactly(TBlock::PoolClass())) return TTRUE;
        TPool* pPool = static_cast<TPool*>(a_pResource);
        if (!(pPool->GetFlags() & TPool::FLAGS_MANAGED)) return TTRUE;

        TBlock::SetPoolOffset(pPool, TUINT16(pData->uiOffset));

        // Nothing is written past the buffers: a member beyond the capacity
        // keeps what fits.
        const TUINT32 uiCapacity = pData->pBlock->Capacity();
        // Limiting the start to the capacity keeps the unsigned subtraction below from wrapping.
        // With a capacity of 1000 and pools of 400, 300 and 500, the offsets are 0, 400 and 700
        // and the third pool gets 300 elements copied. A fourth would start at 1000 and copy
        // nothing.
        const TUINT32 uiStart = pData->uiOffset < uiCapacity ? pData->uiOffset : uiCapacity;
        TUINT32 uiCount = TBlock::PoolCount(pPool);
        if (uiCount > uiCapacity - uiStart) uiCount = uiCapacity - uiStart;
        // Advances by the full count, not the shortened one, so that the pools after an overlong
        // member also find no room left.
        pData->uiOffset += TBlock::PoolCount(pPool);

        if (uiCount != 0) pData->pBlock->CopyPool(*pData->pLockBuffer, pPool, uiStart, uiCount);
        return TTRUE;
      },
      this, &oData);

  Unlock();
}

template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
void TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Invalidate()
{
  // Releasing the buffers under an open lock would leave its holder with dead pointers.
  TASSERT(Self().m_uiLockCount == 0);
  DestroyHAL();
  TResource::Invalidate();
}

// Lets go of dynamic blocks only. They live in D3DPOOL_DEFAULT, whose resources must be released
// before a Direct3D 8 device can be reset; Direct3D restores D3DPOOL_MANAGED buffers by itself.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::TryInvalidate()
{
  if (Self().m_uiFlags & FLAGS_DYNAMIC) Invalidate();
  return TTRUE;
}

// Counterpart of TryInvalidate: makes the dynamic buffers again. The result of Validate is not
// passed on, and a later Lock tries once more.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::TryValidate()
{
  if (Self().m_uiFlags & FLAGS_DYNAMIC) Validate();
  return TTRUE;
}

// Chooses usage and memory pool from the block's flags and leaves the creation itself to the
// concrete class. Fails when there is no renderer or device yet.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::CreateHAL()
{
  // Releases buffers from an earlier call first, so that a repeated creation does not leak them.
  DestroyHAL();

  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (!pDevice) return TFALSE;

  DWORD uiUsage = D3DUSAGE_WRITEONLY;
  if (Self().m_uiFlags & FLAGS_DYNAMIC) uiUsage |= D3DUSAGE_DYNAMIC;
  TRenderAdapter::Mode::Device* pCurrentDevice = pRenderer->GetCurrentDevice();
  if (pCurrentDevice && !pCurrentDevice->SupportsHardwareTransformations()) uiUsage |= D3DUSAGE_SOFTWAREPROCESSING;
  // Direct3D 8 does not accept D3DUSAGE_DYNAMIC together with D3DPOOL_MANAGED, so the usage above
  // and the pool here must follow the same flag.
  const D3DPOOL ePool = (Self().m_uiFlags & FLAGS_DYNAMIC) ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
  return Self().CreateBuffers(pDevice, uiUsage, ePool);
}

template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
void TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::DestroyHAL()
{
  Self().ReleaseBuffers();
}

// Locks the buffers from offset 0 and counts the lock. Each lock that returns TTRUE needs one
// Unlock.
template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
TBOOL TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Lock(TLockBuffer* a_pLockBuffer, TUINT16)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;
  Self().PrepareLock(a_pLockBuffer);

  DWORD uiFlags;
  if (Self().m_uiFlags & FLAGS_MANAGED)
  {
    // Validate is not called for a managed block, because Rebuild takes this lock from inside
    // Validate and would enter it again.
    uiFlags = D3DLOCK_NOSYSLOCK;
  }
  else if (Self().m_uiFlags & FLAGS_DYNAMIC)
  {
    // Without its buffers there is nothing to lock.
    if (!Validate()) return TFALSE;
    // D3DLOCK_DISCARD throws away the old contents and lets the driver hand out fresh memory
    // instead of waiting for the GPU. The holder must write again all that it wants drawn.
    uiFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
  }
  else
  {
    return TFALSE;
  }

  a_pLockBuffer->uiOffset = 0;
  Self().LockBuffers(a_pLockBuffer, uiFlags);
  Self().m_uiLockCount++;
  return TTRUE;
}

template <class TBlock, class TPool, class TFactoryInterface, class TLockBuffer>
void TBufferBlockResource<TBlock, TPool, TFactoryInterface, TLockBuffer>::Unlock()
{
  TASSERT(0 != Self().m_uiLockCount);
  // Keeps the unsigned count from wrapping below zero where the assertion does not stop the
  // program.
  if (Self().m_uiLockCount == 0) return;
  Self().UnlockBuffers();
  Self().m_uiLockCount--;
}

// Pools

template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
TBOOL TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::Create(TFactoryInterface* a_pFactory,
                                                                                             TUINT16 a_uiCapacity, TUINT16 a_uiFlags)
{
  // The request flag is swapped for the plain dynamic flag before the base class sees it, so the
  // kind tests further on deal with just two kinds, managed and dynamic.
  if (a_uiFlags & TPoolInterface::FLAGS_DYNAMIC_REQUEST)
  {
    a_uiFlags &= ~TUINT16(TPoolInterface::FLAGS_DYNAMIC_REQUEST);
    a_uiFlags |= TPoolInterface::FLAGS_DYNAMIC;
  }

  if (!TPoolInterface::Create(a_pFactory, a_uiCapacity, a_uiFlags)) return TFALSE;
  if (this->m_uiFlags & TPoolInterface::FLAGS_MANAGED) Self().AllocateManaged();
  return TTRUE;
}

// The parent link doubles as the record of membership. A new or detached pool hangs under its
// factory, which is not a TBlock, so the result is null until Validate has attached it.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
TBlock* TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::GetBlock() const
{
  TResource* pParent = this->Parent();
  return (pParent && pParent->IsExactly(&TGetClass(TBlock))) ? static_cast<TBlock*>(pParent) : TNULL;
}

// Finds the pool a place in a block. A managed pool joins an existing block with room, or opens a
// new one of the largest static size for others to share. A dynamic pool gets a block of its own,
// exactly as large as its capacity.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
TBOOL TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::Validate()
{
  if (this->IsCreated() && this->IsValid()) return TTRUE;
  if (!this->m_pFactory) return TFALSE;

  TFactory* pFactory = static_cast<TFactory*>(this->m_pFactory);
  TBlock* pBlock = pFactory->FindBlockResource(&Self());
  if (!pBlock)
  {
    const TUINT32 uiKind = this->m_uiFlags & TPoolInterface::FLAGS_KIND_MASK;
    if (uiKind == TPoolInterface::FLAGS_MANAGED)
      pBlock = pFactory->CreateBlockResource(TPool::MaxStaticCount(pFactory), TBlock::FLAGS_MANAGED);
    else if (uiKind == TPoolInterface::FLAGS_DYNAMIC)
      pBlock = pFactory->CreateBlockResource(Self().Capacity(), TBlock::FLAGS_DYNAMIC);
    else
      return TFALSE;
    if (!pBlock) return TFALSE;
  }

  pBlock->AttachPool(&Self());
  return TResource::Validate();
}

// Leaves the block, which may destroy it if this was the last member. A pool that is not both
// created and valid holds no place to give up.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
void TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::Invalidate()
{
  if (this->IsCreated() && this->IsValid())
  {
    TASSERT(this->m_uiLockCount == 0);
    TBlock* pBlock = GetBlock();
    TASSERT_TEXT(TDebug_IsValidAddress(pBlock), TPool::ms_szBlockAssert, "TASSERT");
    if (pBlock) pBlock->DettachPool(&Self());
  }
  TResource::Invalidate();
}

template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
void TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::OnDestroy()
{
  Self().FreeManaged();
  TPoolInterface::OnDestroy();
}

// Opens the pool for writing and returns TTRUE only if a_pLockBuffer was filled. The lock count
// goes up before the kind is looked at, so an attempt that fails later still has to be matched by
// Unlock; a bad pointer is turned away before counting.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
TBOOL TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::Lock(LockBuffer* a_pLockBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;

  const TUINT16 uiPreviousLocks = this->m_uiLockCount;
  this->m_uiLockCount++;
  // Only the outermost lock hands out memory; every lock needs its Unlock.
  if (uiPreviousLocks != 0) return TFALSE;

  const TUINT32 uiKind = this->m_uiFlags & TPoolInterface::FLAGS_KIND_MASK;
  if (uiKind == TPoolInterface::FLAGS_MANAGED)
  {
    // A managed pool serves the lock itself and does not involve its block.
    Self().LockManaged(a_pLockBuffer);
    return TTRUE;
  }
  if (uiKind == TPoolInterface::FLAGS_DYNAMIC)
  {
    // The first lock of a dynamic pool has no block yet; this attaches one. If that fails,
    // GetBlock returns null and the lock is refused below.
    Validate();
    TBlock* pBlock = GetBlock();
    if (pBlock && pBlock->Lock(a_pLockBuffer, 0))
    {
      Self().Offset() = TUINT16(a_pLockBuffer->uiOffset);
      return TTRUE;
    }
    return TFALSE;
  }
  return TFALSE;
}

// Closes one lock level. Only the outermost call has an effect; the counts passed by inner calls
// are ignored.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
void TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::Unlock(TUINT16 a_uiCount)
{
  TASSERT(this->m_uiLockCount > 0);
  if (this->m_uiLockCount == 0) return;
  if (--this->m_uiLockCount > 0) return;

  // The pool holds no more than its capacity.
  const TUINT16 uiCapacity = Self().Capacity();
  TASSERT_TEXT(a_uiCount <= uiCapacity, TPool::ms_szUnlockAssert, "TASSERT");
  if (a_uiCount > uiCapacity) a_uiCount = uiCapacity;

  TBlock* pBlock = GetBlock();
  TUINT16& ruiCount = Self().Count();
  // The block is told the difference, so this must run before the old count is overwritten. Going
  // from 200 to 150 passes -50; the casts to signed make that possible. A pool outside a block has
  // nobody to tell.
  if (a_uiCount != ruiCount && pBlock) TPool::TellBlock(pBlock, TINT32(a_uiCount) - TINT32(ruiCount));
  ruiCount = a_uiCount;

  const TUINT32 uiKind = this->m_uiFlags & TPoolInterface::FLAGS_KIND_MASK;
  if (uiKind == TPoolInterface::FLAGS_DYNAMIC)
  {
    // A lock that failed took no device lock to give back.
    if (pBlock && pBlock->IsLocked()) pBlock->Unlock();
  }
  else if (uiKind == TPoolInterface::FLAGS_MANAGED)
  {
    // Gives a pool that is not yet valid its place in a block now, rather than at the first draw.
    Validate();
  }
}

// Delivers the device buffers together with the pool's offset in them. The pool is validated
// first, as that may attach it to a block, and then the block, whose buffers may have been dropped
// when a member joined.
template <class TPool, class TPoolInterface, class TFactoryInterface, class TBlock, class TFactory>
TBOOL TBufferPoolResource<TPool, TPoolInterface, TFactoryInterface, TBlock, TFactory>::GetHALBuffer(HALBuffer* a_pHALBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  if (!Validate()) return TFALSE;

  TBlock* pBlock = GetBlock();
  if (!TVERIFY_TEXT(TDebug_IsValidAddress(pBlock), TPool::ms_szBlockAssert, "TASSERT")) return TFALSE;
  if (!pBlock->Validate() || !pBlock->GetHALBuffer(a_pHALBuffer)) return TFALSE;

  // Must come after the block's Validate, since a rebuild there can move the pool to another
  // offset.
  TPool::SetHALOffset(a_pHALBuffer, Self().Offset());
  return TTRUE;
}

// Factories

template <class TFactory, class TFactoryInterface, class TPoolInterface, class TPool, class TBlock>
TPoolInterface* TBufferFactoryResource<TFactory, TFactoryInterface, TPoolInterface, TPool, TBlock>::CreatePoolResource(TUINT16 a_uiCapacity,
                                                                                                                    TUINT16 a_uiFlags)
{
  // The new pool is created with the factory as its parent and stays there until its own Validate
  // moves it into a block.
  TRenderInterface* pRenderer = this->GetRenderer();
  TPool* pPool = pRenderer ? static_cast<TPool*>(pRenderer->CreateResource(&TGetClass(TPool), TNULL, this)) : TNULL;
  if (!TVERIFY_TEXT(TDebug_IsValidAddress(pPool), TFactory::ms_szPoolAssert, "TASSERT")) return TNULL;

  pPool->Create(this, a_uiCapacity, a_uiFlags);
  this->CreatePool(a_uiCapacity, a_uiFlags);
  return pPool;
}

template <class TFactory, class TFactoryInterface, class TPoolInterface, class TPool, class TBlock>
TBlock* TBufferFactoryResource<TFactory, TFactoryInterface, TPoolInterface, TPool, TBlock>::FindBlockResource(TPool* a_pPool)
{
  // Dynamic pools never share: a lock discards the whole buffer and would wipe out the other
  // members.
  if (a_pPool->GetFlags() & TPoolInterface::FLAGS_DYNAMIC) return TNULL;

  struct FindBlockData
  {
    TPool* pPool;
    TBlock* pBlock;
  } oData = {a_pPool, TNULL};

  this->RecurseSimple(
      [](TResource* a_pResource, void* a_pUserData) -> TBOOL {
        FindBlockData* pData = static_cast<FindBlockData*>(a_pUserData);
        if (!a_pResource->IsA(&TGetClass(TBlock))) return TTRUE;

        TBlock* pBlock = static_cast<TBlock*>(a_pResource);
        // A dying block is passed over, so that no pool joins one on its way out.
        if (pBlock->IsDying() || !pBlock->CanFit(pData->pPool)) return TTRUE;

        pData->pBlock = pBlock;
        // TFALSE ends the search, so the first block with room wins.
        return TFALSE;
      },
      this, &oData);
  return oData.pBlock;
}

template <class TFactory, class TFactoryInterface, class TPoolInterface, class TPool, class TBlock>
TBlock* TBufferFactoryResource<TFactory, TFactoryInterface, TPoolInterface, TPool, TBlock>::CreateBlockResource(TUINT16 a_uiCapacity,
                                                                                                             TUINT32 a_uiFlags)
{
  // The factory must be the parent: FindBlockResource searches below it, and DettachPool hands
  // pools back to the block's parent.
  TRenderInterface* pRenderer = this->GetRenderer();
  TBlock* pBlock = pRenderer ? static_cast<TBlock*>(pRenderer->CreateResource(&TGetClass(TBlock), TNULL, this)) : TNULL;
  if (!TVERIFY_TEXT(TDebug_IsValidAddress(pBlock), TFactory::ms_szBlockAssert, "TASSERT")) return TNULL;

  pBlock->Create(this, a_uiCapacity, a_uiFlags);
  return pBlock;
}

}  // namespace Vorlen
