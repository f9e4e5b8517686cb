// The input tests run inside one engine (log file, file manager), in a
// temporary folder, for the whole program.
#include "support/TEngineEnvironment.h"

namespace {

testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("input", false));

}  // namespace
