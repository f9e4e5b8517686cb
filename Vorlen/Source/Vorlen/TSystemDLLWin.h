// A dynamic library loaded by file name.
#pragma once

#include "Vorlen/TString8.h"

namespace Vorlen {

class TSystemDLLWin
{
public:
  TSystemDLLWin() : m_pDLL(TNULL) {}
  // Unloads the library.
  virtual ~TSystemDLLWin();
  TSystemDLLWin(const TSystemDLLWin&) = delete;
  TSystemDLLWin& operator=(const TSystemDLLWin&) = delete;

  // Loads the library; on failure nothing is kept.
  TBOOL Load(const TString8& a_rFileName);
  void Unload();
  // The symbol's address, null (reported) when there is none.
  void* GetAddress(const TString8& a_rSymbolName);

  void* GetDLL() const { return m_pDLL; }
  const TString8& GetFileName() const { return m_oFileName; }

private:
  TString8 m_oFileName;
  void* m_pDLL;
};

}  // namespace Vorlen
