// A latch condition of an interaction: a latch number (the index of the
// latch's name in the manager's table) and its flags. As a precondition it
// holds when the latch's value bit is 1 (0 when negated); as a postcondition
// it sets the value bit to 1 (0 when negated) and the persistence bit to the
// persistent flag.
#pragma once

#include "Core/Types.h"

struct AInteractionCondition
{
  enum Flags : Vorlen::TUINT8
  {
    // "not_"
    FLAG_NEGATED = 0x1,
    // "latch_"
    FLAG_PERSISTENT = 0x2,
  };

  Vorlen::TINT32 m_iLatch = 0;
  Vorlen::TUINT8 m_uiFlags = 0;

  Vorlen::TBOOL IsNegated() const { return (m_uiFlags & FLAG_NEGATED) != 0; }
  Vorlen::TBOOL IsPersistent() const { return (m_uiFlags & FLAG_PERSISTENT) != 0; }
};
