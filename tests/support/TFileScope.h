// A file manager and a pooled-string pool for a scope, for tests of one
// class that reads files by name: made when none exists, removed at the end.
#pragma once

#include "File/TFileManager.h"
#include "support/TStringPoolScope.h"

namespace testsupport {

class TFileScope
{
public:
  TFileScope() : m_bOwnsFileManager(Vorlen::TFileManager::GetSingleton() == nullptr)
  {
    if (m_bOwnsFileManager) Vorlen::TFileManager::Create();
  }
  ~TFileScope()
  {
    if (m_bOwnsFileManager) Vorlen::TFileManager::Destroy();
  }
  TFileScope(const TFileScope&) = delete;
  TFileScope& operator=(const TFileScope&) = delete;

private:
  TStringPoolScope m_oPool;
  bool m_bOwnsFileManager;
};

}  // namespace testsupport
