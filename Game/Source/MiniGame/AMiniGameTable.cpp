// The games' table: one row per registered mini-game, in registration order.
// A new game adds its row here; the loader and the manager make its state by
// the class name in the row.
#include "MiniGame/AMiniGame.h"

using namespace Vorlen;

namespace {

// Members a row does not name take their defaults from AMiniGame, and those it names must stand in
// the order they are declared there. Each row lists as many libraries as it has levels, such as
// eight for the car chase, so a new level needs its library too. The text id lists of the first
// row are filled up to twelve entries with -1. A row's name and its state class are separate
// strings and may differ: ATeaseMrsPellowGame runs AStatuesMiniGameState, so two rows share one
// state class, and a search by class alone cannot tell them apart.
constexpr AMiniGame s_aMiniGameTable[] = {
    {
        .m_szName = "ACowTippingMiniGameState",
        .m_szStateClass = "ACowTippingMiniGameState",
        .m_szKind = "CowTipping",
        .m_iTitleId = 3960,
        .m_iDescriptionId = 3961,
        .m_szIconName = "Icon_CowTipping",
        .m_szInstructionPicture = "Instructions_CowTipping",
        .m_szLoadingPicture = "",
        .m_aszLevelLoadingPictures = {TNULL, TNULL, "bkg_Showdown"},
        .m_aszLibraries = {"lib_cowtipping", "lib_cowtipping", "lib_cowtipping"},
        .m_iTerrain = 28,
        .m_iInstanceSet = -1,
        .m_uiFlags = 0,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 1,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iPartyVariant = 2,
        .m_iNumVariants = 3,
        .m_aiVariantNameIds = {3962, 3963, 3964, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        .m_iNumLevels = 3,
        .m_aiLevelNameIds = {3962, 3963, 3964, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        .m_aiLevelInstructionIds = {3965, 3965, 3965, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        .m_iCountdownStyle = 0,
    },
    {
        .m_szName = "AGateCrashMiniGameState",
        .m_szStateClass = "AGateCrashMinigameState",
        .m_szKind = "Mud",
        .m_szIconName = "Icon_GateCrash",
        .m_aszLibraries = {"lib_gatecrash", "lib_gatecrash"},
        .m_iTerrain = 1,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 4,
        .m_iFillCount = 4,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 2,
    },
    {
        .m_szName = "AWhackARaccMiniGameState",
        .m_szStateClass = "AWhackARaccMiniGameState",
        .m_szKind = "Whack",
        .m_szIconName = "Icon_Whack",
        .m_aszLibraries = {"lib_whack"},
        .m_iTerrain = 32,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 4,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 1,
    },
    {
        .m_szName = "AChickenFireMinigameState",
        .m_szStateClass = "AChickenFireMinigameState",
        .m_szKind = "Chicken_Launch",
        .m_szIconName = "Icon_ChickenLaunch",
        .m_aszLibraries = {"lib_chickenlaunch", "lib_chickenlaunch", "lib_chickenlaunch", "lib_chickenlaunch"},
        .m_iTerrain = 21,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 4,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 4,
    },
    {
        .m_szName = "AStatuesMiniGameState",
        .m_szStateClass = "AStatuesMiniGameState",
        .m_szKind = "Mailman",
        .m_szIconName = "Icon_Statues",
        .m_aszLibraries = {"lib_statues", "lib_statues"},
        .m_iTerrain = 23,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 1,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 2,
    },
    {
        .m_szName = "ATeaseMrsPellowGame",
        .m_szStateClass = "AStatuesMiniGameState",
        .m_szKind = "Pellow",
        .m_szIconName = "Icon_Pellow",
        .m_aszLibraries = {"lib_pellow", "lib_pellow"},
        .m_iTerrain = 24,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 1,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 2,
    },
    {
        .m_szName = "ACarChaseMiniGameState",
        .m_szStateClass = "ACarChaseMiniGameState",
        .m_szKind = "Joy_Ride",
        .m_szIconName = "Icon_CarChase",
        .m_aszLibraries = {"lib_carchase", "lib_carchase", "lib_carchase", "lib_carchase", "lib_carchase", "lib_carchase", "lib_carchase",
                           "lib_carchase"},
        .m_iTerrain = 34,
        .m_iMinPlayers = 1,
        .m_iMaxPlayers = 1,
        .m_iFillCount = 1,
        .m_iNumPlayers = 1,
        .m_iDefaultLevel = 0,
        .m_iNumLevels = 8,
    },
};

}  // namespace

// The table is local to its source file, so this is how other code reaches it. The rows are
// constant and live as long as the program: callers may keep pointers to them but must neither
// change nor free them. The count is written to a_riCount, whatever it held before.
const AMiniGame* AMiniGame::GetTable(TINT32& a_riCount)
{
  // The size of the whole array divided by that of one row gives the number of rows, 7 with the
  // table as it stands. It follows the table by itself, so adding a row needs no change here. This
  // works only on the array itself, not on the pointer returned below.
  a_riCount = TINT32(sizeof(s_aMiniGameTable) / sizeof(s_aMiniGameTable[0]));
  return s_aMiniGameTable;
}
