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
  s_pCurrent = m_pPrevious;
  if (m_pPrevious)
    TDebug_SetAssertHook(&TAssertCounter::Hook, m_pPrevious);
  else
    TDebug_SetAssertHook(nullptr, nullptr);
}

bool TAssertCounter::Saw(const char* a_szText) const
{
  for (const Report& rReport : m_oReports)
    if (rReport.oExpression.find(a_szText) != std::string::npos || rReport.oMessage.find(a_szText) != std::string::npos) return true;
  return false;
}

std::string TAssertCounter::Describe() const
{
  std::string oText;
  for (const Report& rReport : m_oReports) oText += rReport.oExpression + " (" + rReport.oMessage + ") at line " + std::to_string(rReport.uiLine) + "\n";
  return oText;
}

void TAssertCounter::Hook(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage, void* a_pUser)
{
  static_cast<TAssertCounter*>(a_pUser)->m_oReports.push_back(
      Report{a_szExpression ? a_szExpression : "", a_szMessage ? a_szMessage : "", a_uiLine});
}

}  // namespace testsupport
