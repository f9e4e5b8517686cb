// Counts the assertion failures reported while it exists. Counters nest:
// the newest one sees the reports, and the one before it takes over again
// when it goes.
#pragma once

#include <string>
#include <vector>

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

  int Count() const { return int(m_oReports.size()); }
  const std::vector<Report>& Reports() const { return m_oReports; }
  // True when some report's expression or message contains a_szText.
  bool Saw(const char* a_szText) const;
  void Clear() { m_oReports.clear(); }
  // The reports, one line each, for a failure message.
  std::string Describe() const;

private:
  static void Hook(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage, void* a_pUser);

  std::vector<Report> m_oReports;
  TAssertCounter* m_pPrevious;
};

}  // namespace testsupport
