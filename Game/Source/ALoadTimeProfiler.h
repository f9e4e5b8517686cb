// Keeps a timer and a list of load-time records; nothing reads them yet.
#pragma once

#include "Vorlen/THPTimer.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ALoadTimeProfiler : public Vorlen::TObject, public Vorlen::TSingleton<ALoadTimeProfiler>
{
  TDECLARE_CLASS(ALoadTimeProfiler, Vorlen::TObject)

public:
  struct Record
  {
    Vorlen::TUINT32 m_aWords[3];
  };

  ALoadTimeProfiler();
  ~ALoadTimeProfiler() override;

private:
  Vorlen::THPTimer* m_pTimer;
  Vorlen::TINT32 m_iValue1;
  Vorlen::TINT32 m_iValue2;
  Vorlen::TArray<Record> m_oRecords;
  Vorlen::TINT32 m_iLastValue;
};
