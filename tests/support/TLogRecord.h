// Every line the engine logs while it exists, with its level; what the data
// lacks is reported again from its start (TMissingData). The engine's
// log emitter must exist for as long as the record does. Lines come from any
// thread at any time, so they are kept in C-library memory under a lock.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "support/TSysAllocator.h"

namespace testsupport {

class TLogRecord
{
public:
  TLogRecord();

  // A copy of the lines so far.
  std::vector<std::pair<Vorlen::TUtil::LogType, std::string>> Lines() const;
  // The lines of one level.
  std::vector<std::string> Lines(Vorlen::TUtil::LogType a_eType) const;
  // How many lines contain the text; whether one does.
  int Count(const std::string& a_rText) const;
  bool Saw(const std::string& a_rText) const { return Count(a_rText) > 0; }
  void Clear();

private:
  static Vorlen::TBOOL OnLog(TLogRecord* a_pRecord, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent);

  mutable std::mutex m_oMutex;
  TSysVector<std::pair<Vorlen::TUtil::LogType, TSysString>> m_aLines;
  Vorlen::TListener<TLogRecord, Vorlen::TUtil, Vorlen::TUtil::LogEvent> m_oListener;
};

}  // namespace testsupport
