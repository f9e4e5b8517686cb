// The single instance of a manager class: constructing the manager makes it
// the singleton, destroying it clears the pointer. An instance that is done
// with before it is deleted (a removed game state) may give its place up
// early, so that its successor can be made; it then clears nothing later.
#pragma once

#include "Vorlen/TDebug.h"

namespace Vorlen {

template <typename T>
class TSingleton
{
public:
  static T* GetSingleton() { return ms_pSingleton; }

  static T* GetSingletonSafe()
  {
    TASSERT_MSG(ms_pSingleton != TNULL, "Singleton instance is not created");
    return ms_pSingleton;
  }

  static TBOOL IsSingletonCreated() { return ms_pSingleton != TNULL; }

  static void DestroySingleton()
  {
    T* pInstance = GetSingletonSafe();
    if (pInstance) delete pInstance;
    ms_pSingleton = TNULL;
  }

protected:
  // The derived object is still being built: the pointer adjustment is all
  // that is wanted of the cast, so the sanitizer's type check is skipped.
  __attribute__((no_sanitize("vptr"))) TSingleton()
  {
    TASSERT_MSG(ms_pSingleton == TNULL, "Singleton instance is already created");
    ms_pSingleton = static_cast<T*>(this);
  }

  ~TSingleton() { ReleaseSingleton(); }

  void ReleaseSingleton()
  {
    if (IsThisSingleton()) ms_pSingleton = TNULL;
  }

  TSingleton(const TSingleton&) = delete;
  TSingleton& operator=(const TSingleton&) = delete;

private:
  // Also called while the derived object is torn down.
  __attribute__((no_sanitize("vptr"))) TBOOL IsThisSingleton() const { return ms_pSingleton && static_cast<const TSingleton*>(ms_pSingleton) == this; }

  static inline T* ms_pSingleton = TNULL;
};

}  // namespace Vorlen
