#include "support/TLogRecord.h"

using namespace Vorlen;

namespace testsupport {

TLogRecord::TLogRecord()
{
  m_oListener.Connect(TUtil::GetLogEmitter(), this, &TLogRecord::OnLog, 0);
}

TBOOL TLogRecord::OnLog(TLogRecord* a_pRecord, TUtil*, TUtil::LogEvent* a_pEvent)
{
  a_pRecord->m_aLines.emplace_back(a_pEvent->m_eType, a_pEvent->m_szString);
  return TTRUE;
}

std::vector<std::string> TLogRecord::Lines(TUtil::LogType a_eType) const
{
  std::vector<std::string> aLines;
  for (const auto& rLine : m_aLines)
    if (rLine.first == a_eType) aLines.push_back(rLine.second);
  return aLines;
}

int TLogRecord::Count(const std::string& a_rText) const
{
  int iCount = 0;
  for (const auto& rLine : m_aLines)
    if (rLine.second.find(a_rText) != std::string::npos) iCount++;
  return iCount;
}

}  // namespace testsupport
