/*
 * Gives the shared pool template its index storage: an array of 16-bit indices in system memory,
 * owned by one pool and sized by m_uiMaxIndices. Copies duplicate the array, and a null pointer
 * means that there is none.
 */
#include "Platform/DX8/TIndexPoolResource.h"

#include <cstring>

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TIndexFactoryResource.h"

namespace Vorlen {

template class TBufferPoolResource<TIndexPoolResource, TIndexPoolResourceInterface, TIndexFactoryResourceInterface, TIndexBlockResource,
                                   TIndexFactoryResource>;

TDEFINE_CLASS(TIndexPoolResource, TIndexPoolResourceInterface, 0, 1)

TIndexPoolResource::TIndexPoolResource() : m_uiIndexOffset(0), m_pIndices(TNULL) {}

TIndexPoolResource::TIndexPoolResource(const TIndexPoolResource& a_rOther)
    : TIndexPoolResourceBase(a_rOther), m_uiIndexOffset(a_rOther.m_uiIndexOffset), m_pIndices(TNULL)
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
  // The base goes first because it brings the new m_uiMaxIndices, which sizes the array below.
  TIndexPoolResourceBase::operator=(a_rOther);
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
  FreeManaged();
}

TUINT16 TIndexPoolResource::MaxStaticCount(TIndexFactoryResource* a_pFactory)
{
  return a_pFactory->GetMaxStaticIndices();
}

void TIndexPoolResource::AllocateManaged()
{
  // Overwrites the pointer, so an earlier array must be freed first.
  m_pIndices = new TUINT16[m_uiMaxIndices];
  TASSERT(TDebug_IsValidAddress( m_pIndices ));
}

void TIndexPoolResource::FreeManaged()
{
  delete[] m_pIndices;
  // Cleared so that the destructor can call this again without a double delete.
  m_pIndices = TNULL;
}

TUINT16* TIndexPoolResource::GetIndices()
{
  // While locked, the array may be half written; the null makes CopyPool skip this pool.
  return IsLocked() ? TNULL : m_pIndices;
}

}  // namespace Vorlen
