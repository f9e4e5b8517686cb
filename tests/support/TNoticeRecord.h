// The lines the platform layers write about refused files
// (Win32Layer::Notice), recorded while the record exists, for tests run
// without the engine's log. Lines may arrive when the memory has run out:
// they are kept in C-library memory, room for them made at the start.
#pragma once

#include <mutex>
#include <string>

#include "Win32/Win32Layer.h"
#include "support/TSysAllocator.h"

namespace testsupport {

class TNoticeRecord
{
public:
  TNoticeRecord()
  {
    m_aLines.reserve(64);
    Win32Layer::SetNoticeSink(&TNoticeRecord::Sink, this);
  }
  ~TNoticeRecord() { Win32Layer::SetNoticeSink(nullptr, nullptr); }
  TNoticeRecord(const TNoticeRecord&) = delete;
  TNoticeRecord& operator=(const TNoticeRecord&) = delete;

  // How many lines contain the text; all of them, one a line.
  int Count(const std::string& a_rText) const
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    int iCount = 0;
    for (const TSysString& rLine : m_aLines) iCount += rLine.find(a_rText.c_str()) != TSysString::npos ? 1 : 0;
    return iCount;
  }
  std::string Text() const
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    std::string oText;
    for (const TSysString& rLine : m_aLines) oText.append(rLine.c_str()).append("\n");
    return oText;
  }
  size_t Size() const
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    return m_aLines.size();
  }

private:
  static void Sink(const char* a_szLine, void* a_pUser)
  {
    TNoticeRecord* pRecord = static_cast<TNoticeRecord*>(a_pUser);
    std::lock_guard<std::mutex> oLock(pRecord->m_oMutex);
    pRecord->m_aLines.emplace_back(a_szLine);
  }

  mutable std::mutex m_oMutex;
  TSysVector<TSysString> m_aLines;
};

}  // namespace testsupport
