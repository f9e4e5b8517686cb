// A job that has the loader thread read one resource file into a TKVZ the
// owner keeps. Done when the read is, whether or not it succeeded: a file
// that could not be read leaves the TKVZ empty (no symbols).
#pragma once

#include "Assets/AMainThreadJob.h"
#include "File/TKVZ.h"
#include "File/TKVZStreamJob.h"

class AKVZLoaderJob : public AMainThreadJob
{
public:
  AKVZLoaderJob() : m_bRefused(TFALSE) {}

  // A file name of TKVZStreamJob::kMaxFileName characters or more is refused
  // with an error: the job then reads nothing and is done at once.
  void Init(Vorlen::TKVZ* a_pKVZ, const char* a_szFileName);

  void BeginJob() override;
  Vorlen::TBOOL RunJob() override;

  // After the job is done: whether the file was read into the TKVZ.
  Vorlen::TBOOL HasLoaded() const;
  Vorlen::TKVZ* GetKVZ() const { return m_oStreamJob.GetKVZ(); }
  const char* GetFileName() const { return m_oStreamJob.GetFileName(); }

protected:
  // The engine's resource-file read, keeping its load result; the result is
  // read only once the job is processed.
  class StreamJob : public Vorlen::TKVZStreamJob
  {
  public:
    StreamJob() : m_uiResult(Vorlen::TKVZ::LOAD_OPENFAILED) {}
    void Process() override;
    Vorlen::TUINT8 GetResult() const { return m_uiResult; }

  private:
    Vorlen::TUINT8 m_uiResult;
  };

  Vorlen::TBOOL IsReadDone() const { return m_bRefused || m_oStreamJob.IsProcessed(); }
  // Hands the stream job to the streamer's loader thread.
  void StartRead();

  StreamJob m_oStreamJob;
  Vorlen::TBOOL m_bRefused;
};
