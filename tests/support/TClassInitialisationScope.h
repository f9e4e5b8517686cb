// Takes back the class initialisations made while it exists: every class of
// the tree below a root that was not initialised when the scope began and is
// at its end is deinitialised again, so that class state made of a test's
// objects (script tables, pooled names) does not outlive the test.
#pragma once

#include <vector>

#include "Vorlen/TClass.h"

namespace testsupport {

class TClassInitialisationScope
{
public:
  explicit TClassInitialisationScope(Vorlen::TClass* a_pRoot);
  ~TClassInitialisationScope();

  TClassInitialisationScope(const TClassInitialisationScope&) = delete;
  TClassInitialisationScope& operator=(const TClassInitialisationScope&) = delete;

private:
  std::vector<Vorlen::TClass*> m_aUninitialised;
};

}  // namespace testsupport
