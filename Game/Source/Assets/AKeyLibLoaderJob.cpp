/*
 * Loads a keyframe library file as a stream job: BeginJob queues the read, Process stores the
 * library, and RunJob polls until the job is processed, then passes the result on.
 */
#include "Assets/AKeyLibLoaderJob.h"

#include <cstring>

#include "Assets/AAssetStreamer.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void AKeyframeLibStreamJob::Init(const char* a_szFileName)
{
  m_szFileName[0] = '\0';
  if (!a_szFileName) return;
  const size_t uiLength = strlen(a_szFileName);
  // The terminator must fit too: 63 characters pass, 64 are refused. The name then stays empty and
  // Process yields null.
  if (uiLength >= FILE_NAME_SIZE)
  {
    TUtil::Log(TUtil::LogType_Error, "AKeyframeLibStreamJob: the file name '%.80s' is too long to be read\n", a_szFileName);
    return;
  }
  memcpy(m_szFileName, a_szFileName, uiLength + 1);
}

void AKeyframeLibStreamJob::Process()
{
  m_pLibrary = TNULL;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TKeyframeLibrary* pLibrary = (pRenderer && m_szFileName[0]) ? pRenderer->GetKeyframeLibraryManager().LoadLibrary(m_szFileName) : TNULL;
  // The name serves one run, so another run needs a new Init.
  m_szFileName[0] = '\0';
  m_pLibrary = pLibrary;
}

void AKeyLibLoaderJob::BeginJob()
{
  if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->GetFileStream().AddJob(&m_oStreamJob);
}

TBOOL AKeyLibLoaderJob::RunJob()
{
  if (!m_oStreamJob.IsProcessed()) return TFALSE;
  if (m_ppOutLibrary) *m_ppOutLibrary = m_oStreamJob.GetLibrary();
  return TTRUE;
}
