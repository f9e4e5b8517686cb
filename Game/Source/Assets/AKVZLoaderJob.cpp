/*
 * Wraps a file read for the loader thread in a job that the main thread can poll. The stream job
 * stores the load result, which HasLoaded reads only once the job counts as processed.
 */
#include "Assets/AKVZLoaderJob.h"

#include <cstring>

#include "Assets/AAssetStreamer.h"
#include "File/TKVZ.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AKVZLoaderJob::Init(TKVZ* a_pKVZ, const char* a_szFileName)
{
  m_bRefused = !a_szFileName || strlen(a_szFileName) >= TKVZStreamJob::kMaxFileName;
  if (m_bRefused)
  {
    TUtil::Log(TUtil::LogType_Error, "AKVZLoaderJob: the file name '%.80s' is too long to be read\n", a_szFileName ? a_szFileName : "");
    m_oStreamJob.Init(a_pKVZ, TNULL);
    return;
  }
  m_oStreamJob.Init(a_pKVZ, a_szFileName);
}

void AKVZLoaderJob::StartRead()
{
  if (m_bRefused) return;
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  if (!TVERIFY(pStreamer != TNULL))
  {
    // Makes IsReadDone true; otherwise the streamer would poll forever for a read that was never
    // handed over.
    m_bRefused = TTRUE;
    return;
  }
  pStreamer->GetFileStream().AddJob(&m_oStreamJob);
}

void AKVZLoaderJob::BeginJob()
{
  StartRead();
}

TBOOL AKVZLoaderJob::RunJob()
{
  return IsReadDone();
}

TBOOL AKVZLoaderJob::HasLoaded() const
{
  return !m_bRefused && m_oStreamJob.IsProcessed() && m_oStreamJob.GetResult() == TKVZ::LOAD_OK;
}

void AKVZLoaderJob::StreamJob::Process()
{
  // Set beforehand, so that a missing TKVZ counts as a failed open.
  m_uiResult = TKVZ::LOAD_OPENFAILED;
  if (TKVZ* pKVZ = GetKVZ()) m_uiResult = pKVZ->Load(GetFileName(), 0);
}
