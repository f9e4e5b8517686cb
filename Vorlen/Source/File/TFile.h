// The engine's file, as far as the renderer uses it: created by name through
// the file manager, written with formatted text, released with Destroy.
#pragma once

#include "Vorlen/TString8.h"

namespace Vorlen {

// Open modes: a flag set.
enum TFILEMODE : TUINT16
{
  // Creates the file, replacing an existing one.
  TFILEMODE_CREATENEW = 0x08,
};

class TFile
{
public:
  virtual ~TFile() = default;

  // Opens a_rFileName through the file manager; null when it cannot.
  static TFile* Create(const TString8& a_rFileName, TUINT16 a_uiMode);
  // Closes and frees the file.
  void Destroy();

  TINT32 CPrintf(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));

protected:
  TFile() = default;
};

}  // namespace Vorlen
