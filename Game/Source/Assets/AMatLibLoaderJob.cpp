/*
 * Builds a material library from a resource file in two steps: BeginJob starts the read, and
 * RunJob, once the read is done, creates the library and its textures and fills whichever output
 * was set. The manager gets no name or count for such a library, so its UnloadLibrary does not
 * find it.
 */
#include "Assets/AMatLibLoaderJob.h"

#include "Assets/AMaterialLibraryManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AMatLibLoaderJob::Init(const char* a_szFileName, TKVZ* a_pKVZ, AMaterialLibrary** a_ppOutLibrary, TMemory::MemBlock* a_pMemBlock)
{
  m_oFileName = a_szFileName ? a_szFileName : "";
  m_pKVZ = a_pKVZ;
  m_pLibrary = TNULL;
  m_ppOutLibrary = a_ppOutLibrary;
  m_pOutSlot = TNULL;
  m_pMemBlock = a_pMemBlock;
}

void AMatLibLoaderJob::Init(const char* a_szFileName, TKVZ* a_pKVZ, TPtr32<AMaterialLibrary>* a_pOutSlot, TMemory::MemBlock* a_pMemBlock)
{
  // The cast picks the other overload. That one clears m_pOutSlot, so the slot must be set after
  // the call.
  Init(a_szFileName, a_pKVZ, static_cast<AMaterialLibrary**>(TNULL), a_pMemBlock);
  m_pOutSlot = a_pOutSlot;
}

void AMatLibLoaderJob::BeginJob()
{
  AKVZLoaderJob::Init(m_pKVZ, m_oFileName.GetString());
  StartRead();
}

TBOOL AMatLibLoaderJob::RunJob()
{
  if (!IsReadDone()) return TFALSE;

  TASSERT(TNULL != m_pMemBlock);
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  if (!HasLoaded())
  {
    TUtil::Log(TUtil::LogType_Error, "AMatLibLoaderJob: the material library '%s' could not be read\n", m_oFileName.GetString());
  }
  else if (TVERIFY(pList != TNULL))
  {
    // The library alone is built in the block; the manager's texture slots
    // outlive it and take general memory.
    TMemory::MemBlock* pPrevious = m_pMemBlock ? TMemory::GetMemory()->SetGlobalBlock(m_pMemBlock) : TNULL;
    m_pLibrary = pList->CreateLibraryFromKVZ(m_pKVZ, m_oFileName.GetString());
    if (m_pMemBlock) TMemory::GetMemory()->SetGlobalBlock(pPrevious);
  }
  if (m_pLibrary && pManager) pManager->CreateTextures(m_pLibrary);
  if (m_pLibrary && m_ppOutLibrary) *m_ppOutLibrary = m_pLibrary;
  if (m_pLibrary && m_pOutSlot) *m_pOutSlot = m_pLibrary;
  // A failed read or build also counts as done, so later jobs are not held up; the output then
  // keeps its old value.
  return TTRUE;
}
