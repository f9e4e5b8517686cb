#include "Vorlen/TUtil.h"

namespace Vorlen {

// No log file exists until the engine is created with its file layer.
void TUtil::Log(const char*, ...) {}
void TUtil::Log(LogType, const char*, ...) {}

}  // namespace Vorlen
