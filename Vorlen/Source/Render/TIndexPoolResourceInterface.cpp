/*
 * Ties an index pool to its factory, from Create, which stores the factory and the limits before
 * the base resource is created, to OnDestroy, which takes the pool off the factory's count.
 */
#include "Render/TIndexPoolResourceInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TIndexPoolResourceInterface, TResource, 0, 1)

TIndexPoolResourceInterface::TIndexPoolResourceInterface()
    : m_pFactory(TNULL), m_uiFlags(0), m_uiMaxIndices(0), m_uiNumIndices(0), m_uiLockCount(0)
{
}

TIndexPoolResourceInterface::~TIndexPoolResourceInterface() = default;

TBOOL TIndexPoolResourceInterface::Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags)
{
  m_pFactory = a_pFactory;
  m_uiMaxIndices = a_uiMaxIndices;
  m_uiFlags = a_uiFlags;
  return TResource::Create();
}

void TIndexPoolResourceInterface::OnDestroy()
{
  TASSERT(0 == m_uiLockCount);
  // This writes into the factory, which must therefore outlive its pools.
  if (m_pFactory) m_pFactory->m_iNumPools--;
  TResource::OnDestroy();
}

}  // namespace Vorlen
