// Makes the process-wide pooled-string pool slot and installs a pool in it
// for the scope's lifetime, the way engine creation and the application do.
// Every handle from the pool must be gone before the scope ends.
#pragma once

#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

namespace testsupport {

class TStringPoolScope
{
public:
  TStringPoolScope();
  ~TStringPoolScope();
  TStringPoolScope(const TStringPoolScope&) = delete;
  TStringPoolScope& operator=(const TStringPoolScope&) = delete;

  Vorlen::TPString8Pool& Pool() { return m_oPool; }

private:
  bool m_bOwnsSlot;
  Vorlen::TPString8Pool m_oPool;
  Vorlen::TPString8Pool* m_pPrevious;
};

}  // namespace testsupport
