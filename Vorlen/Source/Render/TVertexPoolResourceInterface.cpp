/*
 * Records a pool's factory, capacity and flags on creation, and takes the pool off the factory's
 * count on destruction.
 */
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TVertexPoolResourceInterface, TResource, 0, 1)

TVertexPoolResourceInterface::TVertexPoolResourceInterface()
    : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxVertices(0), m_uiNumVertices(0), m_uiLockCount(0)
{
}

TVertexPoolResourceInterface::~TVertexPoolResourceInterface() = default;

TBOOL TVertexPoolResourceInterface::Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags)
{
  m_pFactory = a_pFactory;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiFlags = a_uiFlags;
  return TResource::Create();
}

void TVertexPoolResourceInterface::OnDestroy()
{
  TASSERT(0 == m_uiLockCount);
  // Null if Create was never given a factory. Otherwise the factory must outlive the pool, because
  // its count is written here.
  if (m_pFactory) m_pFactory->m_iNumPools--;
  TResource::OnDestroy();
}

}  // namespace Vorlen
