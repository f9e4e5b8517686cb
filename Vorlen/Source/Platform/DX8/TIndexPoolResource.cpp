#include "Platform/DX8/TIndexPoolResource.h"

#include <cstring>

#include "Platform/DX8/TIndexFactoryResource.h"

namespace Vorlen {

TDEFINE_CLASS(TIndexPoolResource, TIndexPoolResourceInterface, 0, 1)

TIndexPoolResource::TIndexPoolResource() : m_uiIndexOffset(0), m_pIndices(TNULL) {}

TIndexPoolResource::TIndexPoolResource(const TIndexPoolResource& a_rOther)
    : TIndexPoolResourceInterface(a_rOther), m_uiIndexOffset(a_rOther.m_uiIndexOffset), m_pIndices(TNULL)
{
  if (a_rOther.m_pIndices)
  {
    m_pIndices = new TUINT16[m_uiMaxIndices];
    memcpy(m_pIndices, a_rOther.m_pIndices, sizeof(TUINT16) * m_uiMaxIndices);
  }
}

TIndexPoolResource& TIndexPoolResource::operator=(const TIndexPoolResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TIndexPoolResourceInterface::operator=(a_rOther);
  m_uiIndexOffset = a_rOther.m_uiIndexOffset;
  delete[] m_pIndices;
  m_pIndices = TNULL;
  if (a_rOther.m_pIndices)
  {
    m_pIndices = new TUINT16[m_uiMaxIndices];
    memcpy(m_pIndices, a_rOther.m_pIndices, sizeof(TUINT16) * m_uiMaxIndices);
  }
  return *this;
}

TIndexPoolResource::~TIndexPoolResource()
{
  // A pool deleted without OnDestroy still gives its copy back.
  delete[] m_pIndices;
  m_pIndices = TNULL;
}

TBOOL TIndexPoolResource::Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags)
{
  if (a_uiFlags & FLAGS_DYNAMIC_REQUEST)
  {
    a_uiFlags &= ~TUINT16(FLAGS_DYNAMIC_REQUEST);
    a_uiFlags |= FLAGS_DYNAMIC;
  }

  if (!TIndexPoolResourceInterface::Create(a_pFactory, a_uiMaxIndices, a_uiFlags)) return TFALSE;

  if (m_uiFlags & FLAGS_MANAGED)
  {
    m_pIndices = new TUINT16[m_uiMaxIndices];
    TASSERT(TDebug_IsValidAddress( m_pIndices ));
  }
  return TTRUE;
}

TIndexBlockResource* TIndexPoolResource::GetIndexBlock() const
{
  TResource* pParent = Parent();
  return (pParent && pParent->IsExactly(&TGetClass(TIndexBlockResource))) ? static_cast<TIndexBlockResource*>(pParent) : TNULL;
}

TUINT16* TIndexPoolResource::GetIndices()
{
  return IsLocked() ? TNULL : m_pIndices;
}

TBOOL TIndexPoolResource::Validate()
{
  if (IsCreated() && IsValid()) return TTRUE;
  if (!m_pFactory) return TFALSE;

  TIndexFactoryResource* pFactory = static_cast<TIndexFactoryResource*>(m_pFactory);
  TIndexBlockResource* pBlock = pFactory->FindBlockResource(this);
  if (!pBlock)
  {
    const TUINT32 uiKind = m_uiFlags & FLAGS_KIND_MASK;
    if (uiKind == FLAGS_MANAGED)
      pBlock = pFactory->CreateBlockResource(pFactory->GetMaxStaticIndices(), TIndexBlockResource::FLAGS_MANAGED);
    else if (uiKind == FLAGS_DYNAMIC)
      pBlock = pFactory->CreateBlockResource(m_uiMaxIndices, TIndexBlockResource::FLAGS_DYNAMIC);
    else
      return TFALSE;
    if (!pBlock) return TFALSE;
  }

  pBlock->AttachPool(this);
  return TResource::Validate();
}

void TIndexPoolResource::Invalidate()
{
  if (IsCreated() && IsValid())
  {
    TASSERT(m_uiLockCount == 0);
    TIndexBlockResource* pIndexBlock = GetIndexBlock();
    TASSERT(TDebug_IsValidAddress( pIndexBlock ));
    if (pIndexBlock) pIndexBlock->DettachPool(this);
  }
  TResource::Invalidate();
}

void TIndexPoolResource::OnDestroy()
{
  delete[] m_pIndices;
  m_pIndices = TNULL;
  TIndexPoolResourceInterface::OnDestroy();
}

TBOOL TIndexPoolResource::Lock(LockBuffer* a_pLockBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;

  const TUINT16 uiPreviousLocks = m_uiLockCount;
  m_uiLockCount++;
  // Only the outermost lock hands out memory; every lock needs its Unlock.
  if (uiPreviousLocks != 0) return TFALSE;

  const TUINT32 uiKind = m_uiFlags & FLAGS_KIND_MASK;
  if (uiKind == FLAGS_MANAGED)
  {
    a_pLockBuffer->pBuffer = m_pIndices;
    return TTRUE;
  }
  if (uiKind == FLAGS_DYNAMIC)
  {
    Validate();
    TIndexBlockResource* pBlock = GetIndexBlock();
    if (pBlock && pBlock->Lock(a_pLockBuffer, 0))
    {
      m_uiIndexOffset = TUINT16(a_pLockBuffer->uiOffset);
      return TTRUE;
    }
    return TFALSE;
  }
  return TFALSE;
}

void TIndexPoolResource::Unlock(TUINT16 a_uiNumIndices)
{
  TASSERT(m_uiLockCount > 0);
  if (m_uiLockCount == 0) return;
  if (--m_uiLockCount > 0) return;

  // The pool holds no more than its capacity.
  TASSERT(a_uiNumIndices <= m_uiMaxIndices);
  if (a_uiNumIndices > m_uiMaxIndices) a_uiNumIndices = m_uiMaxIndices;

  TIndexBlockResource* pBlock = GetIndexBlock();
  if (a_uiNumIndices != m_uiNumIndices && pBlock) pBlock->ChildIndexUsedChanged(TINT32(a_uiNumIndices) - TINT32(m_uiNumIndices));
  m_uiNumIndices = a_uiNumIndices;

  const TUINT32 uiKind = m_uiFlags & FLAGS_KIND_MASK;
  if (uiKind == FLAGS_DYNAMIC)
  {
    // A lock that failed took no device lock to give back.
    if (pBlock && pBlock->IsLocked()) pBlock->Unlock();
  }
  else if (uiKind == FLAGS_MANAGED)
  {
    Validate();
  }
}

TBOOL TIndexPoolResource::GetHALBuffer(TIndexBlockResource::HALBuffer* a_pHALBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  if (!Validate()) return TFALSE;

  TIndexBlockResource* pIndexBlock = GetIndexBlock();
  if (!TVERIFY(TDebug_IsValidAddress( pIndexBlock ))) return TFALSE;
  if (!pIndexBlock->Validate() || !pIndexBlock->GetHALBuffer(a_pHALBuffer)) return TFALSE;

  a_pHALBuffer->uiIndexOffset = m_uiIndexOffset;
  return TTRUE;
}

}  // namespace Vorlen
