// The plug-ins' tests run inside one engine: a temporary current folder with
// "Logs", the engine created (file manager, log file, pooled-string slot) and
// a string pool installed, all for the whole program.
#include <gtest/gtest.h>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class PluginsEnvironment : public testing::Environment
{
public:
  void SetUp() override
  {
    m_pFolder = new testsupport::TTempFolder;
    testsupport::TTempFolder::MakeFolder("Logs");
    TUtil::VORLENParams oParams;
    oParams.szName = "plugins";
    ASSERT_TRUE(TUtil::VorlenCreate(oParams));
    m_pPool = new TPString8Pool(GetGlobalAllocator());
    TUtil::SetTPStringPool(m_pPool);
  }

  void TearDown() override
  {
    TUtil::SetTPStringPool(TNULL);
    delete m_pPool;
    TUtil::VorlenDestroy();
    delete m_pFolder;
  }

private:
  testsupport::TTempFolder* m_pFolder = nullptr;
  TPString8Pool* m_pPool = nullptr;
};

testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new PluginsEnvironment);

}  // namespace
