// The four HUD elements of free roaming that the main play state owns: the
// game-time clock, the player panel, the pick-up counter and the time-left
// display. It makes them, adds them to the HUD (not owned), feeds the
// panel, switches between the clock and the time-left display, hides them
// together and deletes them.
#pragma once

#include "Core/Types.h"

class AGameTimeHudElement;
class ASimPlayerMainHudElement;
class ASimPlayerPickUpHudElement;
class ATimeLeftHudElement;

class ASimHudSet
{
public:
  // Flag bit: the time-left display replaces the clock.
  static constexpr Vorlen::TUINT8 FLAG_TIME_LEFT = 0x1;

  ASimHudSet() { Clear(); }
  ASimHudSet(const ASimHudSet&) = delete;
  ASimHudSet& operator=(const ASimHudSet&) = delete;
  ~ASimHudSet() { Destroy(); }

  void Clear();
  // Makes and adds panel, clock, counter and time-left display; the
  // time-left display takes the clock's size and is held hidden.
  void Create();
  // Removed from the HUD and deleted.
  void Destroy();
  // The panel's stamina (not while a bike rides) and player 0's launcher.
  void Update();
  // Held hidden or not: the panel, the counter, and the clock or the
  // time-left display, whichever is in use.
  void SetVisible(Vorlen::TBOOL a_bVisible);
  // The time-left display in the clock's place, or the clock again.
  void SetTimeLeftMode(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL IsTimeLeftMode() const { return (m_uiFlags & FLAG_TIME_LEFT) != 0; }

  AGameTimeHudElement* GetClock() const { return m_pClock; }
  ASimPlayerMainHudElement* GetPlayerPanel() const { return m_pPlayerPanel; }
  ASimPlayerPickUpHudElement* GetPickUpCounter() const { return m_pPickUpCounter; }
  ATimeLeftHudElement* GetTimeLeftElement() const { return m_pTimeLeft; }

private:
  AGameTimeHudElement* m_pClock;
  ASimPlayerMainHudElement* m_pPlayerPanel;
  ASimPlayerPickUpHudElement* m_pPickUpCounter;
  ATimeLeftHudElement* m_pTimeLeft;
  Vorlen::TUINT8 m_uiFlags;
};
