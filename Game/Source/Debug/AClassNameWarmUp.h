// The class-name warm-up that start-up runs once, before the application
// is created: the run-time class record of every listed class is touched
// and its name kept in a static of its own.
#pragma once

#include "Core/Types.h"

// The unit list, the engine list, then the main list (181 rows in all).
void WarmUpClassNames();
void WarmUpUnitClassNames();
void WarmUpEngineClassNames();
// How many rows have taken their name so far (each row once).
Vorlen::TINT32 GetWarmUpNamesTaken();
// The rows of classes not built yet.
Vorlen::TINT32 GetWarmUpPendingCount();
