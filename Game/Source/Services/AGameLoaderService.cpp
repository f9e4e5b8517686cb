/*
 * Keeps the registered loader pointer and supplies the do-nothing loader that Get falls back to
 * while it is null.
 */
#include "Services/AGameLoaderService.h"

using namespace Vorlen;

AGameLoaderService* AGameLoaderService::ms_pService = TNULL;

namespace services {

class ASilentGameLoader : public AGameLoaderService
{
public:
  void SetPlayerStartGoal(const char*) override {}
  void RequestScriptedSequence(TINT32) override {}
};

}  // namespace services

AGameLoaderService::~AGameLoaderService()
{
  // A loader that was already replaced leaves its successor registered.
  if (ms_pService == this) ms_pService = TNULL;
}

AGameLoaderService& AGameLoaderService::Silent()
{
  static services::ASilentGameLoader s_oSilent;
  return s_oSilent;
}
