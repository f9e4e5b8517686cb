// The plug-ins' tests run inside one engine: a temporary current folder with
// "Logs", the engine created (file manager, log file, pooled-string slot) and
// a string pool installed, all for the whole program.
#include "support/TEngineEnvironment.h"

namespace {

testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("plugins"));

}  // namespace
