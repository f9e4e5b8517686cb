// The input maps and the vocabulary of input: the game's commands with
// their names, display texts and the event types that produce them, the
// names under which the controls file refers to keys, buttons and sticks,
// their display texts, and the button glyphs prompts show for a
// controller. It reads the maps from the controls file once, keeps a stack
// of maps that consumers push while they turn one event into commands, and
// switches the doodad names when the player moves between keyboard and
// mouse and a controller.
#pragma once

#include "Input/AInputCommand.h"
#include "Input/AInputMap.h"
#include "Input/TInputInterface.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TSingleton.h"

class AInputMapManager : public Vorlen::TObject, public Vorlen::TSingleton<AInputMapManager>
{
  TDECLARE_CLASS(AInputMapManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_INPUT_MAPS = 32;
  static constexpr const char* CONTROLS_FILE_FORMAT = "Data/Options/%s.kvz";
  static constexpr const char* CONTROLS_FILE_NAME = "Controls_Win";

  // Bit n: an event of EVENT_TYPE n may produce the command.
  static constexpr Vorlen::TUINT32 EVENT_MASK_NEVER = 0;
  static constexpr Vorlen::TUINT32 EVENT_MASK_NO_RELEASE = 29;
  static constexpr Vorlen::TUINT32 EVENT_MASK_ALL = 31;

  struct CommandRecord
  {
    Vorlen::TPString8 m_strName;
    Vorlen::TINT32 m_iLocaleString;  // -1: no display text
    Vorlen::TUINT32 m_uiEventTypes;
  };

  typedef Vorlen::T2Map<Vorlen::TINT32, Vorlen::TPString8> t_KeyNames;
  typedef Vorlen::T2Map<Vorlen::TINT32, Vorlen::TUINT32> t_DisplayNames;
  typedef Vorlen::T2Map<Vorlen::TINT32, CommandRecord> t_Commands;
  typedef Vorlen::T2Map<Vorlen::TINT32, const Vorlen::TWCHAR*> t_Glyphs;

  // The tables, in the keyboard-and-mouse state.
  AInputMapManager();
  ~AInputMapManager() override;

  // Reads "Data/Options/Controls_Win.kvz"; false (the maps held stay) when
  // it cannot be loaded. Maps beyond the 32 are refused with a log line.
  Vorlen::TBOOL ReadControlsData();
  // The same from a loaded resource file's "Main" block.
  Vorlen::TBOOL ReadControlsData(const PBProperties* a_pMain);

  // The first map of that name, or null.
  AInputMap* FindMap(const Vorlen::TPString8& a_rName) const;
  // Makes the map current without touching the stack; false when none.
  Vorlen::TBOOL SetMap(const Vorlen::TPString8& a_rName);
  // A full stack refuses the map (the count stays 32).
  void PushInputMap(AInputMap* a_pMap);
  // The map now on top (and current), or null.
  AInputMap* PopInputMap();
  // The commands the event produces under the current map.
  void GetEventCommands(const Vorlen::TInputInterface::InputEvent& a_rEvent, AInputCommandArray& a_rCommands);

  // Names and texts.
  AInputCommand GetCommandCode(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL GetCommandLocalisedName(AInputCommand a_eCommand, const Vorlen::TWCHAR*& a_rwszName) const;
  Vorlen::TINT32 GetDoodadFromKey(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL HasBindForDoodad(Vorlen::TINT32 a_iDoodad) const;
  Vorlen::TBOOL GetDoodadLocalisedName(Vorlen::TINT32 a_iDoodad, const Vorlen::TWCHAR*& a_rwszName) const;
  Vorlen::TBOOL GetDoodadCustomName(Vorlen::TINT32 a_iDoodad, const Vorlen::TWCHAR*& a_rwszName) const;

  AInputMap* GetCurrentMap() const { return m_pCurrentMap; }
  Vorlen::TINT32 GetNumMaps() const { return m_aMaps.Size(); }
  AInputMap* GetMap(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_aMaps.Size() ? m_aMaps[a_iIndex] : TNULL; }
  Vorlen::TINT32 GetNumPushedInputMaps() const { return m_iNumPushedInputMaps; }
  const t_KeyNames& GetKeyNames() const { return m_oKeyNames; }
  const t_Commands& GetCommands() const { return m_oCommands; }
  const t_Glyphs& GetGlyphs() const { return m_oGlyphs; }
  // The active device kind the doodad names are set up for.
  Vorlen::TBOOL IsControllerState() const { return m_bLastControllerUsed; }
  Vorlen::TBOOL IsXInputState() const { return m_bLastXInput; }

  static Vorlen::TBOOL EventProducesCommand(Vorlen::TUINT32 a_uiEventTypes, Vorlen::TINT32 a_eEventType)
  {
    return a_eEventType >= 0 && a_eEventType < 32 && (a_uiEventTypes & (1u << a_eEventType)) != 0;
  }

private:
  void BindDoodad(Vorlen::TINT32 a_iDoodad, const Vorlen::TPString8& a_rName, Vorlen::TUINT32 a_uiLocaleId);
  void UnbindDoodad(Vorlen::TINT32 a_iDoodad);
  void InitMouseDoodads();
  void InitKeyboardDoodads();
  void InitGamepadDoodads();
  void InitCommandMap();
  void DeinitMouseDoodads();
  void DeinitKeyboardDoodads();
  void InitGlyphs(Vorlen::TBOOL a_bXInput);
  void DestroyMaps();
  // The doodad names for the active device kind.
  void UpdateDeviceState();

  Vorlen::T2Vector<AInputMap*, MAX_NUM_INPUT_MAPS> m_aMaps;
  AInputMap* m_pCurrentMap;
  t_KeyNames m_oKeyNames;
  t_DisplayNames m_oDisplayNames;
  t_Commands m_oCommands;
  t_Glyphs m_oGlyphs;
  Vorlen::TINT32 m_iNumPushedInputMaps;
  AInputMap* m_apPushedInputMaps[MAX_NUM_INPUT_MAPS];
  Vorlen::TBOOL m_bLastControllerUsed;
  Vorlen::TBOOL m_bLastXInput;
};
