#include "support/TLogRecord.h"

#include "Vorlen/TMissingData.h"

using namespace Vorlen;

namespace testsupport {

TLogRecord::TLogRecord()
{
  // What the data lacks is reported once in a program's run: the record sees
  // the first report of each name from its start, whichever test ran before.
  TMissingData::Forget();
  m_oListener.Connect(TUtil::GetLogEmitter(), this, &TLogRecord::OnLog, 0);
}

TBOOL TLogRecord::OnLog(TLogRecord* a_pRecord, TUtil*, TUtil::LogEvent* a_pEvent)
{
  std::lock_guard<std::mutex> oLock(a_pRecord->m_oMutex);
  a_pRecord->m_aLines.emplace_back(a_pEvent->m_eType, TSysString(a_pEvent->m_szString));
  return TTRUE;
}

std::vector<std::pair<TUtil::LogType, std::string>> TLogRecord::Lines() const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  std::vector<std::pair<TUtil::LogType, std::string>> aLines;
  for (const auto& rLine : m_aLines) aLines.emplace_back(rLine.first, std::string(rLine.second.c_str()));
  return aLines;
}

std::vector<std::string> TLogRecord::Lines(TUtil::LogType a_eType) const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  std::vector<std::string> aLines;
  for (const auto& rLine : m_aLines)
    if (rLine.first == a_eType) aLines.emplace_back(rLine.second.c_str());
  return aLines;
}

int TLogRecord::Count(const std::string& a_rText) const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  int iCount = 0;
  for (const auto& rLine : m_aLines)
    if (rLine.second.find(a_rText.c_str()) != TSysString::npos) iCount++;
  return iCount;
}

void TLogRecord::Clear()
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  m_aLines.clear();
}

}  // namespace testsupport
