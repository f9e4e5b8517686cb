// Intrusive reference counts and the holder that counts with them.
#pragma once

#include <type_traits>

#include "Vorlen/TObject.h"

namespace Vorlen {

class TRefCounted
{
public:
  TRefCounted() : m_iRefCount(0) {}
  TRefCounted(const TRefCounted&) : m_iRefCount(0) {}
  TRefCounted& operator=(const TRefCounted&) { return *this; }
  ~TRefCounted() { m_iRefCount = -1; }

  // Both return the count from before the change.
  TINT32 IncRefCount() { return m_iRefCount++; }
  TINT32 DecRefCount() { return m_iRefCount--; }
  TINT32 GetRefCount() const { return m_iRefCount; }

private:
  TINT32 m_iRefCount;
};

// Holds one counted object; the release that brings the count to 0 deletes it.
template <typename T>
class TObjectRef
{
public:
  TObjectRef() : m_pObject(TNULL) {}
  TObjectRef(T* a_pObject) : m_pObject(TNULL) { Set(a_pObject); }
  TObjectRef(const TObjectRef& a_rOther) : m_pObject(TNULL) { Set(a_rOther.m_pObject); }
  ~TObjectRef() { Release(); }

  TObjectRef& operator=(T* a_pObject)
  {
    Set(a_pObject);
    return *this;
  }

  TObjectRef& operator=(const TObjectRef& a_rOther)
  {
    Set(a_rOther.m_pObject);
    return *this;
  }

  void Set(T* a_pObject)
  {
    if (a_pObject == m_pObject) return;
    Release();
    m_pObject = a_pObject;
    if (m_pObject) m_pObject->IncRefCount();
  }

  void Release()
  {
    if (!m_pObject) return;
    T* pObject = m_pObject;
    m_pObject = TNULL;
    if (pObject->DecRefCount() == 1)
    {
      if constexpr (std::is_base_of_v<TObject, T>)
        pObject->Delete();
      else
        delete pObject;
    }
  }

  T* Get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  operator T*() const { return m_pObject; }

private:
  T* m_pObject;
};

// The counted reference by its short name.
template <typename T>
using TRef = TObjectRef<T>;

}  // namespace Vorlen
