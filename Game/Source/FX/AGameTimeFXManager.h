// The time-of-day effects: a game-system task. Its file (FILE_NAME) holds a
// table of looks, one row per weather and one column per day phase, and
// named looks for the scenes that want their own ("Pool", "Nightmare"...).
// It follows the game clock's phase: a new phase starts a blend to the look
// of the weather's row and that phase's column (BlendToPeriod), over the
// look's blend time or a transition time asked for. Every frame the blended
// look (or an override that replaces it) is applied: the sky dome's colours
// (ASkyDome::SetSkyColors, cross-faded there), the fog, the world's ambient
// and shadow colours, the units' ambient light and the main light's colour,
// and the rain's strength while the weather rains (none in the barn).
//
// Its file: symbol "Main", a FileHeader, then rows x columns looks in row
// order, then the named looks. A file missing or out of range leaves no
// looks (logged): the effects then change nothing.
#pragma once

#include "FX/AGameTimeFX.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TKVZ;
}
class ASkyDome;

class AGameTimeFXManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeFXManager>
{
  TDECLARE_CLASS(AGameTimeFXManager, Vorlen::TTask)

public:
  static constexpr const char* FILE_NAME = "Data\\Sky\\gametimefx.kvz";
  static constexpr Vorlen::TINT32 MAX_ROWS = 6;
  static constexpr Vorlen::TINT32 NUM_COLUMNS = 5;
  static constexpr Vorlen::TINT32 MAX_NAMED = 32;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;

  struct FileHeader
  {
    Vorlen::TINT32 iNumRows;
    Vorlen::TINT32 iNumColumns;
    Vorlen::TINT32 iNumNamed;
    Vorlen::TINT32 iUnused;
  };
  struct NamedFX
  {
    char szName[NAME_SIZE];
    AGameTimeFX oFX;
  };
  static_assert(sizeof(FileHeader) == 16 && sizeof(NamedFX) == 288);

  AGameTimeFXManager();
  ~AGameTimeFXManager() override;

  // Reads FILE_NAME.
  Vorlen::TBOOL OnCreate() override;
  // Follows the clock, advances the blend and applies the look (nothing
  // moves while paused).
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // The looks of a file; false (no looks, a log line) when it cannot be
  // read or is out of range.
  Vorlen::TBOOL Load(const char* a_szFileName);
  Vorlen::TBOOL Read(const Vorlen::TKVZ& a_rFile);
  Vorlen::TBOOL HasLooks() const { return m_iNumRows > 0; }
  // The sky dome it colours: the renderer's unless one is given.
  void SetSkyDome(ASkyDome* a_pSkyDome) { m_pSkyDome = a_pSkyDome; }
  ASkyDome* GetSkyDome() const;

  // Holds the effects: the blend stops, the clock is not followed, the sky
  // dome's cross-fade stops; with a_bSky its clouds stop turning too. The
  // hold before is remembered.
  void Pause(Vorlen::TBOOL a_bSky);
  // Releases the hold, back to the hold before it.
  void Resume();
  Vorlen::TBOOL IsPaused() const { return m_bPaused; }
  // The player is in the barn: no rain there.
  void SetInBarn(Vorlen::TBOOL a_bInBarn) { m_bInBarn = a_bInBarn; }
  Vorlen::TBOOL IsInBarn() const { return m_bInBarn; }

  // The look of the weather row and phase column; null outside the table.
  const AGameTimeFX* GetSettings(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iColumn) const;
  // The named look (case ignored), or null.
  const AGameTimeFX* FindFX(const char* a_szName) const;
  // A copy of the look replaces the time's own from now, its sky colours at
  // once; null ends the override.
  void SetOverrideFX(const AGameTimeFX* a_pFX);
  // The time's own look again, its sky colours at once.
  void ClearOverrideFX();
  void ReleaseOverrideResources() { m_bOverride = TFALSE; }
  Vorlen::TBOOL HasOverrideFX() const { return m_bOverride; }
  const AGameTimeFX& GetOverrideFX() const { return m_oOverride; }

