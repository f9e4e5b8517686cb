/*
 * Provides the fallback load screen and the pointer that selects between it and the registered
 * one.
 */
#include "Services/ALoadScreenService.h"

using namespace Vorlen;

ALoadScreenService* ALoadScreenService::ms_pService = TNULL;

namespace services {

class ASilentLoadScreen : public ALoadScreenService
{
public:
  void UpdateLoadScreen() override {}
  TBOOL IsLoadScreenShown() const override { return TFALSE; }
  void StartLoadScreen() override {}
  void EndLoadScreen() override {}
};

}  // namespace services

ALoadScreenService::~ALoadScreenService()
{
  // The check matters when a new screen is set before the old one is destroyed.
  if (ms_pService == this) ms_pService = TNULL;
}

ALoadScreenService& ALoadScreenService::Silent()
{
  static services::ASilentLoadScreen s_oSilent;
  return s_oSilent;
}
