// "mem": opening a file reads it whole into memory.
#pragma once

#include "File/TFileSystem.h"

namespace Vorlen {

class TMemFileSystem : public TFileSystem
{
public:
  // Mounts itself; "local" must be mounted before.
  explicit TMemFileSystem(const char* a_szName);

  TFile* CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode) override;
  void DestroyFile(TFile* a_pFile) override;
  // The answer of "local".
  TString8 MakeInternalPath(const TString8& a_rPath) override;

private:
  TFileSystem* m_pLocal;
};

}  // namespace Vorlen