  // Blends to the period's look of the current weather: at once, or over
  // the transition time asked for (SetTransitionTime, used once) or else the
  // look's blend time, a_fOffset seconds of it already gone.
  void BlendToPeriod(Vorlen::TINT32 a_iPeriod, Vorlen::TBOOL a_bAtOnce, Vorlen::TFLOAT a_fOffset);
  Vorlen::TINT32 GetPeriod() const { return m_iPeriod; }
  // The look applied now.
  const AGameTimeFX& GetCurrentFX() const { return m_oCurrent; }
  Vorlen::TBOOL IsBlending() const { return m_fBlendTime < m_fBlendDuration; }
  // A blend to the next period over the seconds (the sleep's steps).
  void StartTransition(Vorlen::TFLOAT a_fTime);
  void SetTransitionTime(Vorlen::TFLOAT a_fTime) { m_fTransitionTime = a_fTime; }
  Vorlen::TFLOAT GetTransitionTime() const { return m_fTransitionTime; }
  // A new terrain: the period's look again, at once.
  void ResetEffects();

  // The area effects of a section the player entered.
  void UpdateAreaEffects(Vorlen::TINT32 a_iSection) { m_iAreaSection = a_iSection; }
  Vorlen::TINT32 GetAreaSection() const { return m_iAreaSection; }
  // The player's area by its section's name (without regard to case): "Junkyard";
  // "JunkE..." or "Gulch..."; "Woods..."; "Hilltop", "Hillbase" or
  // "Meadowsouth"; "Barn...".
  void SetAreaName(const char* a_szArea);
  Vorlen::TBOOL IsInJunkyard() const { return m_uiAreaFlags & AREA_JUNKYARD; }
  Vorlen::TBOOL IsAtJunkyardEntrance() const { return m_uiAreaFlags & AREA_JUNKYARD_ENTRANCE; }
  Vorlen::TBOOL IsInWoods() const { return m_uiAreaFlags & AREA_WOODS; }
  Vorlen::TBOOL IsOnHill() const { return m_uiAreaFlags & AREA_HILL; }
  Vorlen::TBOOL IsInBarnArea() const { return m_uiAreaFlags & AREA_BARN; }

private:
  enum AreaFlag : Vorlen::TUINT32
  {
    AREA_JUNKYARD = 0x01,
    AREA_JUNKYARD_ENTRANCE = 0x02,
    AREA_WOODS = 0x04,
    AREA_HILL = 0x08,
    AREA_BARN = 0x10,
  };

  void Clear();
  // The weather's row of the table.
  Vorlen::TINT32 CurrentRow() const;
  void FollowClock();
  // The sky dome cross-fades to the look over the seconds.
  void SetSky(const AGameTimeFX& a_rFX, Vorlen::TFLOAT a_fDuration, Vorlen::TFLOAT a_fTime);
  // Fog, colours, light and rain of the look.
  void Apply(const AGameTimeFX& a_rFX);

  ASkyDome* m_pSkyDome;
  AGameTimeFX* m_pTable;
  Vorlen::TINT32 m_iNumRows;
  NamedFX* m_pNamed;
  Vorlen::TINT32 m_iNumNamed;

  AGameTimeFX m_oFrom;
  AGameTimeFX m_oTo;
  AGameTimeFX m_oCurrent;
  Vorlen::TFLOAT m_fBlendTime;
  Vorlen::TFLOAT m_fBlendDuration;
  AGameTimeFX m_oOverride;
  Vorlen::TBOOL m_bOverride;
  Vorlen::TINT32 m_iPeriod;
  Vorlen::TINT32 m_iRow;
  // The clock's phase last followed.
  Vorlen::TINT32 m_iClockPhase;
  Vorlen::TINT32 m_iClockRestores;
  Vorlen::TFLOAT m_fTransitionTime;

  Vorlen::TBOOL m_bPaused;
  Vorlen::TBOOL m_bWasPaused;
  Vorlen::TUINT8 m_uiSkyFlags;
  Vorlen::TBOOL m_bInBarn;
  Vorlen::TUINT32 m_uiAreaFlags;
  Vorlen::TINT32 m_iAreaSection;
};
