/*
 * Supplies the vertex-specific steps of a buffer block whose general procedure lives in the
 * TBufferBlockResource template. The template reaches these methods through the derived type.
 * CreateBuffers makes one device buffer per stream, PrepareLock and LockBuffers expose their
 * memory, CopyPool fills it from a pool's managed streams, and UnlockBuffers and ReleaseBuffers
 * undo the work. They share m_HALBuffer, whose stream count bounds the pointers in use.
 */
#include "Platform/DX8/TVertexBlockResource.h"

#include <cstring>

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TVertexPoolResource.h"

namespace Vorlen {

// Instantiated explicitly here, where the template bodies from TBufferResourcesImpl.h are
// included.
template class TBufferBlockResource<TVertexBlockResource, TVertexPoolResource, TVertexFactoryResourceInterface,
                                    TVertexPoolResourceInterface::LockBuffer>;

TDEFINE_CLASS(TVertexBlockResource, TResource, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TVertexBlockResource, 8)

TVertexBlockResource::TVertexBlockResource()
    : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxVertices(0), m_uiVerticesUsed(0), m_uiLockCount(0)
{
}

TVertexBlockResource::TVertexBlockResource(const TVertexBlockResource& a_rOther) : TVertexBlockResourceBase(a_rOther)
{
  CopyFields(a_rOther);
}

TVertexBlockResource& TVertexBlockResource::operator=(const TVertexBlockResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TVertexBlockResourceBase::operator=(a_rOther);
  // The old buffers must go before CopyFields, which overwrites their pointers without releasing
  // them.
  DestroyHAL();
  CopyFields(a_rOther);
  return *this;
}

void TVertexBlockResource::CopyFields(const TVertexBlockResource& a_rOther)
{
  m_pFactory = a_rOther.m_pFactory;
  m_uiFlags = a_rOther.m_uiFlags;
  m_uiMaxVertices = a_rOther.m_uiMaxVertices;
  m_uiVerticesUsed = a_rOther.m_uiVerticesUsed;
  m_uiLockCount = a_rOther.m_uiLockCount;
  // This assignment copies bare pointers. The loop below adds the references that let both blocks
  // release the same buffers independently.
  m_HALBuffer = a_rOther.m_HALBuffer;
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams && i < TVertexFactoryFormat::MAX_NUM_STREAMS; i++)
    if (m_HALBuffer.apVertexBuffers[i]) m_HALBuffer.apVertexBuffers[i]->AddRef();
}

TVertexBlockResource* TVertexBlockResource::CreateNew()
{
  void* pMem = operator new(sizeof(TVertexBlockResource));
  // Allocation and construction are separate steps so that the constructor is not run on a null
  // pointer.
  return pMem ? new (pMem) TVertexBlockResource() : TNULL;
}

TVertexBlockResource::~TVertexBlockResource()
{
  // Called here because m_HALBuffer no longer exists once the base destructor runs.
  DestroyHAL();
}

TUINT32 TVertexBlockResource::PoolCount(const TVertexPoolResource* a_pPool)
{
  return a_pPool->GetNumVertices();
}

void TVertexBlockResource::SetPoolOffset(TVertexPoolResource* a_pPool, TUINT16 a_uiOffset)
{
  a_pPool->m_uiVertexOffset = a_uiOffset;
}

TClass* TVertexBlockResource::FactoryClass()
{
  return &TGetClass(TVertexFactoryResource);
}

TClass* TVertexBlockResource::PoolClass()
{
  return &TGetClass(TVertexPoolResource);
}

// Needs a factory, as the format is read without a test. Offsets count vertices, not bytes: with
// 32-byte vertices, a first vertex of 100 and a count of 50, 1600 bytes are written from byte 3200
// of the stream.
void TVertexBlockResource::CopyPool(const TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer, TVertexPoolResource* a_pPool,
                                    TUINT32 a_uiFirst, TUINT32 a_uiCount)
{
  const TVertexFactoryFormat& rFormat = m_pFactory->GetVertexFormat();
  for (TUINT32 i = 0; i < rFormat.GetNumStreams(); i++)
  {
    const TUINT8* pSource = a_pPool->GetManagedStream(i);
    TUINT8* pDest = a_rLockBuffer.apStreams[i];
    // A locked member has no copy to give; a stream that failed to lock has no memory.
    if (!pSource || !pDest) continue;
    const TUINT32 uiVertexSize = rFormat.GetVertexSize(i);
    memcpy(pDest + uiVertexSize * a_uiFirst, pSource, size_t(a_uiCount) * uiVertexSize);
  }
}

