// The component that runs a unit's state-machine script and chooses which
// one runs: the unit type's default first, then, at re-evaluation points,
// the script of the winning drive. Three drives carry requests made from
// outside: "suggestion", "command" and "schedule"; for those the behaviour
// keeps the requested script and its arguments.
//
//   pBehaviour->StartCommand(TPString8("goto_barn"), TNULL, TTRUE);
#pragma once

#include "FSM/AFSMInstance.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Units/Components/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class ADrive;
class AFSM;
class AUnitBehaviourData;

class AUnitBehaviour : public AUnitComponent
{
  TDECLARE_CLASS(AUnitBehaviour, AUnitComponent)

public:
  // A script asked for from outside, with a copy of its arguments.
  class FSMRequest
  {
  public:
    FSMRequest() : m_pArguments(TNULL) {}
    FSMRequest(const FSMRequest&) = delete;
    FSMRequest& operator=(const FSMRequest&) = delete;

    // The name; with an array its values are copied (the request then has
    // arguments), without one the request has none.
    void Set(const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments);
    // Name, argument count, arguments.
    void Save(AHackedQuickSave::Buffer* a_pBuffer) const;
    // False (and nothing set) when the count cannot be right or the values
    // run past the buffer.
    Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

    const Vorlen::TPString8& GetName() const { return m_strName; }
    // Null without arguments.
    const PProperties::PPropertyValueArray* GetArguments() const { return m_pArguments; }

  private:
    Vorlen::TPString8 m_strName;
    PProperties::PPropertyValueArray* m_pArguments;
    PProperties::PPropertyValueArray m_oArguments;
  };

  enum RequestFlag : Vorlen::TUINT32
  {
    REQUEST_SUGGESTION_PENDING = 0x1,
    REQUEST_COMMAND_PENDING = 0x2,
  };

  static constexpr Vorlen::TFLOAT FIRST_REEVALUATION = 2.0f;
  static constexpr Vorlen::TFLOAT REEVALUATION_INTERVAL = 5.0f;
  // More arguments than this in a saved request mark a damaged record.
  static constexpr Vorlen::TINT32 MAX_SAVED_ARGUMENTS = 64;

  AUnitBehaviour();
  ~AUnitBehaviour() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // Command and schedule attributes, then the command and schedule requests.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Reads them and restarts a held command or schedule; a damaged request
  // changes nothing and marks the buffer overrun (the record fails).
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Drives, re-evaluation and the script; nothing while the unit interacts.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Starts an ordered script; refused while the running one cannot be
  // interrupted, and then, with a_bStore, kept pending.
  Vorlen::TBOOL StartCommand(const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, Vorlen::TBOOL a_bStore);
  // Starts a schedule's script; refused while a command holds the unit.
  Vorlen::TBOOL StartSchedule(const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, Vorlen::TBOOL a_bStore);
  // Offers a script for the suggestion drive; false unless that drive wins now.
  Vorlen::TBOOL Suggest(const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments);
  // Keeps the script as the pending suggestion; refused without a current
  // drive or while the current drive is the suggestion drive.
  Vorlen::TBOOL StartSuggestion(const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, Vorlen::TBOOL a_bStore);
  // The command's hold on the drives ends.
  void ClearCommand();
  // The next update is a re-evaluation point.
  void ForceReevaluate() { m_fReevaluateTimer = 0.0f; }
  // The running script has finished (or none runs).
  Vorlen::TBOOL IsFSMIdle() const { return m_oFSMInstance.IsFinished(); }
  // The script function "SetCurrentFSMInterruptable".
  void SetCurrentFSMInterruptable(bool a_bInterruptable);

  // The script of that name from the state-machine manager (list 0), or null.
  static AFSM* FindFSM(const Vorlen::TPString8& a_rName);

  void SetData(AUnitBehaviourData* a_pData) { m_pData = a_pData; }
  AUnitBehaviourData* GetData() const { return m_pData; }
  AFSMInstance& GetFSMInstance() { return m_oFSMInstance; }
  ADrive* GetCurrentDrive() const { return m_pCurrentDrive; }
  ADrive* GetPreviousDrive() const { return m_pPreviousDrive; }
  Vorlen::TFLOAT GetReevaluateTimer() const { return m_fReevaluateTimer; }
  Vorlen::TUINT32 GetRequestFlags() const { return m_uiRequestFlags; }
  const FSMRequest& GetSuggestionRequest() const { return m_oSuggestion; }
  const FSMRequest& GetCommandRequest() const { return m_oCommand; }
  const FSMRequest& GetScheduleRequest() const { return m_oSchedule; }

  static AFunctionTable ms_oFunctionTable;

private:
  // The running script and the current drive follow the drive; false when
  // the running script cannot be interrupted (it is asked to exit).
  Vorlen::TBOOL SwitchToDrive(ADrive* a_pDrive);
  Vorlen::TBOOL StartRequest(FSMRequest& a_rRequest, const Vorlen::TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments,
                             const Vorlen::TPString8& a_rKind, Vorlen::TBOOL a_bStore);
  // The unit's AAnimalAttributes (or derived), or null.
  class AAnimalAttributes* FindAttributes() const;
  // The winner of the unit's drive component (or derived), or null.
  ADrive* EvaluateDrives() const;
  const char* GetUnitTypeName() const;

  AUnitBehaviourData* m_pData;
  ADrive* m_pCurrentDrive;
  ADrive* m_pPreviousDrive;
  Vorlen::TFLOAT m_fReevaluateTimer;
  AFSMInstance m_oFSMInstance;
  FSMRequest m_oSuggestion;
  FSMRequest m_oCommand;
  FSMRequest m_oSchedule;
  Vorlen::TUINT32 m_uiRequestFlags;
};
