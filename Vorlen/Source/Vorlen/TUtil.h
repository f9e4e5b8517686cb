// Engine utilities: logging.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TPString8Pool;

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

  // ---- Pooled-string pool holder ----
public:
  // The process-wide pool; null (reported) while the slot does not exist.
  static TPString8Pool* GetTPStringPool();
  // Installs a pool and returns the previous one. Without a slot nothing is
  // stored (reported) and the result is null.
  static TPString8Pool* SetTPStringPool(TPString8Pool* a_pStringPool);

protected:
  // Engine creation and destruction make and free the slot; protected so that
  // a test can hold the slot without the rest of the engine.
  static void CreateTPStringPool();
  static void DestroyTPStringPool();

private:
  static TPString8Pool** ms_poStringPool;
  // ---- End of pooled-string pool holder ----
};

}  // namespace Vorlen
