// The input tests run inside one engine (log file, file manager), in a
// temporary folder, for the whole program.
#include <gtest/gtest.h>

#include "Vorlen/TUtil.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class InputEnvironment : public testing::Environment
{
public:
  void SetUp() override
  {
    m_pFolder = new testsupport::TTempFolder;
    testsupport::TTempFolder::MakeFolder("Logs");
    TUtil::VORLENParams oParams;
    oParams.szName = "input";
    ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  }

  void TearDown() override
  {
    TUtil::VorlenDestroy();
    delete m_pFolder;
  }

private:
  testsupport::TTempFolder* m_pFolder = nullptr;
};

testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new InputEnvironment);

}  // namespace
