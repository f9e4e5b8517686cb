/*
 * Defines the run-time class of AFunctionCollection, with Vorlen::TObject as its base.
 */
#include "FSM/AFunctionCollection.h"

TDEFINE_CLASS(AFunctionCollection, Vorlen::TObject, 0, 1)
