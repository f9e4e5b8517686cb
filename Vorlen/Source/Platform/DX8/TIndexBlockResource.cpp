#include "Platform/DX8/TIndexBlockResource.h"

#include <cstring>

#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

TDEFINE_CLASS(TIndexBlockResource, TResource, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TIndexBlockResource, 8)

TIndexBlockResource::TIndexBlockResource() : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxIndices(0), m_uiIndicesUsed(0), m_uiLockCount(0) {}

TIndexBlockResource::TIndexBlockResource(const TIndexBlockResource& a_rOther) : TResource(a_rOther)
{
  CopyFields(a_rOther);
  if (m_HALBuffer.pIndexBuffer) m_HALBuffer.pIndexBuffer->AddRef();
}

TIndexBlockResource::TIndexBlockResource(TIndexBlockResource&& a_rOther) : TResource(a_rOther)
{
  CopyFields(a_rOther);
  a_rOther.m_HALBuffer.pIndexBuffer = TNULL;
}

TIndexBlockResource& TIndexBlockResource::operator=(const TIndexBlockResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TResource::operator=(a_rOther);
  DestroyHAL();
  CopyFields(a_rOther);
  if (m_HALBuffer.pIndexBuffer) m_HALBuffer.pIndexBuffer->AddRef();
  return *this;
}

TIndexBlockResource& TIndexBlockResource::operator=(TIndexBlockResource&& a_rOther)
{
  if (this == &a_rOther) return *this;
  TResource::operator=(a_rOther);
  DestroyHAL();
  CopyFields(a_rOther);
  a_rOther.m_HALBuffer.pIndexBuffer = TNULL;
  return *this;
}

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
  void* pMem = operator new(sizeof(TIndexBlockResource));
  return pMem ? new (pMem) TIndexBlockResource() : TNULL;
}

TIndexBlockResource::~TIndexBlockResource()
{
  DestroyHAL();
}

TBOOL TIndexBlockResource::Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT32 a_uiFlags)
{
  m_pFactory = a_pFactory;
  m_uiMaxIndices = a_uiMaxIndices;
  m_uiFlags = a_uiFlags;
  return TResource::Create();
}

TBOOL TIndexBlockResource::CanFit(TIndexPoolResource* a_pPool) const
{
  return (m_uiFlags & FLAGS_MANAGED) && (a_pPool->GetFlags() & TIndexPoolResourceInterface::FLAGS_MANAGED) &&
         TUINT32(m_uiMaxIndices) > m_uiIndicesUsed + a_pPool->GetNumIndices();
}

TBOOL TIndexBlockResource::AttachPool(TIndexPoolResource* a_pPool)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pPool ))) return TFALSE;

  m_uiIndicesUsed += a_pPool->GetNumIndices();
  a_pPool->SetParent(this);
  // The buffer is made again with the new member at the next validation.
  if (m_uiFlags & FLAGS_MANAGED) Invalidate();
  return TTRUE;
}

TBOOL TIndexBlockResource::DettachPool(TIndexPoolResource* a_pPool)
{
  TResource* pParent = Parent();
  TASSERT_TEXT(pParent != TNULL && pParent->IsExactly(&TGetClass(TIndexFactoryResource)),
               "TTRUE == Parent()->IsExactly( &TGetClass( TIndexFactoryResource ) )", "TASSERT");

  a_pPool->SetParent(pParent);
  const TUINT32 uiIndices = a_pPool->GetNumIndices();
  m_uiIndicesUsed = uiIndices <= m_uiIndicesUsed ? m_uiIndicesUsed - uiIndices : 0;

  if (m_uiIndicesUsed == 0 && FirstChild() == TNULL)
  {
    if (GetRenderer()) GetRenderer()->DestroyResource(this);
    return TTRUE;
  }
  return TFALSE;
}

void TIndexBlockResource::ChildIndexUsedChanged(TINT32 a_iChange)
{
  if (a_iChange < 0)
  {
    TASSERT_TEXT(m_uiIndicesUsed >= TUINT32(-a_iChange), "m_uiIndicesUsed >= TUINT( -a_iChange )", "TASSERT");
    // The sum never goes below nothing.
    if (m_uiIndicesUsed < TUINT32(-a_iChange))
    {
      m_uiIndicesUsed = 0;
      return;
    }
  }
  m_uiIndicesUsed += TUINT32(a_iChange);
}

TBOOL TIndexBlockResource::Validate()
{
  if (IsValid() && IsCreated()) return TTRUE;
  if (!CreateHAL()) return TFALSE;
  if (m_uiFlags & FLAGS_MANAGED) Rebuild();
  return TResource::Validate();
}

namespace {

struct RebuildData
{
  TIndexBlockResource* pBlock;
  TUINT16* pBuffer;
  TUINT32 uiOffset;
};

}  // namespace

