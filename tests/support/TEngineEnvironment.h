// A test program's engine for its whole run: a temporary current folder with
// "Logs", the engine created (file manager, log file, pooled-string slot) and,
// when asked, a string pool installed. What else it makes is asked for in
// its options: more folders, a registry file and a data home (the saves)
// inside the folder, the game's string pool.
//
//   testing::Environment* const s_pEnvironment =
//       testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("plugins"));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Vorlen/TPString8Pool.h"
#include "support/TTempFolder.h"

namespace testsupport {

class TEngineEnvironment : public testing::Environment
{
public:
  enum Pool
  {
    Pool_None,
    Pool_Plain,
    // The game's: it interns the game's string constants.
    Pool_Game,
  };

  struct Options
  {
    // The log's name; it must outlive the environment.
    const char* szName = nullptr;
    Pool ePool = Pool_Plain;
    // Folders made in the temporary folder besides "Logs", in order.
    std::vector<const char*> aFolders;
    // The registry is read from and written to "registry.txt" in the folder.
    bool bRegistry = false;
    // XDG_DATA_HOME is "data-home" in the folder: saves go there.
    bool bDataHome = false;
    // Writes files into the folder (the current folder) once it is made.
    std::function<void()> fnWriteFiles;
  };

  // The name is the log's; it must outlive the environment.
  explicit TEngineEnvironment(const char* a_szName, bool a_bStringPool = true)
  {
    m_oOptions.szName = a_szName;
    m_oOptions.ePool = a_bStringPool ? Pool_Plain : Pool_None;
  }
  explicit TEngineEnvironment(Options a_oOptions) : m_oOptions(std::move(a_oOptions)) {}

  void SetUp() override;
  void TearDown() override;

  // The temporary folder, while the environment is set up.
  const std::string& Folder() const { return m_pFolder->Path(); }

private:
  Options m_oOptions;
  TTempFolder* m_pFolder = nullptr;
  Vorlen::TPString8Pool* m_pPool = nullptr;
};

}  // namespace testsupport
