// What the HUD, the cameras and the result screens may ask of the mini-game
// being played, without knowing the game: its clock. A game's own elements
// use an interface in their own header. Get never returns null: without a
// game in play a silent one answers (no time).
#pragma once

#include "Core/Types.h"

class AMiniGameCallbacks
{
public:
  static AMiniGameCallbacks& Get() { return ms_pCurrent ? *ms_pCurrent : Silent(); }
  // Null: the silent one again. The base state sets itself while inserted.
  static void Set(AMiniGameCallbacks* a_pCallbacks) { ms_pCurrent = a_pCallbacks; }
  static Vorlen::TBOOL IsPlaying() { return ms_pCurrent != TNULL; }

  virtual ~AMiniGameCallbacks() = default;
  // Seconds played, and the limit (0: none).
  virtual Vorlen::TFLOAT GetElapsedTime() const = 0;
  virtual Vorlen::TFLOAT GetTimeLimit() const = 0;

private:
  static AMiniGameCallbacks& Silent()
  {
    struct SilentCallbacks : AMiniGameCallbacks
    {
      Vorlen::TFLOAT GetElapsedTime() const override { return 0.0f; }
      Vorlen::TFLOAT GetTimeLimit() const override { return 0.0f; }
    };
    static SilentCallbacks s_oSilent;
    return s_oSilent;
  }
  static inline AMiniGameCallbacks* ms_pCurrent = TNULL;
};
