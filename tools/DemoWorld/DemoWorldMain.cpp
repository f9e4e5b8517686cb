// demo_world GAME_FOLDER: writes the demo world's data into GAME_FOLDER/Data.
// demo_world --list: prints the paths it writes, one a line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "DemoWorld/DemoWorld.h"

// Builds the whole data set before looking at the argument, so --list also runs every writer and
// fails on the same registration or path errors, but it does not call WriteFolder. Returns 0 on
// success, 1 when building or writing fails and 2 for a wrong argument count.
int main(int argc, char** argv)
{
  if (argc != 2)
  {
    fprintf(stderr, "usage: %s GAME_FOLDER | --list\n", argv[0]);
    return 2;
  }
  try
  {
    const demoworld::DataSet oData = demoworld::Build();
    if (strcmp(argv[1], "--list") == 0)
    {
      for (const auto& rEntry : oData.Files()) printf("%s\n", rEntry.first.c_str());
      return 0;
    }
    std::string oError;
    if (!demoworld::WriteFolder(oData, argv[1], oError))
    {
      fprintf(stderr, "demo_world: %s\n", oError.c_str());
      return 1;
    }
    // WriteFolder makes the marker itself, outside the data set, so neither total includes it.
    size_t uiBytes = 0;
    for (const auto& rEntry : oData.Files()) uiBytes += rEntry.second.size();
    printf("demo_world: %zu files, %zu bytes in %s/Data\n", oData.Files().size(), uiBytes, argv[1]);
    return 0;
  }
  catch (const std::exception& rError)
  {
    fprintf(stderr, "demo_world: %s\n", rError.what());
    return 1;
  }
}
