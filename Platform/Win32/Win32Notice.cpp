// Lines about refused files, for the program's log.
#include "Win32/Win32Layer.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex s_oNoticeMutex;
Win32Layer::NoticeSink s_pfnNoticeSink = nullptr;
void* s_pNoticeUser = nullptr;

}  // namespace

namespace Win32Layer {

void SetNoticeSink(NoticeSink a_pfnSink, void* a_pUser)
{
  std::lock_guard<std::mutex> oLock(s_oNoticeMutex);
  s_pfnNoticeSink = a_pfnSink;
  s_pNoticeUser = a_pUser;
}

void Notice(const char* a_szFormat, ...)
{
  // No allocation: a line may tell that the memory ran out.
  char szLine[512];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  vsnprintf(szLine, sizeof(szLine), a_szFormat, vArgs);
  va_end(vArgs);
  NoticeSink pfnSink;
  void* pUser;
  {
    std::lock_guard<std::mutex> oLock(s_oNoticeMutex);
    pfnSink = s_pfnNoticeSink;
    pUser = s_pNoticeUser;
  }
  if (pfnSink)
    pfnSink(szLine, pUser);
  else
    fprintf(stderr, "%s\n", szLine);
}

}  // namespace Win32Layer
