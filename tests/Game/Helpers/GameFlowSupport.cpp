/*
 * Sets up what game flow tests share: a test environment with its own folder and demo GUI files, a
 * world of options, game states, progress and quick save, and byte-wise file access. The
 * environment registers itself while statics are initialised, before any test runs, and a
 * FlowWorld is then built on top of it.
 */
#include "Game/Helpers/GameFlowSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "Fixtures/GUIDemoData.h"
#include "support/TEngineEnvironment.h"

namespace gameflow {

namespace {

testsupport::TEngineEnvironment* MakeGameFlowEnvironment()
{
  testsupport::TEngineEnvironment::Options oOptions;
  oOptions.szName = "gameflow";
  oOptions.ePool = testsupport::TEngineEnvironment::Pool_Game;
  oOptions.aFolders = {"Data"};
  // The GUI's fonts and sections, which the menus take.
  oOptions.fnWriteFiles = [] { fixtures::WriteDemoGUIFiles("."); };
  oOptions.bRegistry = true;
  oOptions.bDataHome = true;
  return new testsupport::TEngineEnvironment(oOptions);
}

// GoogleTest takes ownership of the environment and deletes it, so this pointer must not be
// deleted here.
testsupport::TEngineEnvironment* const s_pEnvironment =
    static_cast<testsupport::TEngineEnvironment*>(testing::AddGlobalTestEnvironment(MakeGameFlowEnvironment()));

}  // namespace

const std::string& Folder()
{
  return s_pEnvironment->Folder();
}

FlowWorld::FlowWorld()
{
  m_oGUI.GetRootElement()->SetDimensions(640.0f, 480.0f);
  m_pOptions = new AOptions;
  m_pStates = new AGameStateController;
  m_pStates->Create();
  m_pProgress = new APlayerProgress(1, 4, 0, 0);
  m_pQuickSave = new AHackedQuickSave;
}

FlowWorld::~FlowWorld()
{
  // The stack is emptied and the controller deleted first, while the objects its states may use
  // still exist.
  m_pStates->ResetStack();
  m_pStates->OnDestroy();
  delete m_pStates;
  delete m_pQuickSave;
  delete m_pProgress;
  delete m_pOptions;
}

// Returns the frames run: 0 if the state was not on the stack, at most a_iMaximum. The pointer is
// only compared, so the state may be deleted meanwhile.
int FlowWorld::UpdateWhileOnStack(const AGameState* a_pState, int a_iMaximum)
{
  auto IsOnStack = [&]() {
    for (Vorlen::TINT32 i = 0; i < m_pStates->GetNumStates(); i++)
      if (m_pStates->GetState(i) == a_pState) return true;
    return false;
  };
  int iFrames = 0;
  while (IsOnStack() && iFrames < a_iMaximum)
  {
    m_pStates->OnUpdate(1.0f / 30.0f);
    iFrames++;
  }
  return iFrames;
}

std::vector<unsigned char> ReadBytes(const std::string& a_rPath)
{
  // A file that cannot be opened gives an empty vector, just like an empty file.
  std::ifstream oFile(a_rPath, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& a_rPath, const std::vector<unsigned char>& a_rBytes)
{
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
}

}  // namespace gameflow
