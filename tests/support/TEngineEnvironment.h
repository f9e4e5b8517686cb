// A test program's engine for its whole run: a temporary current folder with
// "Logs", the engine created (file manager, log file, pooled-string slot) and,
// when asked, a string pool installed.
//
//   testing::Environment* const s_pEnvironment =
//       testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("plugins"));
#pragma once

#include <gtest/gtest.h>

#include "Vorlen/TPString8Pool.h"
#include "support/TTempFolder.h"

namespace testsupport {

class TEngineEnvironment : public testing::Environment
{
public:
  // The name is the log's; it must outlive the environment.
  explicit TEngineEnvironment(const char* a_szName, bool a_bStringPool = true) : m_szName(a_szName), m_bStringPool(a_bStringPool) {}

  void SetUp() override;
  void TearDown() override;

private:
  const char* m_szName;
  bool m_bStringPool;
  TTempFolder* m_pFolder = nullptr;
  Vorlen::TPString8Pool* m_pPool = nullptr;
};

}  // namespace testsupport
