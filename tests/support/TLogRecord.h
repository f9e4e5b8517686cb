// Every line the engine logs while it exists, with its level. The engine's
// log emitter must exist for as long as the record does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"

namespace testsupport {

class TLogRecord
{
public:
  TLogRecord();

  const std::vector<std::pair<Vorlen::TUtil::LogType, std::string>>& Lines() const { return m_aLines; }
  // The lines of one level.
  std::vector<std::string> Lines(Vorlen::TUtil::LogType a_eType) const;
  // How many lines contain the text; whether one does.
  int Count(const std::string& a_rText) const;
  bool Saw(const std::string& a_rText) const { return Count(a_rText) > 0; }
  void Clear() { m_aLines.clear(); }

private:
  static Vorlen::TBOOL OnLog(TLogRecord* a_pRecord, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent);

  std::vector<std::pair<Vorlen::TUtil::LogType, std::string>> m_aLines;
  Vorlen::TListener<TLogRecord, Vorlen::TUtil, Vorlen::TUtil::LogEvent> m_oListener;
};

}  // namespace testsupport
