/*
 * Registers one engine environment for the whole test program and gives each test a world of input
 * objects running over scripted devices. The environment creates the folders and GUI files, and
 * ReadControls later writes its controls file into one of those folders. A GameInputWorld adds its
 * devices first, then builds the game objects on top of them. After that, key changes reach the
 * handler through Frame, which runs one handler update.
 */
#include "Game/Input/GameInputSupport.h"

#include <cstdio>

#include "Fixtures/GUIDemoData.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "support/TEngineEnvironment.h"

namespace gameinput {

namespace {

testsupport::TEngineEnvironment* MakeGameInputEnvironment()
{
  testsupport::TEngineEnvironment::Options oOptions;
  oOptions.szName = "gameinput";
  oOptions.ePool = testsupport::TEngineEnvironment::Pool_Game;
  oOptions.aFolders = {"Data", "Data/Options"};
  // The GUI's fonts and sections, which the menus take.
  oOptions.fnWriteFiles = [] { fixtures::WriteDemoGUIFiles("."); };
  oOptions.bRegistry = true;
  return new testsupport::TEngineEnvironment(oOptions);
}

// Registration happens during static initialisation, before any test runs. Google Test takes
// ownership of the environment, so nothing here deletes it.
testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(MakeGameInputEnvironment());

}  // namespace

std::vector<std::u16string> LocaleStrings()
{
  std::vector<std::u16string> aStrings(1700, u"");
  aStrings[167] = u"Unlocked! Press %c_DialogInputMap[OK]";
  aStrings[1209] = u"OK";
  aStrings[1264] = u"Jump";
  aStrings[1286] = u"Virtual Stick";
  for (int i = 0; i < 123; i++)
  {
    char szText[32];
    snprintf(szText, sizeof(szText), "key%d", i);
    aStrings[1287 + i] = std::u16string(szText, szText + strlen(szText));
  }
  // These lines must follow the loop, which fills 1287 to 1409: 1394 and 1395 would otherwise be
  // overwritten with "key107" and "key108", and this one with "key27".
  aStrings[1287 + 0x1B] = u"Return";
  aStrings[1394] = u"Pause";
  aStrings[1395] = u"Home";
  aStrings[1410] = u"Left Mouse";
  aStrings[1422 + 9] = u"B Button";
  aStrings[1675] = u"Cheat";
  aStrings[1684] = u"Rich!";
  aStrings[1685] = u"Stocked!";
  return aStrings;
}

GameInputWorld::GameInputWorld(const WorldOptions& a_rOptions)
{
  // Both layers are switched to scripted before any device is added and before the handler is
  // created.
  DInput8Layer::SetScripted(true);
  XInputLayer::SetScripted(true);
  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Keyboard;
  m_iKeyboard = DInput8Layer::AddDevice(oDesc);
  oDesc.eKind = DInput8Layer::DeviceKind::Mouse;
  m_iMouse = DInput8Layer::AddDevice(oDesc);
  if (a_rOptions.bDirectInputPad)
  {
    oDesc.eKind = DInput8Layer::DeviceKind::Gamepad;
    oDesc.bHID = true;
    oDesc.uiVendorId = 0x1234;
    oDesc.uiProductId = 0x0002;
    m_iDirectInputPad = DInput8Layer::AddDevice(oDesc);
  }
  if (a_rOptions.bXInputPad) XInputLayer::ConnectPad(0);
  if (a_rOptions.bSecondXInputPad) XInputLayer::ConnectPad(1);

  m_pOptions = new AOptions;
  m_pStates = new AGameStateController;
  m_pStates->Create();
  m_pMaps = new AInputMapManager;
  m_pHandler = new AInputHandler;
  m_pHandler->Create();
}

GameInputWorld::~GameInputWorld()
{
  // Teardown runs in the reverse order of the constructor, and the layers leave scripted mode only
  // once the objects are gone.
  m_pHandler->OnDestroy();
  delete m_pHandler;
  delete m_pMaps;
  // As the game's shutdown does: the stack emptied first.
  m_pStates->ResetStack();
  m_pStates->OnDestroy();
  delete m_pStates;
  delete m_pOptions;
  DInput8Layer::SetScripted(false);
  XInputLayer::SetScripted(false);
}

void GameInputWorld::Frame(float a_fSeconds)
{
  m_pHandler->OnUpdate(a_fSeconds);
}

void GameInputWorld::Key(BYTE a_uiScanCode, bool a_bDown)
{
  DInput8Layer::Key(m_iKeyboard, a_uiScanCode, a_bDown);
  Frame();
}

void GameInputWorld::Tap(BYTE a_uiScanCode)
{
  // Press and release each get their own frame, so the handler updates once with the key down and
  // once with it up.
  Key(a_uiScanCode, true);
  Key(a_uiScanCode, false);
}

bool ReadControls(AInputMapManager& a_rManager,
                  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>>>& a_rMaps)
{
  std::vector<fixtures::ControlsMap> aMaps;
  for (const auto& rMap : a_rMaps) aMaps.push_back(fixtures::ControlsMap{rMap.first, rMap.second});
  fixtures::PropertyTreeWriter::WriteFile("Data/Options/Controls_Win.kvz", fixtures::MakeControls(aMaps));
  return a_rManager.ReadControlsData();
}

}  // namespace gameinput
