/*
 * Puts the scope's own pool into the process-wide slot and restores the previous one at the end,
 * creating and destroying the slot only if none existed at the start.
 */
#include "support/TStringPoolScope.h"

#include "Vorlen/T2Allocator.h"

namespace testsupport {

namespace {

struct PoolSlot : Vorlen::TUtil
{
  PoolSlot() = delete;
  using Vorlen::TUtil::CreateTPStringPool;
  using Vorlen::TUtil::DestroyTPStringPool;
};

// Whether the slot exists, asked without tripping the slot's assertion.
bool SlotExists()
{
  return Vorlen::TUtil::IsSingletonCreated();
}

}  // namespace

TStringPoolScope::TStringPoolScope() : m_bOwnsSlot(!SlotExists()), m_oPool(Vorlen::GetGlobalAllocator()), m_pPrevious(nullptr)
{
  if (m_bOwnsSlot) PoolSlot::CreateTPStringPool();
  m_pPrevious = Vorlen::TUtil::SetTPStringPool(&m_oPool);
}

TStringPoolScope::~TStringPoolScope()
{
  // Members die after this body, so the slot lets go of m_oPool first.
  Vorlen::TUtil::SetTPStringPool(m_pPrevious);
  if (m_bOwnsSlot) PoolSlot::DestroyTPStringPool();
}

}  // namespace testsupport
