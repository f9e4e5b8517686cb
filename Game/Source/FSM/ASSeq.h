// One scripted sequence as the sequence player runs it.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class ASSeq : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeq, Vorlen::TObject)

public:
  ASSeq() = default;
  ~ASSeq() override = default;
};
