/*
 * Loads system libraries by file name and keeps the loaded ones in a list, so a repeated LoadDLL
 * returns the existing object instead of loading again.
 */
#include "Vorlen/TKernelInterface.h"

#include "Win32/Win32.h"

namespace Vorlen {

TSystemDLLWin::~TSystemDLLWin()
{
  Unload();
}

TBOOL TSystemDLLWin::Load(const TString8& a_rFileName)
{
  // The old library is released first, so after a failed load the object holds no module.
  Unload();
  HMODULE hModule = LoadLibraryA(a_rFileName);
  if (!hModule) return TFALSE;
  m_pDLL = hModule;
  m_oFileName = a_rFileName;
  return TTRUE;
}

void TSystemDLLWin::Unload()
{
  if (!m_pDLL) return;
  FreeLibrary(static_cast<HMODULE>(m_pDLL));
  m_pDLL = TNULL;
}

void* TSystemDLLWin::GetAddress(const TString8& a_rSymbolName)
{
  void* pAddress = m_pDLL ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_pDLL), a_rSymbolName)) : TNULL;
  TASSERT(pAddress != TNULL);
  return pAddress;
}

TKernelInterfaceDLL* TKernelInterface::FindDLL(const TString8& a_rFileName)
{
  for (TKernelInterfaceDLL* pDLL = m_oDLLs.Begin(); pDLL != m_oDLLs.End(); pDLL = pDLL->Next())
    if (pDLL->GetFileName() == a_rFileName) return pDLL;
  return TNULL;
}

TKernelInterfaceDLL* TKernelInterface::LoadDLL(const TString8& a_rFileName)
{
  if (TKernelInterfaceDLL* pFound = FindDLL(a_rFileName)) return pFound;
  TKernelInterfaceDLL* pDLL = new TKernelInterfaceDLL;
  if (!pDLL->Load(a_rFileName))
  {
    delete pDLL;
    return TNULL;
  }
  // An object joins the list only once its load has succeeded, so a name that failed is tried
  // afresh on the next call.
  m_oDLLs.InsertTail(pDLL);
  return pDLL;
}

}  // namespace Vorlen
