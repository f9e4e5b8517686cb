/*
 * Holds the vertex format and block capacity shared by a factory's pools, and counts those pools.
 * CreatePool raises the count and the pool's OnDestroy lowers it again.
 */
#include "Render/TVertexFactoryResourceInterface.h"

#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TVertexFactoryResourceInterface, TResource, 0, 1)

TVertexFactoryResourceInterface::TVertexFactoryResourceInterface() : m_iNumPools(0), m_uiMaxStaticVertices(0), m_uiFlags(0) {}

TVertexFactoryResourceInterface::~TVertexFactoryResourceInterface() = default;

TBOOL TVertexFactoryResourceInterface::Create(const TVertexFactoryFormat* a_pVertexFormat, TUINT16 a_uiMaxStaticVertices, TUINT32 a_uiFlags)
{
  // Both checks come before the first assignment, so a refused format leaves the factory
  // unchanged.
  if (!TVERIFY(TDebug_IsValidAddress( a_pVertexFormat ))) return TFALSE;
  // The pools and blocks keep one entry per stream.
  if (!TVERIFY(a_pVertexFormat->m_uiNumStreams <= TVertexFactoryFormat::MAX_NUM_STREAMS)) return TFALSE;

  m_VertexFormat = *a_pVertexFormat;
  m_uiMaxStaticVertices = a_uiMaxStaticVertices;
  m_uiFlags = a_uiFlags;
  TResource::Create();
  return TTRUE;
}

void TVertexFactoryResourceInterface::AddVertexStream(TUINT16 a_uiVertexSize)
{
  if (!TVERIFY(m_VertexFormat.m_uiNumStreams < TVertexFactoryFormat::MAX_NUM_STREAMS)) return;
  // The old count is the index of the new stream: with two in use, slot 2 is filled and the count
  // becomes 3.
  m_VertexFormat.m_aStreams[m_VertexFormat.m_uiNumStreams].m_uiVertexSize = a_uiVertexSize;
  m_VertexFormat.m_uiNumStreams++;
}

TVertexPoolResourceInterface* TVertexFactoryResourceInterface::CreatePool(TUINT16, TUINT32)
{
  m_iNumPools++;
  // Null here is no sign of failure: this method only counts.
  return TNULL;
}

}  // namespace Vorlen
