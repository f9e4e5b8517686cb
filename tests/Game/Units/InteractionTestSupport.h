// What the interaction tests share: an activity whose run the data sets
// ("frames" updates running, then finished; "fail" fails), a probe of
// script natives the function-call activity calls, recorders of the
// manager's and the activities' events, and a fixture that writes the
// interaction files and creates the manager on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FSM/AFunctionTable.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Activities/AInteractionActivityEvent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Vorlen/TGlobalEvent.h"

class ATestStepActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ATestStepActivity, AInteractionActivity)

public:
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return m_iDataSize; }
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT32 m_iFrames = 0;
  Vorlen::TINT32 m_iDataSize = 4;
  Vorlen::TBOOL m_bFail = TFALSE;
};

// Natives of the table "ainteractiontestprobe".
class AInteractionTestProbe : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionTestProbe, Vorlen::TObject)

public:
  // The next answer of ms_aAnswers (true once they run out).
  bool Ready();
  void Mark(Vorlen::TPString8 a_strText) { ms_aMarks.push_back(a_strText.GetCString()); }
  void TakeIndex(int a_iIndex, bool) { ms_aIndices.push_back(a_iIndex); }
  void Count() { ms_iCalls++; }

  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static void Clear();

  static AFunctionTable ms_oFunctionTable;
  static std::vector<bool> ms_aAnswers;
  static std::vector<std::string> ms_aMarks;
  static std::vector<int> ms_aIndices;
  static int ms_iCalls;
};

namespace interactiontest {

using unitstest::Entries;
using unitstest::PropertyNode;

// "code type" of every manager event.
class ManagerEvents
{
public:
  ManagerEvents() { m_oListener.Connect(this, &ManagerEvents::On); }
  ~ManagerEvents() { m_oListener.Disconnect(); }
  std::vector<std::string> m_aEvents;

private:
  static Vorlen::TBOOL On(void* a_pThis, AInteractionManagerEvent* a_pEvent);
  Vorlen::TGlobalListener<AInteractionManagerEvent> m_oListener;
};

// The kinds (1 started, 2 finished, 3 failed) of every activity event.
class ActivityEvents
{
public:
  ActivityEvents() { m_oListener.Connect(this, &ActivityEvents::On); }
  ~ActivityEvents() { m_oListener.Disconnect(); }
  std::vector<int> m_aKinds;

private:
  static Vorlen::TBOOL On(void* a_pThis, AInteractionActivityEvent* a_pEvent);
  Vorlen::TGlobalListener<AInteractionActivityEvent> m_oListener;
};

// An activity entry: "teststep" with the frames it runs.
PropertyNode Step(int a_iFrames);
class InteractionTest : public unitstest::UnitsTest
{
protected:
  // Unit types "cow", "chicken" and "farmer" with interaction components, "rock" and "lamb" without.
  void SetUp() override;
  void TearDown() override;
  // Further unit types a fixture adds to those above.
  virtual Entries ExtraUnitTypes() const { return {}; }

  // The three files (the priority types unless told otherwise).
  void WriteData(const Entries& a_rActivities, const Entries& a_rInteractions, bool a_bPriorityTypes = true);
  // A manager created on the files written; null (test failed) when Create
  // failed and a_bExpectCreated.
  AInteractionManager* CreateManager(bool a_bExpectCreated = true);
  // Runs the manager's frame.
  void Frame(float a_fDeltaTime = 0.1f) { m_pManager->OnUpdate(a_fDeltaTime); }

  InteractionManagerPtr m_pManager;
};

}  // namespace interactiontest
