// Who carries out the tapper's commands: the bartender's rules, replayed
// from the command queue.
#pragma once

#include "Core/Types.h"
#include "Input/AInputCommand.h"

class ATapperCommandHandler
{
public:
  virtual ~ATapperCommandHandler() = default;
  // a_iEventType: 0 pressed, 1 released, 2 repeated. a_rbDrain is set while
  // the command is a replay from the queue; a replay that is carried out
  // clears it. True when the command was taken.
  virtual Vorlen::TBOOL HandleCommand(AInputCommand a_eCommand, Vorlen::TINT32 a_iEventType, Vorlen::TBOOL& a_rbDrain) = 0;
};
