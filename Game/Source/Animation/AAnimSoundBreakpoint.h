// The sound-breakpoint table as the sound-breakpoint file stores it (symbol
// "Main"; its pointers relocated on load): a count and the entries, each a
// sound and particle effects at a time of one animation of one model.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"

struct AAnimSoundBreakpoint
{
  enum Flags : Vorlen::TUINT32
  {
    FLAG_SURFACE_DEPENDENT = 1,
    FLAG_VOICE_OVER = 2,
    FLAG_DIRECTION_DOWN = 4,
  };

  // Element 0 the bone name, elements 1 to 10 particle-effect type names
  // (null: none).
  static constexpr Vorlen::TINT32 NUM_NAMES = 11;

  Vorlen::TPtr32<const char> m_szModelName;
  Vorlen::TPtr32<const char> m_szAnimationName;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TINT32 m_iSoundCue;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TPtr32<const Vorlen::TPtr32<const char>> m_pNames;
};

struct AAnimSoundBreakpointTable
{
  Vorlen::TUINT32 m_uiCount;
  Vorlen::TPtr32<const AAnimSoundBreakpoint> m_pEntries;
};

static_assert(sizeof(AAnimSoundBreakpoint) == 24 && offsetof(AAnimSoundBreakpoint, m_szAnimationName) == 4 &&
              offsetof(AAnimSoundBreakpoint, m_fTime) == 8 && offsetof(AAnimSoundBreakpoint, m_iSoundCue) == 12 &&
              offsetof(AAnimSoundBreakpoint, m_uiFlags) == 16 && offsetof(AAnimSoundBreakpoint, m_pNames) == 20);
static_assert(sizeof(AAnimSoundBreakpointTable) == 8 && offsetof(AAnimSoundBreakpointTable, m_pEntries) == 4);
