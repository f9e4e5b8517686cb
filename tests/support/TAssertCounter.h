// Counts the assertion failures reported while it exists. Counters nest:
// the newest one sees the reports, and the one before it takes over again
// when it goes.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/TSysAllocator.h"

namespace testsupport {

class TAssertCounter
{
public:
  struct Report
  {
    std::string oExpression;
    std::string oMessage;
    unsigned uiLine;
  };

  TAssertCounter();
  ~TAssertCounter();

  int Count() const;
  // A copy of the reports so far.
  std::vector<Report> Reports() const;
  // True when some report's expression or message contains a_szText.
  bool Saw(const char* a_szText) const;
  void Clear();
  // The reports, one line each, for a failure message.
  std::string Describe() const;

private:
  static void Hook(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage, void* a_pUser);

  // Kept in C-library memory: reports come from any thread, at any time.
  struct StoredReport
  {
    TSysString oExpression;
    TSysString oMessage;
    unsigned uiLine;
  };

  mutable std::mutex m_oMutex;
  TSysVector<StoredReport> m_oReports;
  TAssertCounter* m_pPrevious;
};

}  // namespace testsupport
