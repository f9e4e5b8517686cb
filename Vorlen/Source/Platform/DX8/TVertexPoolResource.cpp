#include "Platform/DX8/TVertexPoolResource.h"

#include <cstring>

#include "Platform/DX8/TVertexFactoryResource.h"

namespace Vorlen {

TDEFINE_CLASS(TVertexPoolResource, TVertexPoolResourceInterface, 0, 1)

TVertexPoolResource::TVertexPoolResource() : m_uiVertexOffset(0)
{
  for (TUINT8*& rpStream : m_apManagedStreams) rpStream = TNULL;
}

TVertexPoolResource::TVertexPoolResource(const TVertexPoolResource& a_rOther)
    : TVertexPoolResourceInterface(a_rOther), m_uiVertexOffset(a_rOther.m_uiVertexOffset)
{
  for (TUINT8*& rpStream : m_apManagedStreams) rpStream = TNULL;
  CopyStreams(a_rOther);
}

TVertexPoolResource& TVertexPoolResource::operator=(const TVertexPoolResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TVertexPoolResourceInterface::operator=(a_rOther);
  m_uiVertexOffset = a_rOther.m_uiVertexOffset;
  CopyStreams(a_rOther);
  return *this;
}

void TVertexPoolResource::CopyStreams(const TVertexPoolResource& a_rOther)
{
  for (TUINT32 i = 0; i < TVertexFactoryFormat::MAX_NUM_STREAMS; i++)
  {
    delete[] m_apManagedStreams[i];
    m_apManagedStreams[i] = TNULL;
    if (!a_rOther.m_apManagedStreams[i] || !m_pFactory) continue;
    const TUINT32 uiSize = TUINT32(m_uiMaxVertices) * m_pFactory->GetVertexFormat().GetVertexSize(i);
    m_apManagedStreams[i] = new TUINT8[uiSize];
    memcpy(m_apManagedStreams[i], a_rOther.m_apManagedStreams[i], uiSize);
  }
}

TVertexPoolResource::~TVertexPoolResource()
{
  // A pool deleted without OnDestroy still gives its copies back.
  for (TUINT8*& rpStream : m_apManagedStreams)
  {
    delete[] rpStream;
    rpStream = TNULL;
  }
}

TBOOL TVertexPoolResource::Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags)
{
  if (a_uiFlags & FLAGS_DYNAMIC_REQUEST)
  {
    a_uiFlags &= ~TUINT16(FLAGS_DYNAMIC_REQUEST);
    a_uiFlags |= FLAGS_DYNAMIC;
  }

  if (!TVertexPoolResourceInterface::Create(a_pFactory, a_uiMaxVertices, a_uiFlags)) return TFALSE;

  if ((m_uiFlags & FLAGS_MANAGED) && m_pFactory)
  {
    const TVertexFactoryFormat& rFormat = m_pFactory->GetVertexFormat();
    for (TUINT32 i = 0; i < rFormat.GetNumStreams(); i++)
    {
      m_apManagedStreams[i] = new TUINT8[TUINT32(m_uiMaxVertices) * rFormat.GetVertexSize(i)];
      TASSERT(TDebug_IsValidAddress( m_apManagedStreams[ i ] ));
    }
  }
  return TTRUE;
}

TVertexBlockResource* TVertexPoolResource::GetVertexBlock() const
{
  TResource* pParent = Parent();
  return (pParent && pParent->IsExactly(&TGetClass(TVertexBlockResource))) ? static_cast<TVertexBlockResource*>(pParent) : TNULL;
}

TUINT8* TVertexPoolResource::GetManagedStream(TUINT32 a_uiStream)
{
  const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
  TASSERT_TEXT(a_uiStream < uiNumStreams, "a_uiStream < m_pFactory->GetVertexFormat().GetNumStreams()", "TASSERT");
  if (IsLocked() || a_uiStream >= uiNumStreams) return TNULL;
  return m_apManagedStreams[a_uiStream];
}

