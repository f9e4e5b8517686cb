/*
 * Defines the run-time class of ASSeq, with Vorlen::TObject as its base.
 */
#include "FSM/ASSeq.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeq, TObject, 0, 1)
