/*
 * Manages the system-memory copies of a vertex pool, one array per stream of the factory's format,
 * each sized for the pool's full capacity. The TBufferPoolResource template drives allocation,
 * locking and freeing through the methods here. A managed lock hands out these arrays directly,
 * and the vertex block later reads them through GetManagedStream.
 */
#include "Platform/DX8/TVertexPoolResource.h"

#include <cstring>

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TVertexFactoryResource.h"

namespace Vorlen {

template class TBufferPoolResource<TVertexPoolResource, TVertexPoolResourceInterface, TVertexFactoryResourceInterface,
                                   TVertexBlockResource, TVertexFactoryResource>;

TDEFINE_CLASS(TVertexPoolResource, TVertexPoolResourceInterface, 0, 1)

TVertexPoolResource::TVertexPoolResource() : m_uiVertexOffset(0)
{
  // The whole array is cleared, not just the format's streams, because FreeManaged and CopyStreams
  // delete each entry and deleting null is harmless.
  for (TUINT8*& rpStream : m_apManagedStreams) rpStream = TNULL;
}

TVertexPoolResource::TVertexPoolResource(const TVertexPoolResource& a_rOther)
    : TVertexPoolResourceBase(a_rOther), m_uiVertexOffset(a_rOther.m_uiVertexOffset)
{
  // CopyStreams begins by deleting the old entries, so they must be null before it is called.
  for (TUINT8*& rpStream : m_apManagedStreams) rpStream = TNULL;
  CopyStreams(a_rOther);
}

TVertexPoolResource& TVertexPoolResource::operator=(const TVertexPoolResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TVertexPoolResourceBase::operator=(a_rOther);
  m_uiVertexOffset = a_rOther.m_uiVertexOffset;
  // Comes after the base assignment because CopyStreams takes its sizes from m_pFactory and
  // m_uiMaxVertices.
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
    // Copies the full capacity, not just the vertices in use: 500 vertices of 32 bytes take 16000
    // bytes.
    const TUINT32 uiSize = TUINT32(m_uiMaxVertices) * m_pFactory->GetVertexFormat().GetVertexSize(i);
    m_apManagedStreams[i] = new TUINT8[uiSize];
    memcpy(m_apManagedStreams[i], a_rOther.m_apManagedStreams[i], uiSize);
  }
}

TVertexPoolResource::~TVertexPoolResource()
{
  // A pool deleted without OnDestroy still gives its copies back.
  FreeManaged();
}

TUINT16 TVertexPoolResource::MaxStaticCount(TVertexFactoryResource* a_pFactory)
{
  return a_pFactory->GetMaxStaticVertices();
}

// Overwrites the stream pointers without freeing them, so the pool must hold no copies when this
// is called. Without a factory there is no format to size them by, and nothing is allocated.
void TVertexPoolResource::AllocateManaged()
{
  if (!m_pFactory) return;
  const TVertexFactoryFormat& rFormat = m_pFactory->GetVertexFormat();
  for (TUINT32 i = 0; i < rFormat.GetNumStreams(); i++)
  {
    m_apManagedStreams[i] = new TUINT8[TUINT32(m_uiMaxVertices) * rFormat.GetVertexSize(i)];
    TASSERT(TDebug_IsValidAddress( m_apManagedStreams[ i ] ));
  }
}

void TVertexPoolResource::FreeManaged()
{
  for (TUINT8*& rpStream : m_apManagedStreams)
  {
    delete[] rpStream;
    // Nulling the entry lets the destructor call this again after an earlier release.
    rpStream = TNULL;
  }
}

// The caller writes straight into the pool's own arrays. Streams without a managed copy are passed
// on as null.
void TVertexPoolResource::LockManaged(LockBuffer* a_pLockBuffer)
{
  const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
  a_pLockBuffer->uiNumStreams = uiNumStreams;
  for (TUINT32 i = 0; i < uiNumStreams; i++) a_pLockBuffer->apStreams[i] = m_apManagedStreams[i];
}

TUINT8* TVertexPoolResource::GetManagedStream(TUINT32 a_uiStream)
{
  const TUINT32 uiNumStreams = m_pFactory ? m_pFactory->GetVertexFormat().GetNumStreams() : 0;
  TASSERT_TEXT(a_uiStream < uiNumStreams, "a_uiStream < m_pFactory->GetVertexFormat().GetNumStreams()", "TASSERT");
  // While the pool is locked its owner may still be writing, so no pointer is given and CopyPool
  // leaves the stream out. The range test is repeated here so that it does not depend on the
  // assertion.
  if (IsLocked() || a_uiStream >= uiNumStreams) return TNULL;
  return m_apManagedStreams[a_uiStream];
}

}  // namespace Vorlen
