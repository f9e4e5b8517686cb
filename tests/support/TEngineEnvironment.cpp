#include "support/TEngineEnvironment.h"

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace testsupport {

void TEngineEnvironment::SetUp()
{
  m_pFolder = new TTempFolder;
  TTempFolder::MakeFolder("Logs");
  TUtil::VORLENParams oParams;
  oParams.szName = m_szName;
  ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  if (!m_bStringPool) return;
  m_pPool = new TPString8Pool(GetGlobalAllocator());
  TUtil::SetTPStringPool(m_pPool);
}

void TEngineEnvironment::TearDown()
{
  if (m_pPool)
  {
    TUtil::SetTPStringPool(TNULL);
    delete m_pPool;
    m_pPool = nullptr;
  }
  TUtil::VorlenDestroy();
  delete m_pFolder;
  m_pFolder = nullptr;
}

}  // namespace testsupport
