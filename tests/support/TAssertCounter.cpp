/*
 * Keeps the active counters as a chain: each one remembers its predecessor and points the assert
 * hook at itself, and its destructor points the hook back. The hook gets the counter as user data
 * and appends to its reports under the mutex that the readers also take.
 */
#include "support/TAssertCounter.h"

#include "Vorlen/TDebug.h"

namespace testsupport {

namespace {
TAssertCounter* s_pCurrent = nullptr;
}

TAssertCounter::TAssertCounter() : m_pPrevious(s_pCurrent)
{
  s_pCurrent = this;
  TDebug_SetAssertHook(&TAssertCounter::Hook, this);
}

TAssertCounter::~TAssertCounter()
{
  // Restoring the predecessor is right only if counters are destroyed in the reverse order of
  // their creation.
  s_pCurrent = m_pPrevious;
  if (m_pPrevious)
    TDebug_SetAssertHook(&TAssertCounter::Hook, m_pPrevious);
  else
    TDebug_SetAssertHook(nullptr, nullptr);
}

int TAssertCounter::Count() const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  return int(m_oReports.size());
}

std::vector<TAssertCounter::Report> TAssertCounter::Reports() const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  // Copies the strings into std::string, so the result stays valid after Clear.
  std::vector<Report> oReports;
  for (const StoredReport& rReport : m_oReports)
    oReports.push_back(Report{std::string(rReport.oExpression.c_str()), std::string(rReport.oMessage.c_str()), rReport.uiLine});
  return oReports;
}

void TAssertCounter::Clear()
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  m_oReports.clear();
}

bool TAssertCounter::Saw(const char* a_szText) const
{
  std::lock_guard<std::mutex> oLock(m_oMutex);
  for (const StoredReport& rReport : m_oReports)
    if (rReport.oExpression.find(a_szText) != TSysString::npos || rReport.oMessage.find(a_szText) != TSysString::npos) return true;
  return false;
}

std::string TAssertCounter::Describe() const
{
  std::string oText;
  // Reports takes the lock itself and returns a copy. Locking here as well would deadlock, as
  // std::mutex is not recursive.
  for (const Report& rReport : Reports()) oText += rReport.oExpression + " (" + rReport.oMessage + ") at line " + std::to_string(rReport.uiLine) + "\n";
  return oText;
}

void TAssertCounter::Hook(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage, void* a_pUser)
{
  TAssertCounter* pCounter = static_cast<TAssertCounter*>(a_pUser);
  std::lock_guard<std::mutex> oLock(pCounter->m_oMutex);
  // A null expression or message is stored as an empty string.
  pCounter->m_oReports.push_back(StoredReport{a_szExpression ? a_szExpression : "", a_szMessage ? a_szMessage : "", a_uiLine});
}

}  // namespace testsupport
