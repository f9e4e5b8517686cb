// One event of an actor's track in a scripted sequence: its type (4 an
// animation, 12 a command), the command name, a first argument (an
// animation or actor name) and a second one (the loop count of an animation,
// a bone name for commands).
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TString8.h"

struct ASSeqEvent
{
  enum Type : Vorlen::TINT32
  {
    TYPE_ANIMATION = 4,
    TYPE_COMMAND = 12,
  };

  Vorlen::TString8 m_strCommand;
  Vorlen::TString8 m_strFirst;
  Vorlen::TString8 m_strSecond;
  Vorlen::TINT32 m_iLoopCount = 0;
};
