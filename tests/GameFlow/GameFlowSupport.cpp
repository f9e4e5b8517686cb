/*
 * Prepares the process for the game-flow tests and gives them a small world to run states in. A
 * global gtest environment, registered during static initialisation, sets up the temporary folder,
 * GUI files, registry file, engine and string pool before the tests run, and takes them down
 * afterwards. Folder and FlowWorld rely on that setup, so they can be used only between its SetUp
 * and TearDown.
 */
#include "GameFlowSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Fixtures/GUIDemoData.h"
#include "Win32/Win32Registry.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "support/TTempFolder.h"

namespace gameflow {

namespace {

testsupport::TTempFolder* s_pFolder = nullptr;

class GameFlowEnvironment : public testing::Environment
{
public:
  void SetUp() override
  {
    s_pFolder = new testsupport::TTempFolder;
    testsupport::TTempFolder::MakeFolder("Logs");
    testsupport::TTempFolder::MakeFolder("Data");
    // The GUI's fonts and sections, which the menus take.
    fixtures::WriteDemoGUIFiles(".");
    Win32Layer::SetRegistryFile((s_pFolder->Path() + "/registry.txt").c_str());
    // Saves go into the test's own folder.
    setenv("XDG_DATA_HOME", (s_pFolder->Path() + "/data-home").c_str(), 1);
    Vorlen::TUtil::VORLENParams oParams;
    oParams.szName = "gameflow";
    ASSERT_TRUE(Vorlen::TUtil::VorlenCreate(oParams));
    // The pool draws on the global allocator, so it is made after VorlenCreate and deleted before
    // VorlenDestroy.
    m_pPool = new Vorlen::TPString8Pool(1024, 0, Vorlen::GetGlobalAllocator(), TNULL);
    Vorlen::TUtil::SetTPStringPool(m_pPool);
  }

  void TearDown() override
  {
    Vorlen::TUtil::SetTPStringPool(TNULL);
    delete m_pPool;
    Vorlen::TUtil::VorlenDestroy();
    Win32Layer::SetRegistryFile(nullptr);
    delete s_pFolder;
    s_pFolder = nullptr;
  }

private:
  Vorlen::TPString8Pool* m_pPool = nullptr;
};

// gtest owns and deletes the environment; the constant exists only to make the registration run
// before main.
testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new GameFlowEnvironment);

}  // namespace

const std::string& Folder()
{
  return s_pFolder->Path();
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
  m_pStates->ResetStack();
  m_pStates->OnDestroy();
  delete m_pStates;
  delete m_pQuickSave;
  delete m_pProgress;
  delete m_pOptions;
}

// Steps the controller by 1/30 s until the state leaves the stack or a_iMaximum frames have run. A
// state that is not on the stack gives 0. The pointer is only compared, so the state may be
// destroyed when it is popped.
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
  std::ifstream oFile(a_rPath, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& a_rPath, const std::vector<unsigned char>& a_rBytes)
{
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
}

}  // namespace gameflow
