// Engine utilities: logging.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TUtil
{
public:
  enum LogType
  {
    LogType_Info,
    LogType_Warning,
    LogType_Error,
    LogType_Critical,
  };

  // Log lines go to the current log file; without one they are dropped.
  static void Log(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
  static void Log(LogType a_eType, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace Vorlen
