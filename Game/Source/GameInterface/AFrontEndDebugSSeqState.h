// The developer's scripted-sequence test screen of the front end.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AFrontEndDebugSSeqState : public AGameState
{
  TDECLARE_CLASS(AFrontEndDebugSSeqState, AGameState)

public:
  AFrontEndDebugSSeqState() = default;
  ~AFrontEndDebugSSeqState() override = default;
};
