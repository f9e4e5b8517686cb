// Every state class of the games' table, made through a test's probe: a
// class template deriving from the game it is given (PROBE<GAME>), built
// with the test's arguments. A row whose class is missing here fails the
// tests that walk the table until it is added. And the data files of the
// games that set nothing up without one, or leave without one.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Fixtures/MiniGameDataWriter.h"
#include "Game/GameInterface/PartyScreenSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "MiniGame/ChasingChicks/AChasingChicksData.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtData.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"
#include "support/TTempFolder.h"

#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "MiniGame/Darts/ADartMiniGame.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"
#include "MiniGame/Statues/AStatuesMiniGameState.h"
#include "MiniGame/Tapper/ATapperMiniGameState.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"

namespace tablegames {

template <class... ARGS>
using MakeGame = std::function<AMiniGameState*(ARGS...)>;

// By the state's class name.
template <template <class> class PROBE, class... ARGS>
std::map<std::string, MakeGame<ARGS...>> TableGames()
{
  auto Make = []<class GAME>() -> MakeGame<ARGS...> { return [](ARGS... a_args) { return new PROBE<GAME>(a_args...); }; };
  return {
      {"ABikeRaceMicroGame", Make.template operator()<ABikeRaceMicroGame>()},
      {"ACarChaseMiniGameState", Make.template operator()<ACarChaseMiniGameState>()},
      {"AChasingChicksMiniGame", Make.template operator()<AChasingChicksMiniGame>()},
      {"AChickenCoopDefender", Make.template operator()<AChickenCoopDefender>()},
      {"AChickenFireMinigameState", Make.template operator()<AChickenFireMinigameState>()},
      {"ACowTippingMiniGameState", Make.template operator()<ACowTippingMiniGameState>()},
      {"ADartMiniGame", Make.template operator()<ADartMiniGame>()},
      {"AGateCrashMinigameState", Make.template operator()<AGateCrashMinigameState>()},
      {"AGolfMinigameState", Make.template operator()<AGolfMinigameState>()},
      {"AHoneyCollectingGame", Make.template operator()<AHoneyCollectingGame>()},
      {"APastRelPoolMiniGameState", Make.template operator()<APastRelPoolMiniGameState>()},
      {"APrecisionSquirt", Make.template operator()<APrecisionSquirt>()},
      {"AStatuesMiniGameState", Make.template operator()<AStatuesMiniGameState>()},
      {"ATapperMiniGameState", Make.template operator()<ATapperMiniGameState>()},
      {"AVeggiePatchDefenderGame", Make.template operator()<AVeggiePatchDefenderGame>()},
      {"AWhackARaccMiniGameState", Make.template operator()<AWhackARaccMiniGameState>()},
  };
}

// The data files of chasing chicks, the coop defender and the veggie-patch
// defender (the writers' defaults), and precision squirt's (one row of three
// rounds), in the current folder while it lives.
class TDataFiles
{
public:
  TDataFiles()
  {
    Write(AChasingChicksData::FILE_NAME, fixtures::WriteChasingChicksData({}));
    Write(AChickenCoopDefenderData::FILE_NAME, fixtures::WriteCoopData({}));
    Write(AVeggiePatchDefenderData::FILE_NAME, fixtures::WriteVeggieData({}));
    Write(APrecisionSquirtData::FILE_NAME, fixtures::WritePrecisionSquirtData(PrecisionRounds()));
  }
  ~TDataFiles()
  {
    for (const char* szPath :
         {AChasingChicksData::FILE_NAME, AChickenCoopDefenderData::FILE_NAME, AVeggiePatchDefenderData::FILE_NAME, APrecisionSquirtData::FILE_NAME})
      std::remove(szPath);
  }
  TDataFiles(const TDataFiles&) = delete;
  TDataFiles& operator=(const TDataFiles&) = delete;

private:
  static fixtures::PrecisionSquirtData PrecisionRounds()
  {
    fixtures::PrecisionSquirtRow oRow;
    for (auto& rRound : oRow.aRounds) rRound = {20.0f, 5};
    return {{oRow}, std::nullopt};
  }
  static void Write(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
  {
    for (size_t uiSlash = a_rPath.find('/'); uiSlash != std::string::npos; uiSlash = a_rPath.find('/', uiSlash + 1))
      testsupport::TTempFolder::MakeFolder(a_rPath.substr(0, uiSlash));
    testsupport::TTempFolder::WriteFile(a_rPath, std::string(a_rBytes.begin(), a_rBytes.end()));
  }
};

// A party with one human and the games' table registered; the terrain a
// game loads is taken down with the test.
class TableGameTest : public partyscreens::PartyScreenTest
{
protected:
  TableGameTest()
  {
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    ReplaceGames({});
    Games()->RegisterMiniGames();
  }
  ~TableGameTest() override { AGameLoader::DestroyLevel(); }
};

}  // namespace tablegames
