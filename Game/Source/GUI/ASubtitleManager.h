// The subtitles: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class ASubtitleManager : public Vorlen::TTask, public Vorlen::TSingleton<ASubtitleManager>
{
  TDECLARE_CLASS(ASubtitleManager, Vorlen::TTask)

public:
  ASubtitleManager() = default;
  ~ASubtitleManager() override = default;

  // Closes the current subtitle file and opens the named one of the current
  // language.
  void Open(const char* a_szName) { m_oFileName = a_szName ? a_szName : ""; }
  void Close() { m_oFileName = ""; }
  // Empty when none is open.
  const Vorlen::TString8& GetFileName() const { return m_oFileName; }

private:
  Vorlen::TString8 m_oFileName;
};