TBOOL TVertexPoolResource::Validate()
{
  if (IsCreated() && IsValid()) return TTRUE;
  if (!m_pFactory) return TFALSE;

  TVertexFactoryResource* pFactory = static_cast<TVertexFactoryResource*>(m_pFactory);
  TVertexBlockResource* pBlock = pFactory->FindBlockResource(this);
  if (!pBlock)
  {
    const TUINT32 uiKind = m_uiFlags & FLAGS_KIND_MASK;
    if (uiKind == FLAGS_MANAGED)
      pBlock = pFactory->CreateBlockResource(pFactory->GetMaxStaticVertices(), TVertexBlockResource::FLAGS_MANAGED);
    else if (uiKind == FLAGS_DYNAMIC)
      pBlock = pFactory->CreateBlockResource(m_uiMaxVertices, TVertexBlockResource::FLAGS_DYNAMIC);
    else
      return TFALSE;
    if (!pBlock) return TFALSE;
  }

  pBlock->AttachPool(this);
  return TResource::Validate();
}

void TVertexPoolResource::Invalidate()
{
  if (IsCreated() && IsValid())
  {
    TASSERT(m_uiLockCount == 0);
    TVertexBlockResource* pVertexBlock = GetVertexBlock();
    TASSERT(TDebug_IsValidAddress( pVertexBlock ));
    if (pVertexBlock) pVertexBlock->DettachPool(this);
  }
  TResource::Invalidate();
}

void TVertexPoolResource::OnDestroy()
{
  for (TUINT8*& rpStream : m_apManagedStreams)
  {
    delete[] rpStream;
    rpStream = TNULL;
  }
  TVertexPoolResourceInterface::OnDestroy();
}

TBOOL TVertexPoolResource::Lock(LockBuffer* a_pLockBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pLockBuffer ))) return TFALSE;

  const TUINT16 uiPreviousLocks = m_uiLockCount;
  m_uiLockCount++;
  // Only the outermost lock hands out memory; every lock needs its Unlock.
  if (uiPreviousLocks != 0) return TFALSE;

  const TUINT32 uiKind = m_uiFlags & FLAGS_KIND_MASK;
  if (uiKind == FLAGS_MANAGED)
  {
    const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
    a_pLockBuffer->uiNumStreams = uiNumStreams;
    for (TUINT32 i = 0; i < uiNumStreams; i++) a_pLockBuffer->apStreams[i] = m_apManagedStreams[i];
    return TTRUE;
  }
  if (uiKind == FLAGS_DYNAMIC)
  {
    Validate();
    TVertexBlockResource* pBlock = GetVertexBlock();
    if (pBlock && pBlock->Lock(a_pLockBuffer, 0))
    {
      m_uiVertexOffset = TUINT16(a_pLockBuffer->uiOffset);
      return TTRUE;
    }
    return TFALSE;
  }
  return TFALSE;
}

void TVertexPoolResource::Unlock(TUINT16 a_uiNumVertices)
{
  TASSERT(m_uiLockCount > 0);
  if (m_uiLockCount == 0) return;
  if (--m_uiLockCount > 0) return;

  // The pool holds no more than its capacity.
  TASSERT(a_uiNumVertices <= m_uiMaxVertices);
  if (a_uiNumVertices > m_uiMaxVertices) a_uiNumVertices = m_uiMaxVertices;

  TVertexBlockResource* pBlock = GetVertexBlock();
  if (a_uiNumVertices != m_uiNumVertices && pBlock) pBlock->ChildVertexUsedChanged(TINT32(a_uiNumVertices) - TINT32(m_uiNumVertices));
  m_uiNumVertices = a_uiNumVertices;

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

TBOOL TVertexPoolResource::GetHALBuffer(TVertexBlockResource::HALBuffer* a_pHALBuffer)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pHALBuffer ))) return TFALSE;
  if (!Validate()) return TFALSE;

  TVertexBlockResource* pVertexBlock = GetVertexBlock();
  if (!TVERIFY(TDebug_IsValidAddress( pVertexBlock ))) return TFALSE;
  if (!pVertexBlock->Validate() || !pVertexBlock->GetHALBuffer(a_pHALBuffer)) return TFALSE;

  a_pHALBuffer->uiVertexOffset = m_uiVertexOffset;
  return TTRUE;
}

}  // namespace Vorlen