void TIndexBlockResource::Rebuild()
{
  TIndexPoolResourceInterface::LockBuffer oLockBuffer;
  if (!Lock(&oLockBuffer, 0)) return;

  RebuildData oData = {this, oLockBuffer.pBuffer, 0};
  RecurseSimple(
      [](TResource* a_pResource, void* a_pUserData) -> TBOOL {
        RebuildData* pData = static_cast<RebuildData*>(a_pUserData);
        if (!a_pResource->IsExactly(&TGetClass(TIndexPoolResource))) return TTRUE;
        TIndexPoolResource* pPool = static_cast<TIndexPoolResource*>(a_pResource);
        if (!(pPool->GetFlags() & TIndexPoolResourceInterface::FLAGS_MANAGED)) return TTRUE;

        pPool->m_uiIndexOffset = TUINT16(pData->uiOffset);

        // Nothing is written past the buffer: a member beyond the capacity
        // keeps what fits.
        const TUINT32 uiCapacity = pData->pBlock->GetMaxIndices();
        const TUINT32 uiStart = pData->uiOffset < uiCapacity ? pData->uiOffset : uiCapacity;
        TUINT32 uiCount = pPool->GetNumIndices();
        if (uiCount > uiCapacity - uiStart) uiCount = uiCapacity - uiStart;
        pData->uiOffset += pPool->GetNumIndices();

        // A locked member has no copy to give; a buffer that failed to lock has no memory.
        const TUINT16* pSource = pPool->GetIndices();
        if (pSource && pData->pBuffer && uiCount != 0) memcpy(pData->pBuffer + uiStart, pSource, size_t(uiCount) * sizeof(TUINT16));
        return TTRUE;
      },
      this, &oData);

  Unlock();
}

void TIndexBlockResource::Invalidate()
{
  TASSERT(m_uiLockCount == 0);
  DestroyHAL();
  TResource::Invalidate();
}

TBOOL TIndexBlockResource::TryInvalidate()
{
  if (m_uiFlags & FLAGS_DYNAMIC) Invalidate();
  return TTRUE;
}

TBOOL TIndexBlockResource::TryValidate()
{
  if (m_uiFlags & FLAGS_DYNAMIC) Validate();
  return TTRUE;
}

TBOOL TIndexBlockResource::CreateHAL()
{
  DestroyHAL();

  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (!pDevice) return TFALSE;

  DWORD uiUsage = D3DUSAGE_WRITEONLY;
  if (m_uiFlags & FLAGS_DYNAMIC) uiUsage |= D3DUSAGE_DYNAMIC;
  TRenderAdapter::Mode::Device* pCurrentDevice = pRenderer->GetCurrentDevice();
  if (pCurrentDevice && !pCurrentDevice->SupportsHardwareTransformations()) uiUsage |= D3DUSAGE_SOFTWAREPROCESSING;
  const D3DPOOL ePool = (m_uiFlags & FLAGS_DYNAMIC) ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;

  HRESULT hRes = pDevice->CreateIndexBuffer(TUINT32(m_uiMaxIndices) * sizeof(TUINT16), uiUsage, D3DFMT_INDEX16, ePool,
                                            &m_HALBuffer.pIndexBuffer);
  if (FAILED(hRes))
  {
    m_HALBuffer.pIndexBuffer = TNULL;
    TRenderD3DInterface::PrintError(hRes, "Unable to create a new index buffer!");
    return TFALSE;
  }
  return TTRUE;
}

void TIndexBlockResource::DestroyHAL()
{
  if (m_HALBuffer.pIndexBuffer)
  {
    m_HALBuffer.pIndexBuffer->Release();
    m_HALBuffer.pIndexBuffer = TNULL;
  }
}

TBOOL TIndexBlockResource::Lock(TIndexPoolResourceInterface::LockBuffer* a_pLockBuffer, TUINT16)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;

  DWORD uiFlags;
  if (m_uiFlags & FLAGS_MANAGED)
  {
    uiFlags = D3DLOCK_NOSYSLOCK;
  }
  else if (m_uiFlags & FLAGS_DYNAMIC)
  {
    // Without its buffer there is nothing to lock.
    if (!Validate()) return TFALSE;
    uiFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
  }
  else
  {
    return TFALSE;
  }

  a_pLockBuffer->uiOffset = 0;
  a_pLockBuffer->pBuffer = TNULL;
  if (m_HALBuffer.pIndexBuffer)
  {
    BYTE* pData = TNULL;
    HRESULT hRes = m_HALBuffer.pIndexBuffer->Lock(0, 0, &pData, uiFlags);
    if (FAILED(hRes))
      TRenderD3DInterface::PrintError(hRes, "Couldn't lock stream index buffer");
    else
      a_pLockBuffer->pBuffer = reinterpret_cast<TUINT16*>(pData);
  }

  m_uiLockCount++;
  return TTRUE;
}

void TIndexBlockResource::Unlock()
{
  TASSERT(0 != m_uiLockCount);
  if (m_uiLockCount == 0) return;

  if (m_HALBuffer.pIndexBuffer)
  {
    HRESULT hRes = m_HALBuffer.pIndexBuffer->Unlock();
    if (FAILED(hRes)) TRenderD3DInterface::PrintError(hRes, "Couldn't unlock stream index buffer!");
  }
  m_uiLockCount--;
}

TBOOL TIndexBlockResource::GetHALBuffer(HALBuffer* a_pHALBuffer) const
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  *a_pHALBuffer = m_HALBuffer;
  return TTRUE;
}

}  // namespace Vorlen
