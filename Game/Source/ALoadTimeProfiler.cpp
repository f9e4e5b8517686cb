/*
 * Creates the profiler's timer on construction and deletes it on destruction, so the object owns
 * it.
 */
#include "ALoadTimeProfiler.h"

using namespace Vorlen;

TDEFINE_CLASS(ALoadTimeProfiler, TObject, 0, 1)

ALoadTimeProfiler::ALoadTimeProfiler()
    : m_pTimer(new THPTimer()), m_iValue1(0), m_iValue2(0), m_oRecords(10, 0), m_iLastValue(0)
{
}

ALoadTimeProfiler::~ALoadTimeProfiler()
{
  delete m_pTimer;
}
