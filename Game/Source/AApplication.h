// The game's application. So far only its two initialisers of the C level,
// which run before any static object of the program exists: the page-file
// check and the memory manager's set-up.
#pragma once

#include "Core/Types.h"

class AApplication
{
public:
  // Page file the game needs available: 256 MiB.
  static constexpr Vorlen::TUINT32 kRequiredPageFile = 268435456;
  // Size of the engine heap: 256 MiB.
  static constexpr Vorlen::TUINT32 kHeapSize = 268435456;

  // Reads the memory status. Without a page file, or with less than
  // kRequiredPageFile of it available, shows a warning in the default
  // language and ends the process with exit code 0; otherwise returns 0.
  static int CheckPageFile();
  // Sets up the memory manager with its heap of kHeapSize; returns 0.
  static int InitialiseMemory();
};