// LockBuffers walks the count set here, so this has to run first. Without a factory the count is 0
// and no stream is locked.
void TVertexBlockResource::PrepareLock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer)
{
  a_pLockBuffer->uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
}

TBOOL TVertexBlockResource::CreateBuffers(IDirect3DDevice8* a_pDevice, DWORD a_uiUsage, D3DPOOL a_ePool)
{
  if (!m_pFactory) return TFALSE;

  const TVertexFactoryFormat& rFormat = m_pFactory->GetVertexFormat();
  // Set before the loop so that ReleaseBuffers also finds the buffers made before a failure.
  // Earlier buffers must already be released, since their pointers are overwritten.
  m_HALBuffer.uiNumStreams = rFormat.GetNumStreams();
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams; i++)
  {
    // Sized for the block's full capacity: 32-byte vertices and room for 1000 give 32000 bytes.
    // The 0 after the usage means that no fixed vertex format is tied to the buffer.
    HRESULT hRes = a_pDevice->CreateVertexBuffer(TUINT32(rFormat.GetVertexSize(i)) * m_uiMaxVertices, a_uiUsage, 0, a_ePool,
                                                 &m_HALBuffer.apVertexBuffers[i]);
    if (FAILED(hRes))
    {
      m_HALBuffer.apVertexBuffers[i] = TNULL;
      TRenderD3DInterface::PrintError(hRes, "Unable to create a new vertex buffer!");
      return TFALSE;
    }
  }
  return TTRUE;
}

void TVertexBlockResource::ReleaseBuffers()
{
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams; i++)
  {
    if (m_HALBuffer.apVertexBuffers[i])
    {
      m_HALBuffer.apVertexBuffers[i]->Release();
      m_HALBuffer.apVertexBuffers[i] = TNULL;
    }
  }
  // With the pointers cleared and the count at 0, a repeated call does nothing.
  m_HALBuffer.uiNumStreams = 0;
}

void TVertexBlockResource::LockBuffers(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer, DWORD a_uiFlags)
{
  for (TUINT32 i = 0; i < a_pLockBuffer->uiNumStreams; i++)
  {
    // Cleared first so that a missing buffer or failed lock leaves null, which CopyPool skips. One
    // failure does not stop the remaining streams.
    a_pLockBuffer->apStreams[i] = TNULL;
    IDirect3DVertexBuffer8* pBuffer = i < m_HALBuffer.uiNumStreams ? m_HALBuffer.apVertexBuffers[i] : TNULL;
    if (!pBuffer) continue;
    BYTE* pData = TNULL;
    // Offset and size of 0 lock the entire buffer.
    HRESULT hRes = pBuffer->Lock(0, 0, &pData, a_uiFlags);
    if (FAILED(hRes))
    {
      TRenderD3DInterface::PrintError(hRes, "Couldn't lock stream vertex buffer");
      continue;
    }
    a_pLockBuffer->apStreams[i] = pData;
  }
}

void TVertexBlockResource::UnlockBuffers()
{
  const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
  for (TUINT32 i = 0; i < uiNumStreams; i++)
  {
    // The factory's stream count can exceed the number of buffers the block holds, so the index is
    // checked against both.
    IDirect3DVertexBuffer8* pBuffer = i < m_HALBuffer.uiNumStreams ? m_HALBuffer.apVertexBuffers[i] : TNULL;
    if (!pBuffer) continue;
    HRESULT hRes = pBuffer->Unlock();
    if (FAILED(hRes)) TRenderD3DInterface::PrintError(hRes, "Couldn't unlock stream vertex buffer!");
  }
}

// Hands out the pointers without adding references: they stay good only while the block, or
// another holder, keeps the buffers alive.
TBOOL TVertexBlockResource::GetHALBuffer(HALBuffer* a_pHALBuffer) const
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  *a_pHALBuffer = m_HALBuffer;
  return TTRUE;
}

}  // namespace Vorlen
