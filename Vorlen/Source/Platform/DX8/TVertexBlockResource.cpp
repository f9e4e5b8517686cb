#include "Platform/DX8/TVertexBlockResource.h"

#include <cstring>

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TVertexPoolResource.h"

namespace Vorlen {

TDEFINE_CLASS(TVertexBlockResource, TResource, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TVertexBlockResource, 8)

TVertexBlockResource::TVertexBlockResource()
    : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxVertices(0), m_uiVerticesUsed(0), m_uiLockCount(0)
{
}

TVertexBlockResource::TVertexBlockResource(const TVertexBlockResource& a_rOther) : TResource(a_rOther)
{
  CopyFields(a_rOther);
}

TVertexBlockResource& TVertexBlockResource::operator=(const TVertexBlockResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TResource::operator=(a_rOther);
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
  m_HALBuffer = a_rOther.m_HALBuffer;
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams && i < TVertexFactoryFormat::MAX_NUM_STREAMS; i++)
    if (m_HALBuffer.apVertexBuffers[i]) m_HALBuffer.apVertexBuffers[i]->AddRef();
}

TVertexBlockResource* TVertexBlockResource::CreateNew()
{
  void* pMem = operator new(sizeof(TVertexBlockResource));
  return pMem ? new (pMem) TVertexBlockResource() : TNULL;
}

TVertexBlockResource::~TVertexBlockResource()
{
  DestroyHAL();
}

TBOOL TVertexBlockResource::Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT32 a_uiFlags)
{
  m_pFactory = a_pFactory;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiFlags = a_uiFlags;
  return TResource::Create();
}

TBOOL TVertexBlockResource::CanFit(TVertexPoolResource* a_pPool) const
{
  return (m_uiFlags & FLAGS_MANAGED) && (a_pPool->GetFlags() & TVertexPoolResourceInterface::FLAGS_MANAGED) &&
         TUINT32(m_uiMaxVertices) >= m_uiVerticesUsed + a_pPool->GetNumVertices();
}

TBOOL TVertexBlockResource::AttachPool(TVertexPoolResource* a_pPool)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pPool ))) return TFALSE;

  m_uiVerticesUsed += a_pPool->GetNumVertices();
  a_pPool->SetParent(this);
  // The buffers are made again with the new member at the next validation.
  if (m_uiFlags & FLAGS_MANAGED) Invalidate();
  return TTRUE;
}

TBOOL TVertexBlockResource::DettachPool(TVertexPoolResource* a_pPool)
{
  TResource* pParent = Parent();
  TASSERT_TEXT(pParent != TNULL && pParent->IsExactly(&TGetClass(TVertexFactoryResource)),
               "TTRUE == Parent()->IsExactly( &TGetClass( TVertexFactoryResource ) )", "TASSERT");

  a_pPool->SetParent(pParent);
  const TUINT32 uiVertices = a_pPool->GetNumVertices();
  m_uiVerticesUsed = uiVertices <= m_uiVerticesUsed ? m_uiVerticesUsed - uiVertices : 0;

  if (m_uiVerticesUsed == 0 && FirstChild() == TNULL)
  {
    if (GetRenderer()) GetRenderer()->DestroyResource(this);
    return TTRUE;
  }
  return TFALSE;
}

void TVertexBlockResource::ChildVertexUsedChanged(TINT32 a_iChange)
{
  if (a_iChange < 0)
  {
    TASSERT_TEXT(m_uiVerticesUsed >= TUINT32(-a_iChange), "m_uiVerticesUsed >= TUINT( -a_iChange )", "TASSERT");
    // The sum never goes below nothing.
    if (m_uiVerticesUsed < TUINT32(-a_iChange))
    {
      m_uiVerticesUsed = 0;
      return;
    }
  }
  m_uiVerticesUsed += TUINT32(a_iChange);
}

TBOOL TVertexBlockResource::Validate()
{
  if (IsValid() && IsCreated()) return TTRUE;
  if (!CreateHAL()) return TFALSE;
  if (m_uiFlags & FLAGS_MANAGED) Rebuild();
  return TResource::Validate();
}

namespace {

struct RebuildData
{
  TVertexBlockResource* pBlock;
  TVertexPoolResourceInterface::LockBuffer* pLockBuffer;
  TUINT32 uiOffset;
};

}  // namespace

void TVertexBlockResource::Rebuild()
{
  TVertexPoolResourceInterface::LockBuffer oLockBuffer;
  if (!Lock(&oLockBuffer, 0)) return;

  RebuildData oData = {this, &oLockBuffer, 0};
  RecurseSimple(
      [](TResource* a_pResource, void* a_pUserData) -> TBOOL {
        RebuildData* pData = static_cast<RebuildData*>(a_pUserData);
        if (!a_pResource->IsExactly(&TGetClass(TVertexPoolResource))) return TTRUE;
        TVertexPoolResource* pPool = static_cast<TVertexPoolResource*>(a_pResource);
        if (!(pPool->GetFlags() & TVertexPoolResourceInterface::FLAGS_MANAGED)) return TTRUE;

        const TVertexFactoryFormat& rFormat = pData->pBlock->GetFactory()->GetVertexFormat();
        pPool->m_uiVertexOffset = TUINT16(pData->uiOffset);

        // Nothing is written past the buffers: a member beyond the capacity
        // keeps what fits.
        const TUINT32 uiCapacity = pData->pBlock->GetMaxVertices();
        const TUINT32 uiStart = pData->uiOffset < uiCapacity ? pData->uiOffset : uiCapacity;
        TUINT32 uiCount = pPool->GetNumVertices();
        if (uiCount > uiCapacity - uiStart) uiCount = uiCapacity - uiStart;
        pData->uiOffset += pPool->GetNumVertices();

        for (TUINT32 i = 0; i < rFormat.GetNumStreams(); i++)
        {
          const TUINT8* pSource = pPool->GetManagedStream(i);
          TUINT8* pDest = pData->pLockBuffer->apStreams[i];
          // A locked member has no copy to give; a stream that failed to lock has no memory.
          if (!pSource || !pDest || uiCount == 0) continue;
          const TUINT32 uiVertexSize = rFormat.GetVertexSize(i);
          memcpy(pDest + uiVertexSize * uiStart, pSource, size_t(uiCount) * uiVertexSize);
        }
        return TTRUE;
      },
      this, &oData);

  Unlock();
}

