/*
 * Brings the engine up before a program's tests and takes it down after them. SetUp makes the
 * folder first, because the registry file, the data home and the test's own files go inside it,
 * then the engine, then the pool. TearDown undoes this in reverse, so the folder outlives what was
 * placed in it.
 */
#include "support/TEngineEnvironment.h"

#include <cstdlib>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Registry.h"

using namespace Vorlen;

namespace testsupport {

void TEngineEnvironment::SetUp()
{
  m_pFolder = new TTempFolder;
  TTempFolder::MakeFolder("Logs");
  for (const char* szFolder : m_oOptions.aFolders) TTempFolder::MakeFolder(szFolder);
  if (m_oOptions.fnWriteFiles) m_oOptions.fnWriteFiles();
  if (m_oOptions.bRegistry) Win32Layer::SetRegistryFile((m_pFolder->Path() + "/registry.txt").c_str());
  if (m_oOptions.bDataHome) setenv("XDG_DATA_HOME", (m_pFolder->Path() + "/data-home").c_str(), 1);
  TUtil::VORLENParams oParams;
  oParams.szName = m_oOptions.szName;
  ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  if (m_oOptions.ePool == Pool_None) return;
  m_pPool = m_oOptions.ePool == Pool_Game ? new TPString8Pool(1024, 0, GetGlobalAllocator(), TNULL) : new TPString8Pool(GetGlobalAllocator());
  TUtil::SetTPStringPool(m_pPool);
}

void TEngineEnvironment::TearDown()
{
  if (m_pPool)
  {
    // The slot is emptied before the delete, so it never holds a freed pool.
    TUtil::SetTPStringPool(TNULL);
    delete m_pPool;
    m_pPool = nullptr;
  }
  TUtil::VorlenDestroy();
  if (m_oOptions.bRegistry) Win32Layer::SetRegistryFile(nullptr);
  delete m_pFolder;
  m_pFolder = nullptr;
}

}  // namespace testsupport
