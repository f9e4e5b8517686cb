/*
 * Builds, copies and frees entries. Copying or moving one takes over text and pool pointer but no
 * references, and Delete picks the way of freeing by whether the entry has a pool.
 */
#include "Vorlen/TPooledString8.h"

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"

namespace Vorlen {

TFreeList TPooledString8::ms_oFreeList(sizeof(TPooledString8), 0, 64, "TPooledString8");

TPooledString8::TPooledString8(const char* a_szString, TPString8Pool* a_pPool, T2Allocator* a_pAllocator)
    : m_oString(a_szString, a_pAllocator), m_pPool(a_pPool)
{
}

TPooledString8::TPooledString8(const TPooledString8& a_rOther)
    : TRefCounted(a_rOther), m_oString(a_rOther.m_oString), m_pPool(a_rOther.m_pPool)
{
}

TPooledString8::TPooledString8(TPooledString8&& a_rOther)
    : TRefCounted(a_rOther), m_oString(static_cast<TString8&&>(a_rOther.m_oString)), m_pPool(a_rOther.m_pPool)
{
}

TPooledString8& TPooledString8::operator=(const TPooledString8& a_rOther)
{
  // The count is left alone, because the handles on this object still hold it.
  m_oString = a_rOther.m_oString;
  m_pPool = a_rOther.m_pPool;
  return *this;
}

TPooledString8& TPooledString8::operator=(TPooledString8&& a_rOther)
{
  m_oString = static_cast<TString8&&>(a_rOther.m_oString);
  m_pPool = a_rOther.m_pPool;
  return *this;
}

void TPooledString8::Delete()
{
  if (m_pPool)
  {
    TPString8Pool* pPool = m_pPool;
    // The allocator is fetched first because m_pPool is gone after the destructor. Remove also
    // comes before it, as it looks the entry up by its text.
    T2Allocator* pAllocator = pPool->GetAllocator();
    pPool->Remove(this);
    this->~TPooledString8();
    pAllocator->Free(this);
  }
  else
  {
    delete this;
  }
}

}  // namespace Vorlen
