/*
 * Stores the settings of an index factory and counts its living pools. CreatePool raises the count
 * and the pool's OnDestroy lowers it, so a pool has to pass through each exactly once.
 */
#include "Render/TIndexFactoryResourceInterface.h"

#include "Render/TIndexPoolResourceInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TIndexFactoryResourceInterface, TResource, 0, 1)

TIndexFactoryResourceInterface::TIndexFactoryResourceInterface() : m_iNumPools(0), m_uiMaxStaticIndices(0), m_uiFlags(0) {}

TIndexFactoryResourceInterface::~TIndexFactoryResourceInterface() = default;

TBOOL TIndexFactoryResourceInterface::Create(const TIndexFactoryFormat* a_pIndexFormat, TUINT16 a_uiMaxStaticIndices, TUINT32 a_uiFlags)
{
  // Nothing to copy from a missing format.
  if (a_pIndexFormat) m_IndexFormat = *a_pIndexFormat;
  m_uiMaxStaticIndices = a_uiMaxStaticIndices;
  m_uiFlags = a_uiFlags;
  TResource::Create();
  return TTRUE;
}

TIndexPoolResourceInterface* TIndexFactoryResourceInterface::CreatePool(TUINT16, TUINT32)
{
  m_iNumPools++;
  // Null is no failure here: this call only counts.
  return TNULL;
}

}  // namespace Vorlen
