/*
 * Routes statistics lines to the overlay that is set, or to a silent service that drops them.
 */
#include "Services/ADebugDrawService.h"

using namespace Vorlen;

ADebugDrawService* ADebugDrawService::ms_pService = TNULL;

namespace services {

class ASilentDebugDraw : public ADebugDrawService
{
public:
  TBOOL IsStatsActive() const override { return TFALSE; }
  void PrintStatV(TINT32, TUINT32, const char*, va_list) override {}
};

}  // namespace services

ADebugDrawService::~ADebugDrawService()
{
  // An overlay replaced earlier must not unset its successor.
  if (ms_pService == this) ms_pService = TNULL;
}

void ADebugDrawService::PrintStat(TINT32 a_iCategory, TUINT32 a_uiColour, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  // Packing the arguments into a va_list lets implementations override a single virtual function,
  // since a variadic call cannot be forwarded directly.
  PrintStatV(a_iCategory, a_uiColour, a_szFormat, oArgs);
  va_end(oArgs);
}

ADebugDrawService& ADebugDrawService::Silent()
{
  static services::ASilentDebugDraw s_oSilent;
  return s_oSilent;
}
