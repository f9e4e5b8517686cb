#include "Services/AMiniGameService.h"

using namespace Vorlen;

AMiniGameService* AMiniGameService::ms_pService = TNULL;

namespace services {

class ASilentMiniGames : public AMiniGameService
{
public:
  const char* GetMiniGameName(TINT32) const override { return TNULL; }
};

}  // namespace services

AMiniGameService::~AMiniGameService()
{
  if (ms_pService == this) ms_pService = TNULL;
}

AMiniGameService& AMiniGameService::Silent()
{
  static services::ASilentMiniGames s_oSilent;
  return s_oSilent;
}
