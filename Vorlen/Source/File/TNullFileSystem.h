// "null": every open succeeds with a null file.
#pragma once

#include "File/TFileSystem.h"

namespace Vorlen {

class TNullFileSystem : public TFileSystem
{
public:
  // Mounts itself.
  explicit TNullFileSystem(const char* a_szName);

  TFile* CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode) override;
  void DestroyFile(TFile* a_pFile) override;
  TString8 MakeInternalPath(const TString8& a_rPath) override { return TString8(); }
};

}  // namespace Vorlen
