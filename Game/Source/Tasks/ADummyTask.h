// A named task that does nothing: the application's marker tasks at the
// root of the task tree.
#pragma once

#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class ADummyTask : public Vorlen::TTask
{
  TDECLARE_CLASS(ADummyTask, Vorlen::TTask)

public:
  ADummyTask() = default;
  ~ADummyTask() override = default;

  Vorlen::TBOOL OnCreate() override { return TTRUE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override { return TTRUE; }

  void SetName(const char* a_szName) { m_oName = a_szName; }
  const Vorlen::TString8& GetName() const { return m_oName; }

private:
  Vorlen::TString8 m_oName;
};
