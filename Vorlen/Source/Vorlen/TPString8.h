// A pooled string: a one-word handle to a reference-counted entry of the
// pooled-string pool. Equal texts share one entry, so two pooled strings are
// equal exactly when they hold the same entry. Null is the empty string; a
// zero-filled handle is a valid empty one.
//
// Handles are made, copied and released on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TPooledString8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

class TPString8
{
public:
  // Orders by entry address (not by text): 1 when the first is higher, -1
  // when lower, 0 for the same entry.
  class Comparator
  {
  public:
    static TINT32 Compare(const TPString8& a_rA, const TPString8& a_rB)
    {
      const std::uintptr_t uiA = reinterpret_cast<std::uintptr_t>(a_rA.m_pPooledString);
      const std::uintptr_t uiB = reinterpret_cast<std::uintptr_t>(a_rB.m_pPooledString);
      if (uiA > uiB) return 1;
      if (uiA < uiB) return -1;
      return 0;
    }
  };

  constexpr TPString8() : m_pPooledString(TNULL) {}

  // From the process-wide pool; empty when there is none.
  TPString8(const char* a_szString) : m_pPooledString(TNULL)
  {
    TPString8Pool* pPool = TUtil::GetTPStringPool();
    if (pPool) pPool->Get(m_pPooledString, a_szString, TNULL);
  }

  TPString8(TPString8Pool* a_pPool, const char* a_szString) : m_pPooledString(TNULL)
  {
    if (a_pPool) a_pPool->Get(m_pPooledString, a_szString, TNULL);
  }

  TPString8(const TPString8& a_rOther) : m_pPooledString(a_rOther.m_pPooledString) { AddRef(); }

  ~TPString8() { Release(); }

  TPString8& operator=(const TPString8& a_rOther)
  {
    if (m_pPooledString != a_rOther.m_pPooledString)
    {
      Release();
      m_pPooledString = a_rOther.m_pPooledString;
      AddRef();
    }
    return *this;
  }

  TPString8& operator=(TPString8&& a_rOther)
  {
    if (this == &a_rOther) return *this;
    Release();
    m_pPooledString = a_rOther.m_pPooledString;
    a_rOther.m_pPooledString = TNULL;
    return *this;
  }

  // From the process-wide pool. The new entry is taken before the old one is
  // released, so the text may be this handle's own.
  TPString8& operator=(const char* a_szString)
  {
    TPString8 oString(a_szString);
    return *this = static_cast<TPString8&&>(oString);
  }

  // Holds a_pString (adding a reference) after releasing the held entry;
  // null just releases.
  void SetPooledString(TPooledString8* a_pString)
  {
    if (a_pString == m_pPooledString) return;
    Release();
    m_pPooledString = a_pString;
    AddRef();
  }

  TPString8& operator=(TPooledString8* a_pString)
  {
    SetPooledString(a_pString);
    return *this;
  }

  // Assigning null releases.
  TPString8& operator=(std::nullptr_t)
  {
    SetPooledString(TNULL);
    return *this;
  }

  TBOOL operator==(const TPString8& a_rOther) const { return m_pPooledString == a_rOther.m_pPooledString; }
  TBOOL operator!=(const TPString8& a_rOther) const { return m_pPooledString != a_rOther.m_pPooledString; }

  TPooledString8* GetPooledString() const { return m_pPooledString; }

  const TString8& GetString8() const { return m_pPooledString ? m_pPooledString->GetString8() : GetEmptyString8(); }
  const char* GetString() const { return GetString8().GetString(); }
  const char* GetCString() const { return GetString8().GetString(); }

  TBOOL IsEmpty() const { return !m_pPooledString || m_pPooledString->GetString8().Length() == 0; }

private:
  friend class TPString8Initialiser;

  static const TString8& GetEmptyString8();

  void AddRef()
  {
    if (m_pPooledString && !TPString8Pool::IsPoolDestroyed()) m_pPooledString->IncRefCount();
  }

  // After the pool's destruction handles keep their (torn-down) entries and
  // touch nothing.
  void Release()
  {
    if (TPString8Pool::IsPoolDestroyed() || !m_pPooledString) return;
    if (m_pPooledString->DecRefCount() == 1) m_pPooledString->Delete();
    m_pPooledString = TNULL;
  }

  TPooledString8* m_pPooledString;
};

static_assert(sizeof(TPString8) == sizeof(void*), "a pooled string is one word");

// A copy of a_rLeft on the default allocator with a_rRight's text appended.
TString8 operator+(const TString8& a_rLeft, const TPString8& a_rRight);

}  // namespace Vorlen
