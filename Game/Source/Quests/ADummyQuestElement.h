// A quest step with no completion test of its own: it finishes only when
// its result is set from outside.
#pragma once

#include "Quests/AQuestElement.h"

class ADummyQuestElement : public AQuestElement
{
  TDECLARE_CLASS(ADummyQuestElement, AQuestElement)

public:
  ADummyQuestElement() = default;
  ~ADummyQuestElement() override = default;

  Vorlen::TBOOL GetDescription(const Vorlen::TWCHAR** a_ppText) override;
  Vorlen::TINT32 CheckProgress(Vorlen::TUINT8* a_pData) override { return PROGRESS_RUNNING; }
};
