// The process entry of the game.
#include "AApplication.h"

int main(int, char**, char**)
{
  return AApplication::Main();
}
