/*
 * Supplies the index-specific steps that the shared block template calls on its derived class:
 * creating, locking, filling and releasing one Direct3D index buffer. The block holds one
 * reference on that buffer, and copying, moving and destruction keep the count right. A null
 * buffer pointer is the common sign of having no buffer, and the lock, unlock and release steps
 * then do nothing.
 */
#include "Platform/DX8/TIndexBlockResource.h"

#include <cstring>

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

// An explicit instantiation emits only members whose definitions are visible here, so the Impl
// header must be included above it.
template class TBufferBlockResource<TIndexBlockResource, TIndexPoolResource, TIndexFactoryResourceInterface,
                                    TIndexPoolResourceInterface::LockBuffer>;

TDEFINE_CLASS(TIndexBlockResource, TResource, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TIndexBlockResource, 8)

TIndexBlockResource::TIndexBlockResource() : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxIndices(0), m_uiIndicesUsed(0), m_uiLockCount(0) {}

TIndexBlockResource::TIndexBlockResource(const TIndexBlockResource& a_rOther) : TIndexBlockResourceBase(a_rOther)
{
  CopyFields(a_rOther);
  if (m_HALBuffer.pIndexBuffer) m_HALBuffer.pIndexBuffer->AddRef();
}

// The reference changes hands without touching its count; clearing the source's pointer stops its
// destructor from releasing the buffer. The other fields of the source keep their values.
TIndexBlockResource::TIndexBlockResource(TIndexBlockResource&& a_rOther) : TIndexBlockResourceBase(a_rOther)
{
  CopyFields(a_rOther);
  a_rOther.m_HALBuffer.pIndexBuffer = TNULL;
}

TIndexBlockResource& TIndexBlockResource::operator=(const TIndexBlockResource& a_rOther)
{
  // Without this test, self-assignment would destroy the buffer it is about to copy.
  if (this == &a_rOther) return *this;
  TIndexBlockResourceBase::operator=(a_rOther);
  // Must come before CopyFields, which overwrites the only pointer to the old buffer.
  DestroyHAL();
  CopyFields(a_rOther);
  if (m_HALBuffer.pIndexBuffer) m_HALBuffer.pIndexBuffer->AddRef();
  return *this;
}

TIndexBlockResource& TIndexBlockResource::operator=(TIndexBlockResource&& a_rOther)
{
  if (this == &a_rOther) return *this;
  TIndexBlockResourceBase::operator=(a_rOther);
  DestroyHAL();
  CopyFields(a_rOther);
  a_rOther.m_HALBuffer.pIndexBuffer = TNULL;
  return *this;
}

// Copies the buffer pointer without counting a reference, so each caller must either add one or
// clear the source's pointer.
void TIndexBlockResource::CopyFields(const TIndexBlockResource& a_rOther)
{
  m_pFactory = a_rOther.m_pFactory;
  m_uiFlags = a_rOther.m_uiFlags;
  m_uiMaxIndices = a_rOther.m_uiMaxIndices;
  m_uiIndicesUsed = a_rOther.m_uiIndicesUsed;
  m_uiLockCount = a_rOther.m_uiLockCount;
  m_HALBuffer = a_rOther.m_HALBuffer;
}

TIndexBlockResource* TIndexBlockResource::CreateNew()
{
  // Allocation and construction are separate so that a null result skips the constructor.
  void* pMem = operator new(sizeof(TIndexBlockResource));
  return pMem ? new (pMem) TIndexBlockResource() : TNULL;
}

TIndexBlockResource::~TIndexBlockResource()
{
  DestroyHAL();
}

TUINT32 TIndexBlockResource::PoolCount(const TIndexPoolResource* a_pPool)
{
  return a_pPool->GetNumIndices();
}

// Defined here because the header only forward-declares the pool class.
void TIndexBlockResource::SetPoolOffset(TIndexPoolResource* a_pPool, TUINT16 a_uiOffset)
{
  a_pPool->m_uiIndexOffset = a_uiOffset;
}

TClass* TIndexBlockResource::FactoryClass()
{
  return &TGetClass(TIndexFactoryResource);
}

TClass* TIndexBlockResource::PoolClass()
{
  return &TGetClass(TIndexPoolResource);
}

void TIndexBlockResource::CopyPool(const TIndexPoolResourceInterface::LockBuffer& a_rLockBuffer, TIndexPoolResource* a_pPool,
                                   TUINT32 a_uiFirst, TUINT32 a_uiCount)
{
  // A locked member has no copy to give; a buffer that failed to lock has no memory.
  const TUINT16* pSource = a_pPool->GetIndices();
  // The offset counts indices and the size counts bytes: first 100 with count 30 writes 60 bytes
  // from byte 200 on.
  if (pSource && a_rLockBuffer.pBuffer) memcpy(a_rLockBuffer.pBuffer + a_uiFirst, pSource, size_t(a_uiCount) * sizeof(TUINT16));
}

TBOOL TIndexBlockResource::CreateBuffers(IDirect3DDevice8* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool)
{
  // The 16-bit count is widened first: 65535 indices need 131070 bytes. An earlier buffer must
  // already be released, as the pointer is overwritten.
  HRESULT hRes = a_pDevice->CreateIndexBuffer(TUINT32(m_uiMaxIndices) * sizeof(TUINT16), a_uiUsage, D3DFMT_INDEX16, a_ePool,
                                              &m_HALBuffer.pIndexBuffer);
  if (FAILED(hRes))
  {
    m_HALBuffer.pIndexBuffer = TNULL;
    TRenderD3DInterface::PrintError(hRes, "Unable to create a new index buffer!");
    return TFALSE;
  }
  return TTRUE;
}

void TIndexBlockResource::ReleaseBuffers()
{
  if (m_HALBuffer.pIndexBuffer)
  {
    m_HALBuffer.pIndexBuffer->Release();
    m_HALBuffer.pIndexBuffer = TNULL;
  }
}

void TIndexBlockResource::LockBuffers(TIndexPoolResourceInterface::LockBuffer* a_pLockBuffer, DWORD a_uiFlags)
{
  // Cleared first because nothing is returned: a null pBuffer is how the caller learns that the
  // lock failed. Offset and size 0 lock the whole buffer.
  a_pLockBuffer->pBuffer = TNULL;
  if (!m_HALBuffer.pIndexBuffer) return;
  BYTE* pData = TNULL;
  HRESULT hRes = m_HALBuffer.pIndexBuffer->Lock(0, 0, &pData, a_uiFlags);
  if (FAILED(hRes))
    TRenderD3DInterface::PrintError(hRes, "Couldn't lock stream index buffer");
  else
    a_pLockBuffer->pBuffer = reinterpret_cast<TUINT16*>(pData);
}

void TIndexBlockResource::UnlockBuffers()
{
  if (!m_HALBuffer.pIndexBuffer) return;
  HRESULT hRes = m_HALBuffer.pIndexBuffer->Unlock();
  if (FAILED(hRes)) TRenderD3DInterface::PrintError(hRes, "Couldn't unlock stream index buffer!");
}

TBOOL TIndexBlockResource::GetHALBuffer(HALBuffer* a_pHALBuffer) const
{
  // Success means only that the structure was filled; its buffer pointer may be null. No reference
  // is added, so the caller borrows the buffer.
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  *a_pHALBuffer = m_HALBuffer;
  return TTRUE;
}

}  // namespace Vorlen