void TVertexBlockResource::Invalidate()
{
  TASSERT(m_uiLockCount == 0);
  DestroyHAL();
  TResource::Invalidate();
}

TBOOL TVertexBlockResource::TryInvalidate()
{
  if (m_uiFlags & FLAGS_DYNAMIC) Invalidate();
  return TTRUE;
}

TBOOL TVertexBlockResource::TryValidate()
{
  if (m_uiFlags & FLAGS_DYNAMIC) Validate();
  return TTRUE;
}

TBOOL TVertexBlockResource::CreateHAL()
{
  DestroyHAL();
  if (!m_pFactory) return TFALSE;

  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (!pDevice) return TFALSE;

  DWORD uiUsage = D3DUSAGE_WRITEONLY;
  if (m_uiFlags & FLAGS_DYNAMIC) uiUsage |= D3DUSAGE_DYNAMIC;
  TRenderAdapter::Mode::Device* pCurrentDevice = pRenderer->GetCurrentDevice();
  if (pCurrentDevice && !pCurrentDevice->SupportsHardwareTransformations()) uiUsage |= D3DUSAGE_SOFTWAREPROCESSING;
  const D3DPOOL ePool = (m_uiFlags & FLAGS_DYNAMIC) ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;

  const TVertexFactoryFormat& rFormat = m_pFactory->GetVertexFormat();
  m_HALBuffer.uiNumStreams = rFormat.GetNumStreams();
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams; i++)
  {
    HRESULT hRes = pDevice->CreateVertexBuffer(TUINT32(rFormat.GetVertexSize(i)) * m_uiMaxVertices, uiUsage, 0, ePool,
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

void TVertexBlockResource::DestroyHAL()
{
  for (TUINT32 i = 0; i < m_HALBuffer.uiNumStreams; i++)
  {
    if (m_HALBuffer.apVertexBuffers[i])
    {
      m_HALBuffer.apVertexBuffers[i]->Release();
      m_HALBuffer.apVertexBuffers[i] = TNULL;
    }
  }
  m_HALBuffer.uiNumStreams = 0;
}

TBOOL TVertexBlockResource::Lock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer, TUINT16)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;
  a_pLockBuffer->uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;

  DWORD uiFlags;
  if (m_uiFlags & FLAGS_MANAGED)
  {
    uiFlags = D3DLOCK_NOSYSLOCK;
  }
  else if (m_uiFlags & FLAGS_DYNAMIC)
  {
    // Without its buffers there is nothing to lock.
    if (!Validate()) return TFALSE;
    uiFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
  }
  else
  {
    return TFALSE;
  }

  a_pLockBuffer->uiOffset = 0;
  for (TUINT32 i = 0; i < a_pLockBuffer->uiNumStreams; i++)
  {
    a_pLockBuffer->apStreams[i] = TNULL;
    IDirect3DVertexBuffer8* pBuffer = i < m_HALBuffer.uiNumStreams ? m_HALBuffer.apVertexBuffers[i] : TNULL;
    if (!pBuffer) continue;
    BYTE* pData = TNULL;
    HRESULT hRes = pBuffer->Lock(0, 0, &pData, uiFlags);
    if (FAILED(hRes))
    {
      TRenderD3DInterface::PrintError(hRes, "Couldn't lock stream vertex buffer");
      continue;
    }
    a_pLockBuffer->apStreams[i] = pData;
  }

  m_uiLockCount++;
  return TTRUE;
}

void TVertexBlockResource::Unlock()
{
  TASSERT(0 != m_uiLockCount);
  if (m_uiLockCount == 0) return;

  const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
  for (TUINT32 i = 0; i < uiNumStreams; i++)
  {
    IDirect3DVertexBuffer8* pBuffer = i < m_HALBuffer.uiNumStreams ? m_HALBuffer.apVertexBuffers[i] : TNULL;
    if (!pBuffer) continue;
    HRESULT hRes = pBuffer->Unlock();
    if (FAILED(hRes)) TRenderD3DInterface::PrintError(hRes, "Couldn't unlock stream vertex buffer!");
  }
  m_uiLockCount--;
}

TBOOL TVertexBlockResource::GetHALBuffer(HALBuffer* a_pHALBuffer) const
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  *a_pHALBuffer = m_HALBuffer;
  return TTRUE;
}

}  // namespace Vorlen
