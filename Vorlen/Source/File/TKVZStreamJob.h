// A loader-thread job that loads one resource file into a TKVZ the poster
// owns. The outcome shows on the TKVZ only (no header after a failed load).
#pragma once

#include "File/TFileStreamJob.h"

namespace Vorlen {

class TKVZ;

class TKVZStreamJob : public TFileStreamJob
{
public:
  static constexpr TUINT32 kMaxFileName = 64;

  TKVZStreamJob() : TFileStreamJob(TNULL), m_pKVZ(TNULL) { m_szFileName[0] = '\0'; }
  ~TKVZStreamJob() override {}

  // A name of kMaxFileName characters or more is refused: the name stays
  // empty and the load fails.
  void Init(TKVZ* a_pKVZ, const char* a_szFileName);

  TKVZ* GetKVZ() const { return m_pKVZ; }
  const char* GetFileName() const { return m_szFileName; }

  // Loads the file (flags 0); the result is left on the TKVZ.
  void Process() override;

private:
  TKVZ* m_pKVZ;
  char m_szFileName[kMaxFileName];
};

}  // namespace Vorlen
