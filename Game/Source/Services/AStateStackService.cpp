#include "Services/AStateStackService.h"

using namespace Vorlen;

AStateStackService* AStateStackService::ms_pService = TNULL;
AStateStackService* AStateStackService::ms_pStack = TNULL;

namespace services {

class ASilentStateStack : public AStateStackService
{
public:
  TUINT16 GetFlags() const override { return 0; }
  TINT32 GetNumStates() const override { return 0; }
  TBOOL IsCurrentState(const char*) const override { return TFALSE; }
  TBOOL IsCurrentStateExactly(const char*) const override { return TFALSE; }
  TBOOL IsStateOnStack(const char*) const override { return TFALSE; }
  AGameState* GetCurrentState() const override { return TNULL; }
  AGameState* FindStateOnStack(const char*) const override { return TNULL; }
  // Never reached: a state is only pushed where a current state exists.
  void PushState(AGameState*) override {}
  void PushStateByName(const char*) override {}
  void PopCurrentGameState() override {}
  void AddChildStateByName(const char*) override {}
  void RemoveChildState(const char*) override {}
  void ShowOverlay(TBOOL, TBOOL, TFLOAT, TBOOL) override {}
};

}  // namespace services

AStateStackService::~AStateStackService()
{
  if (ms_pService == this) ms_pService = TNULL;
  if (ms_pStack == this) ms_pStack = TNULL;
}

AStateStackService& AStateStackService::Silent()
{
  static services::ASilentStateStack s_oSilent;
  return s_oSilent;
}
